#pragma once
// The theme types of the cards, by code in table order: the frame image of
// each grade in three sizes, the large card's background with its animation
// frames, and the offsets of the emblem, artist name and theme name on the
// large card. Opening it registers every image it names for the bulk media
// download. Rebuilt at each master-data opening.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "features/card/shared_table_control.h"
#include "data/cdn/download_path.h"
#include "engine/core/math.h"

namespace gn {

class ThemeTypeControlData : public TableData<ThemeTypeData> {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  // The size of a grade frame image.
  enum class TYPE : int32_t { Large = 0, Small = 1, Collection = 2 };

  explicit ThemeTypeControlData(std::shared_ptr<ThemeTypeData> record);

  int16_t AnimationCount() const { return model->animationCount.value_or(0); }
  double AnimationTime() const { return model->animationTime.value_or(0.0); }
  engine::Vector2 EmblemPosition() const { return emblemPosition_; }
  engine::Vector2 NamePosition() const { return namePosition_; }
  engine::Vector2 ThemePosition() const { return themePosition_; }

  // The frame of a grade (C 0 to R 4) in one size; none outside 0 to 4, and
  // none when the record's grade array has no key for that size.
  PathPtr GetGradeImagePath(int32_t grade, TYPE type) const;
  // None when the record has no background image.
  PathPtr BackgroundImagePath() const;
  // None when the record has no animation keys; frames 0 to AnimationCount - 1
  // of the keys that exist.
  const std::optional<std::vector<PathPtr>>& BackgroundAnimImagePath() const;

  // Every image in registration order: 15 grade frames (those that exist),
  // the background, the animation frames.
  std::vector<PathPtr> DownloadPaths() const;

 private:
  void MakeGradeTable() const;

  engine::Vector2 emblemPosition_{}, namePosition_{}, themePosition_{};
  mutable bool gradeTableMade_ = false;
  mutable std::array<std::array<PathPtr, 3>, 5> gradeImagePathList_{};
  mutable bool backgroundMade_ = false;
  mutable PathPtr backgroundImagePath_;
  mutable bool animMade_ = false;
  mutable std::optional<std::vector<PathPtr>> backgroundAnimImagePath_;
};

class ThemeTypeControl : public SharedTableControl<ThemeTypeControl, ThemeTypeData, ThemeTypeControlData> {
 public:
  using TYPE = ThemeTypeControlData::TYPE;
};

}  // namespace gn
