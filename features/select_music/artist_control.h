#pragma once
// The artists, by code in table order. Rebuilt at each master-data opening.

#include <cstdint>
#include <memory>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"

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

 private:
  mutable PathPtr nameImagePath_;
  mutable PathPtr largeEmptyImagePath_;
};

class ArtistControl : public TableControl<ArtistControl, ArtistData, ArtistControlData> {};

}  // namespace gn
