#include "features/card_book/select_card_control.h"

#include <algorithm>
#include <stdexcept>

#include "app/shell/time_control.h"
#include "data/asset/asset_path_control.h"
#include "foundation/json/json.h"
#include "foundation/time_extension.h"

namespace gn {

SelectCardControlData::SelectCardControlData(std::shared_ptr<SelectCardData> record) : TableData(std::move(record)) {
  if (!model->groupData.empty()) {
    std::string error;
    if (!Json::TryRead(model->groupData, groupList_, &error))
      throw std::runtime_error("select card " + std::to_string(Code()) + ": groupData is no list of codes: " + error);
  }
  for (const CardControl::Entry& card : CardControl::List()) {
    if (!card) continue;
    // A group code 0 never matches, even when the list names it.
    const bool offered = groupList_.empty() || (card->GroupCode() > 0 &&
                                                std::find(groupList_.begin(), groupList_.end(), card->GroupCode()) !=
                                                    groupList_.end());
    if (offered) cardList_.push_back(card);
  }
}

const SelectCardControlData::PathPtr& SelectCardControlData::ProductImagePath() const {
  if (!productImagePath_)
    productImagePath_ = std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
        model->productImage, AssetPathControl::PATH_FOLDER_IMAGE_SELECT_CARD(), std::to_string(Code())));
  return productImagePath_;
}

bool SelectCardControlData::WithinPeriod() const {
  if (EndAt() == 0) return true;
  const DateTime now = TimeControl::CurrentTime();
  const DateTime start = TimeExtension::MsToDateTime(StartAt());
  const DateTime end = TimeExtension::MsToDateTime(EndAt());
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
