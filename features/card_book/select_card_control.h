#pragma once
// The selectable-card tickets, by code: the groups each covers, the cards it
// offers (resolved once against the card catalogue, which opens first), the
// grade and level its cards are shown at, its product picture and its usable
// period. Rebuilt at each master-data opening.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/model/payment_category.h"
#include "client/model/protocol_enums.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"
#include "features/card/card_control.h"

namespace gn {

class SelectCardControlData : public TableData<SelectCardData> {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  // Fails (std::runtime_error) when groupData is not a JSON array of codes.
  explicit SelectCardControlData(std::shared_ptr<SelectCardData> record);

  int16_t Grade() const { return model->grade; }
  int16_t Level() const { return model->level; }
  const std::string& CardData() const { return model->cardData; }
  int64_t StartAt() const { return model->timeStartAt.value_or(0); }
  int64_t EndAt() const { return model->timeEndAt.value_or(0); }
  // Every offered card, unfiltered by the cards' own select flag or period.
  const std::vector<CardControl::Entry>& CardList() const { return cardList_; }
  // The covered group codes; empty when the ticket covers every group.
  const std::vector<int16_t>& GroupList() const { return groupList_; }
  // Made on first use ("selectcard/" and the ticket's code), then kept.
  const PathPtr& ProductImagePath() const;
  // Registered for the bulk media download.
  std::vector<PathPtr> DownloadPaths() const { return {ProductImagePath()}; }
  // No end: always. Otherwise strictly after the start and before the end.
  bool WithinPeriod() const;

 private:
  std::vector<int16_t> groupList_;
  std::vector<CardControl::Entry> cardList_;
  mutable PathPtr productImagePath_;
};

class SelectCardControl : public TableControl<SelectCardControl, SelectCardData, SelectCardControlData> {
 public:
  static constexpr std::string_view CLASSNAME = "SelectCardControl";
  // Ticket codes are unique across the kinds: the kind is not consulted.
  static const Data* Find(PaymentCategory /*category*/, int32_t code) {
    return TableControl::Find(code);
  }
  using TableControl::Find;
  // A record whose groupData is not a JSON list of codes is left out with a
  // warning; the catalogue opens with the others.
  static bool Keep(const SelectCardData& record);
  // 0 R, 1 S, 2 A, 3 B, any other C.
  static CardGrade ConverterCodeToGrade(int32_t code);
  // The kind's table name: "selectTicket", "groupTicket" or "artistTicket".
  static std::string_view ConvertetCardDataName(PaymentCategory category);
};

}  // namespace gn
