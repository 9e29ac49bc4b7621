#pragma once
// The list of a group's profile pictures, "Custom/Popup_Info_ChangeProfileNew":
// one item per picture made from the item template (named by its index),
// in sections that each begin with a header made from the header template
// ("EachArtist" + the index of the section's first item). The opener fills
// the items and headers and hears which picture was tapped; the popup keeps
// the selection, shows OK only while something is selected and sizes its
// scrolled contents to the rows and sections.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "engine/core/math.h"

namespace gn {

class ChangeProfileNewPopup : public engine::ComponentOf<ChangeProfileNewPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Info_ChangeProfileNew";
  using ItemCallback = std::function<void(ChangeProfileNewPopup*, int32_t, engine::GameObject*)>;
  struct Params : Popup::Params {
    bool isCancellable = false;
    int32_t itemCount = 0;
    int32_t selectedIndex = -1;
    bool useRestore = false;
    // True when the item continues the current section, false when it
    // begins a new one.
    std::function<bool(ChangeProfileNewPopup*, int32_t, engine::GameObject*)> createItemCallback;
    ItemCallback createArtistCallback;
    ItemCallback selectItemCallback;
    ItemCallback deselectItemCallback;
    ItemCallback profileClickedCallback;
  };

  // Where item `index` is put before its section is known, from the rows
  // of the finished sections, the sections so far, the row in the current
  // section and the column.
  struct Cursor {
    int32_t finishedRows = 0, sections = 0, row = 0, column = 0;
  };
  engine::Vector2 ItemPlace(const Cursor& at) const;

  void OnBuild() override;
  void OnClose() override;
  void Show() override;
  void Hide() override;
  void OnBack() override;
  void OnBackBtnClick();
  // A tap on an item: its index from its name; the clicked callback when it
  // is not the selected one.
  void OnClickProfile(engine::GameObject* item);
  // Nothing when unchanged; the deselect callback for the old index, the
  // select one for a valid new index (else -1); OK shown exactly when set.
  void SetSelectedIndex(int32_t value, bool sound);
  int32_t selectedIndex() const { return selectedIndex_; }
  bool IsInit() const { return isInit_; }
  const std::vector<engine::Ref<engine::GameObject>>& Items() const { return items; }
  const std::vector<engine::Ref<engine::GameObject>>& Headers() const { return headers; }
  engine::GameObject* ItemAt(int32_t index) const;
  float ContentsHeightNow() const { return contentsHeight_; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(itemBase, itemTemplate, eachArtist, contents, items, headers);
  }

  // From the template.
  engine::Ref<engine::GameObject> itemBase;
  engine::Ref<engine::GameObject> itemTemplate;
  engine::Ref<engine::GameObject> eachArtist;
  engine::Ref<engine::GameObject> contents;  // the scrolled contents (headers' parent)
  int32_t itemColumnCount = 4;
  engine::Vector2 itemInterval{150, 150};
  float artistIntervalY = 234;
  float contentsPaddingHeight = 50;
  float defaultContentsHeight = 0;
  float defaultItemBasePosY = 0;
  float defaultArtistBasePosY = 0;

 private:
  std::vector<engine::Ref<engine::GameObject>> items;
  std::vector<engine::Ref<engine::GameObject>> headers;
  int32_t selectedIndex_ = -1;
  bool isInit_ = false;
  float contentsHeight_ = 0;
};

void RegisterChangeProfileNewTemplate();

}  // namespace gn
