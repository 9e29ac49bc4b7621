#pragma once
// The artists, by code in table order; each registers its four pictures for
// the bulk media download. Opened before the groups. Rebuilt at each
// master-data opening.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"
#include "foundation/date_time.h"

namespace gn {

class ArtistControlData : public TableData<ArtistData> {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  // Takes the group's name from the group table in the language chosen now
  // and builds the four pictures' paths.
  explicit ArtistControlData(std::shared_ptr<ArtistData> record);
  // The artist's place in its group's display order: its deck slot.
  int16_t Index() const { return model->index; }
  int16_t GroupCode() const { return model->group; }
  std::string Name() const;
  // None when the group table has no record of the artist's group.
  const std::optional<std::string>& GroupName() const { return groupName_; }
  std::optional<PositionType> Position() const { return model->position; }
  // The pictures under the artist's code: the name and the profile picture,
  // the small ("_s") and the large ("_l") placeholder.
  const PathPtr& ArtistNameImagePath() const { return paths_[0]; }
  const PathPtr& ProfileImagePath() const { return paths_[1]; }
  const PathPtr& SmallEmptyImagePath() const { return paths_[2]; }
  const PathPtr& LargeEmptyImagePath() const { return paths_[3]; }
  // Registered for the bulk media download in this order.
  const std::array<PathPtr, 4>& DownloadPaths() const { return paths_; }
  // The locale text of the record's birthday code, "yyyy-MM-dd".
  std::string Birthday() const;
  // The anniversary of the birthday whose window holds now (the birthday
  // bonus days either side), kept as the artist's matched date; the minimum
  // date when none holds.
  DateTime BirthdayAnniversaryDate(DateTime now, DateTime birthday) const;
  DateTime AnniversaryBirthdayDate() const { return anniversaryBirthdayDate_; }
  // The window of the matched birthday, the birthday bonus days either side,
  // as the locale text of anniversary periods writes it.
  std::string AnniversaryPeriod() const;

 private:
  std::optional<std::string> groupName_;
  std::array<PathPtr, 4> paths_;
  mutable DateTime anniversaryBirthdayDate_;
};

class ArtistControl : public TableControl<ArtistControl, ArtistData, ArtistControlData> {};

}  // namespace gn
