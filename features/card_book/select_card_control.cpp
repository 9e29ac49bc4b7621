/*
 * Builds each ticket's offer from its record and answers questions about it. Keep filters out
 * records with an unreadable group list, and the constructor then matches the remaining ones
 * against the card catalogue, which therefore has to be open first. The matched cards are not
 * looked up again afterwards.
 */
#include "features/card_book/select_card_control.h"

#include <algorithm>

#include "app/shell/time_control.h"
#include "data/asset/asset_path_control.h"
#include "foundation/debug_x.h"
#include "foundation/json/json.h"
#include "foundation/time_extension.h"

namespace gn {

SelectCardControlData::SelectCardControlData(std::shared_ptr<SelectCardData> record) : TableData(std::move(record)) {
  // Keep has left out every record whose group list does not read.
  if (!model->groupData.empty()) Json::TryRead(model->groupData, groupList_, nullptr);
  // An empty group list offers every card. With [0,6], only cards of group 6 are taken.
  for (const CardControl::Entry& card : CardControl::List()) {
    if (!card) continue;
    // A group code 0 never matches, even when the list names it.
    const bool offered = groupList_.empty() || (card->GroupCode() > 0 &&
                                                std::find(groupList_.begin(), groupList_.end(), card->GroupCode()) !=
                                                    groupList_.end());
    if (offered) cardList_.push_back(card);
  }
}

bool SelectCardControl::Keep(const SelectCardData& record) {
  if (record.groupData.empty()) return true;
  std::vector<int16_t> groups;
  std::string error;
  if (Json::TryRead(record.groupData, groups, &error)) return true;
  Ext::DebugX::LogWarning("select card " + std::to_string(record.code32) + " left out: groupData is no list of codes: " +
                          error);
  return false;
}

// The path is created on the first call and cached in a mutable member, so later calls return the
// same object.
const SelectCardControlData::PathPtr& SelectCardControlData::ProductImagePath() const {
  if (!productImagePath_)
    productImagePath_ = std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
        model->productImage, AssetPathControl::PATH_FOLDER_IMAGE_SELECT_CARD(), std::to_string(Code())));
  return productImagePath_;
}

bool SelectCardControlData::WithinPeriod() const {
  // Without an end the start is not looked at, so even a ticket starting in the future counts as
  // usable.
  if (EndAt() == 0) return true;
  const DateTime now = TimeControl::CurrentTime();
  const DateTime start = TimeExtension::MsToDateTime(StartAt());
  const DateTime end = TimeExtension::MsToDateTime(EndAt());
  // Both comparisons are strict: at the exact start or end the ticket is not usable.
  return (now - start).Ticks() > 0 && (end - now).Ticks() > 0;
}

CardGrade SelectCardControl::ConverterCodeToGrade(int32_t code) {
  switch (code) {
    case 0: return CardGrade::R;
    case 1: return CardGrade::S;
    case 2: return CardGrade::A;
    case 3: return CardGrade::B;
    default: return CardGrade::C;
  }
}

std::string_view SelectCardControl::ConvertetCardDataName(PaymentCategory category) {
  switch (category) {
    case PaymentCategory::SELECT_CARD: return "selectTicket";
    case PaymentCategory::SELECT_GROUP: return "groupTicket";
    default: return "artistTicket";
  }
}

}  // namespace gn
