#pragma once
// The small help popups of single features (profile picker, card book, deck
// selection), by help code: a title, pages of text and up to two pictures a
// page, from the PopupHelpData table. Each picture code is resolved once, at
// opening, to the texture of its extra resource. Rebuilt at each master-data
// opening, after the extra-resource table. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"

namespace engine {
class GameObject;
}

namespace gn {


class PopupHelpControlData : public TableData<PopupHelpData> {
 public:
  using Path = std::shared_ptr<WWWFile::DownloadPath>;
  explicit PopupHelpControlData(std::shared_ptr<PopupHelpData> record);

  int16_t Code() const { return model->code; }
  int32_t TitleLocale() const { return model->titleLocale; }
  std::string Title() const;
  const std::vector<int16_t>& Image1() const { return model->Image1; }
  const std::vector<int16_t>& Image2() const { return model->Image2; }
  const std::vector<int32_t>& Description() const { return model->description; }

  // The number of pages: the length of the page texts.
  int32_t MaxCount() const { return static_cast<int32_t>(model->description.size()); }
  // A page's pictures; none past the end or for a page without one.
  Path GetImagePathLeft(int32_t index) const;
  Path GetImagePathRight(int32_t index) const;
  // A page's text; empty past the end.
  std::string GetDescription(int32_t index) const;

  // One entry per entry of Image1 and Image2; none for code 0 or a code the
  // extra-resource table lacks.
  std::vector<Path> ImagePathLefts;
  std::vector<Path> ImagePathRights;
};

class PopupHelpControl : public TableControl<PopupHelpControl, PopupHelpData, PopupHelpControlData> {
 public:
  static constexpr const char* CLASSNAME = "PopupHelpControl";
  using TableControl::Find;

  static void Open();
  static bool FindCode(int16_t code) { return Find(code) != nullptr; }
  // Shows the button exactly when the code has a popup; its active state is
  // changed only when it differs.
  static void HelpButtonActive(int16_t code, engine::GameObject* button);
  // A new list: every left picture, then every right one, empty entries kept.
  static std::vector<PopupHelpControlData::Path> PreloadLoadPath(int16_t code);
  // The title and the page texts of the table's record of the code; empty
  // when the table has none.
  static std::string GetTitle(int16_t code);
  static std::vector<std::string> GetDescription(int16_t code);
};

}  // namespace gn
