/*
 * Builds a mission's table entry by joining its record with its detail row and the reward icon's
 * path, and looks its texts up by locale code when they are asked for.
 */
#include "features/mission/mission_data_control.h"

#include "data/extra_resource_control.h"
#include "data/locale_control.h"

namespace gn {
namespace {
// Locale codes are kept in 64 bits and looked up by their low 32 bits.
std::string Text(int64_t code) { return LocaleControl::GetString(static_cast<int32_t>(static_cast<uint32_t>(code))); }
}  // namespace

MissionDataControlData::MissionDataControlData(std::shared_ptr<MissionData> record) : TableData(std::move(record)) {
  // The row is copied; when the lookup gives null, detailData_ stays empty and Type() answers
  // NONE.
  if (const MissionDetailControl::Data* detail = MissionDetailControl::GetData(model->conditionCode))
    detailData_ = *detail;
  itemIconPath_ = ExtraResourceControl::FindPath(model->itemIcon);
}

std::string MissionDataControlData::Name() const { return Text(model->titleLocale); }
std::string MissionDataControlData::Description() const { return Text(model->descLocale); }
std::string MissionDataControlData::ItemName() const { return Text(model->itemName); }

}  // namespace gn
