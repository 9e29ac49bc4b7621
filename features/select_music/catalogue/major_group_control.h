#pragma once
// The major groups, by code in table order. Opening it registers each
// emblem (kept under the code plus MAJOR_EMBLEM_CODE) for the bulk media
// download. Rebuilt at each master-data opening.

#include <array>
#include <memory>
#include <string>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"

namespace gn {

class MajorGroupControlData : public TableData<MajorGroupData> {
 public:
  explicit MajorGroupControlData(std::shared_ptr<MajorGroupData> record);
  std::shared_ptr<WWWFile::DownloadPath> EmblemImagePath;
  std::string Name() const;
  std::array<std::shared_ptr<WWWFile::DownloadPath>, 1> DownloadPaths() const { return {EmblemImagePath}; }
};

class MajorGroupControl : public TableControl<MajorGroupControl, MajorGroupData, MajorGroupControlData> {
 public:
  static constexpr int32_t MAJOR_EMBLEM_CODE = 100000;
};

}  // namespace gn
