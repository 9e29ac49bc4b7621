#pragma once
// Spending artist and group tickets: the confirmation with the group and the
// tickets it spends, the store's grant of the cards for that group, their
// registration in the card book, the reveal, the card-book grade-up popups
// and, when asked, one equip request for every new card that beats the card
// its artist has equipped. One flow at a time; it completes once with two
// flags: exit (leave the calling step too) and success.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/model/payment_category.h"
#include "client/client.h"
#include "client/model/recent_provide.h"
#include "features/card/card_control.h"
#include "features/card/card_view.h"
#include "features/card/inventory_control.h"
#include "features/reward/provide_control.h"

namespace gn {

class SelectCardControlData;

class SelectCardTicketAssist {
 public:
  using CompleteCallback = std::function<void(bool exit, bool success)>;

  // The confirmation is titled and confirmed as the use of tickets (the
  // attendance error's title and the earphone setting's "save" are other
  // screens' texts).
  static constexpr int32_t kTextIcon = 21700300, kTextTitle = 21704040;
  static constexpr int32_t kTextGroupMessage = 21704018, kTextArtistMessage = 21704017;
  static constexpr int32_t kTextOk = 21700013, kTextCancel = 40404105;
  static constexpr int32_t kTextShort = 21704016, kTextShortOk = 50404010;
  static constexpr int32_t kTextRevealTitle = 21704024;
  // The picture of a group ticket's reveal.
  static constexpr int16_t kGroupRevealIcon = 269;

  // Null while no flow runs.
  static SelectCardTicketAssist* Instance();
  // Opens the confirmation. A flow still running completes first with
  // (false, false).
  static void Open(int64_t messageID, int64_t storeCode, PaymentCategory category,
                   InventoryControl::GroupPtr groupItem, int32_t usedCount, int32_t selectCardCode,
                   int64_t ticketCount, CompleteCallback callback);
  static void Complete(bool exit, bool success);
  static void Close();

  int64_t messageID = -1;
  int64_t storeCode = -1;
  int64_t ticketCount = 0;
  bool success = false;
  InventoryControl::GroupPtr groupItem;
  const SelectCardControlData* selectCardData = nullptr;
  std::vector<const CardControlData*> cardDataList;
  PaymentCategory category = PaymentCategory::SELECT_ARTIST;
  int32_t usedCount = 0;
  int32_t selectCardCode = 0;

 private:
  void OnConfirmed(bool isOk, bool isX);
  void OnGranted(const Client::Handle& handle, const std::optional<std::vector<RecentProvide>>& grants);
  void Apply(const std::vector<RecentProvide>& grants);
  void OpenCardGetPopup(std::vector<CardLargeView::Params> cardParams, std::vector<ProvideControl::Data> provideList);
  void AfterReveal(bool isEquip, const std::vector<ProvideControl::Data>& provideList);

  CompleteCallback completeCallback_;
  uint64_t generation_ = 0;
};

}  // namespace gn
