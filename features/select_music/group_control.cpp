/*
 * Gives groups and major groups the download path of their emblem as each record is wrapped. Both
 * constructors use EmblemPath, which puts the picture in one shared emblem folder.
 */
#include "features/select_music/group_control.h"

#include <string>

#include "data/asset/asset_path_control.h"
#include "features/select_music/major_group_control.h"

namespace gn {
namespace {

std::shared_ptr<WWWFile::DownloadPath> EmblemPath(const std::string& url, int32_t code) {
  return std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(url, AssetPathControl::PATH_FOLDER_IMAGE_EMBLEM(), std::to_string(code)));
}

}  // namespace

MajorGroupControlData::MajorGroupControlData(std::shared_ptr<MajorGroupData> record) : TableData(std::move(record)) {
  // The added offset shifts the file name, because plain groups use their bare code in the same
  // folder.
  EmblemImagePath = EmblemPath(model->emblemImage, model->code + MajorGroupControl::MAJOR_EMBLEM_CODE);
}

GroupControlData::GroupControlData(std::shared_ptr<GroupData> record) : TableData(std::move(record)) {
  EmblemImagePath = EmblemPath(model->emblemImage, model->code);
}

}  // namespace gn
