#pragma once
// The artists, by code in table order. Rebuilt at each master-data opening.

#include <cstdint>
#include <memory>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"
#include "foundation/date_time.h"

namespace gn {

class ArtistControlData : public TableData<ArtistData> {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  using TableData::TableData;
  // The artist's place in its group's display order: its deck slot.
  int16_t Index() const { return model->index; }
  int16_t GroupCode() const { return model->group; }
  // Made on first use: the name image under the artist's code, and the large
  // placeholder image under the code with "_l".
  const PathPtr& ArtistNameImagePath() const;
  const PathPtr& LargeEmptyImagePath() const;
  // The locale text of the record's birthday code, "yyyy-MM-dd".
  std::string Birthday() const;
  // The anniversary of the birthday whose window holds now (the birthday
  // bonus days either side), kept as the artist's matched date; the minimum
  // date when none holds.
  DateTime BirthdayAnniversaryDate(DateTime now, DateTime birthday) const;
  DateTime AnniversaryBirthdayDate() const { return anniversaryBirthdayDate_; }

 private:
  mutable DateTime anniversaryBirthdayDate_;
  mutable PathPtr nameImagePath_;
  mutable PathPtr largeEmptyImagePath_;
};

class ArtistControl : public TableControl<ArtistControl, ArtistData, ArtistControlData> {};

}  // namespace gn
