#pragma once
// The card themes, by code in table order: each theme's locale name, its two
// name images, its card-book marks (with whether each is a badge of the card
// book) and whether its cards go into rehearsal decks. Opening it registers
// both name images of every theme for the bulk media download. Opened after
// the extra resources and the theme types; rebuilt at each master-data
// opening.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/asset/records/catalogue_records.h"
#include "data/cdn/download_path.h"
#include "features/card/shared_table_control.h"

namespace gn {

class ThemeControlData : public TableData<ThemeData> {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  explicit ThemeControlData(std::shared_ptr<ThemeData> record);

  // Looked up at every read, so a change of language shows at once.
  std::string Name() const;
  int16_t Index() const { return model->index; }
  const std::string& AnalyticsData() const { return model->analyticsData; }
  int16_t ThemeTypeCode() const { return model->themeTypeCode; }
  bool RehearsalTheme() const { return model->rehearsalTheme; }
  // One mark image per code of cardbookMarkCode in order (none where the
  // extra resources lack the code), and beside it whether the code is a badge.
  const std::vector<PathPtr>& CardBookMarkList() const { return cardBookMarkList_; }
  const std::vector<bool>& CardBookGoList() const { return cardBookGoList_; }
  // In "themeName/" as the theme code with "_s" and "_l".
  const PathPtr& SmallNameImagePath() const { return smallNameImagePath_; }
  const PathPtr& LargeNameImagePath() const { return largeNameImagePath_; }
  std::array<PathPtr, 2> DownloadPaths() const { return {smallNameImagePath_, largeNameImagePath_}; }

 private:
  std::vector<PathPtr> cardBookMarkList_;
  std::vector<bool> cardBookGoList_;
  PathPtr smallNameImagePath_;
  PathPtr largeNameImagePath_;
};

class ThemeControl : public SharedTableControl<ThemeControl, ThemeData, ThemeControlData> {};

}  // namespace gn
