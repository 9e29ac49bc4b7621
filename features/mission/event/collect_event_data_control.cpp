/*
 * Wraps one collect event record for the screens: the constructor derives both picture paths once
 * and keeps them as shared pointers, while the text getters look their string up on each call
 * through Text.
 */
#include "features/mission/event/collect_event_data_control.h"

#include "data/asset/asset_path_control.h"
#include "data/locale_control.h"

namespace gn {

namespace {
// Keeps the low 32 bits of the code and reads them as signed, so 4294967297 looks up 1 and
// 4294967295 looks up -1.
std::string Text(int64_t code) { return LocaleControl::GetString(static_cast<int32_t>(static_cast<uint32_t>(code))); }
}  // namespace

CollectEventDataControlData::CollectEventDataControlData(std::shared_ptr<CollectEventData> record)
    : TableData(std::move(record)) {
  // Read from model, since record was already moved into the base.
  const std::string name = std::to_string(model->code64);
  itemPath_ = std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(model->eventItemImage, AssetPathControl::PATH_FOLDER_IMAGE_COLLECT_EVENT_ITEM(), name));
  bgPath_ = std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(model->eventBgImage, AssetPathControl::PATH_FOLDER_IMAGE_COLLECT_EVENT_BG(), name));
}

std::string CollectEventDataControlData::ItemName() const { return Text(model->itemLocale); }
std::string CollectEventDataControlData::EventDescription() const { return Text(model->eventDescLocale); }
std::string CollectEventDataControlData::EventTitle() const { return Text(model->titleLocale); }
std::string CollectEventDataControlData::GeneralBoxDescription() const { return Text(model->descLocale1); }
std::string CollectEventDataControlData::PremiumBoxDescription() const { return Text(model->descLocale2); }

}  // namespace gn
