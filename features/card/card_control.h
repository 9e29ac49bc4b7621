#pragma once
// The card catalogue, by code in table order, with each card's group,
// artist, theme and theme type resolved when it is built, and the
// rehearsal-theme cards of each group. Opening it registers every card's
// small and large picture for the bulk media download. Opened after the
// theme types, themes, artists and groups; rebuilt at each master-data
// opening.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/asset/records/catalogue_records.h"
#include "data/cdn/download_path.h"
#include "features/card/shared_table_control.h"
#include "features/card/theme_control.h"
#include "features/card/theme_type_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "foundation/term.h"

namespace gn {

class CardControlData : public TableData<CardData> {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  explicit CardControlData(std::shared_ptr<CardData> record);

  int16_t GroupCode() const { return model->group; }
  int16_t ArtistCode() const { return model->artist; }
  int16_t ThemeCode() const { return model->theme; }
  double Percentage() const { return model->percentage; }
  bool IsSelectCard() const { return model->isSelect; }
  std::optional<int16_t> ThemePercentage() const { return model->themePercentage; }
  std::optional<int16_t> IntensifyPercentage() const { return model->intensifyPercentage; }
  // Only a `material` of exactly 1.
  bool IsMaterial() const { return model->material == 1; }
  int64_t StartAt() const { return model->timeStartAt.value_or(0); }
  int64_t EndAt() const { return model->timeEndAt.value_or(0); }
  int64_t OpeningTime() const { return model->openingTime.value_or(0); }
  // The sale window, 5 s later at the start and 5 s earlier at the end.
  Term DisplayTerm() const;
  // True without an end; else strictly after the start and strictly before
  // the end on the server clock.
  bool WithinPeriod() const;

  // The group's localized name and display index when the catalogue was
  // built; unset (empty, 0) for a material card or an unknown group.
  const std::string& GroupName() const { return groupName_; }
  int32_t GroupIndex() const { return groupIndex_; }
  // None for a material card or a code missing from its catalogue.
  const GroupControl::Data* Group() const;
  const ArtistControl::Data* Artist() const;
  const std::shared_ptr<const ThemeControl::Data>& Theme() const { return theme_; }
  const std::shared_ptr<const ThemeTypeControl::Data>& ThemeType() const { return themeType_; }

  // In "card/" as the card code with "_s" and "_l".
  const PathPtr& SmallImagePath() const { return smallImagePath_; }
  const PathPtr& LargeImagePath() const { return largeImagePath_; }
  std::array<PathPtr, 2> DownloadPaths() const { return {smallImagePath_, largeImagePath_}; }

  // 1 for none; else artist index x 10000 + theme code difference. A card
  // without artist orders after those with one, by code.
  int32_t CompareTo(const CardControlData* other) const;

 private:
  std::string groupName_;
  int32_t groupIndex_ = 0;
  bool hasGroup_ = false;
  bool hasArtist_ = false;
  std::shared_ptr<const ThemeControl::Data> theme_;
  std::shared_ptr<const ThemeTypeControl::Data> themeType_;
  PathPtr smallImagePath_;
  PathPtr largeImagePath_;
};

class CardControl : public SharedTableControl<CardControl, CardData, CardControlData> {
 public:
  static void Open();
  // Group code to the distinct codes of its rehearsal-theme cards, in table
  // order; kept across Close until the next Open.
  static const std::map<int16_t, std::vector<int16_t>>& RehearsalMAP();
  // Every card of a group, or of a theme, in table order; none while closed.
  static std::optional<std::vector<Entry>> FindToCardList(int32_t groupCode);
  static std::optional<std::vector<Entry>> FindThemeToCardList(int16_t themeCode);
};

}  // namespace gn
