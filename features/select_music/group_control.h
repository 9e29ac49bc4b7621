#pragma once
// The groups, by code in table order. Opening it registers each group's
// emblem (kept under the group's code) for the bulk media download. Opened
// after the major groups. Rebuilt at each master-data opening.

#include <array>
#include <memory>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"

namespace gn {

class GroupControlData : public TableData<GroupData> {
 public:
  explicit GroupControlData(std::shared_ptr<GroupData> record);
  std::shared_ptr<WWWFile::DownloadPath> EmblemImagePath;
  std::array<std::shared_ptr<WWWFile::DownloadPath>, 1> DownloadPaths() const { return {EmblemImagePath}; }
};

class GroupControl : public TableControl<GroupControl, GroupData, GroupControlData> {};

}  // namespace gn
