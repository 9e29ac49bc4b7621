#pragma once
// The group step of spending a selectable-card ticket: the player picks an
// artist group (and, for a major group, one of its sub-groups) among the
// groups with selectable cards, those the ticket offers cards of being
// active; then, by the ticket's kind, the card list of that group, or the
// artist or group ticket flow with the tickets its grade spends. One flow at
// a time; it completes once, true only when a single card was taken (the
// caller then lowers its held count by one and shows the card-book
// grade-up popups).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/model/payment_category.h"
#include "engine/core/object.h"
#include "features/card/inventory_control.h"

namespace gn {

class ChangeGroupPopup;
class StorePopup;

class SelectGroupAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;

  static constexpr int32_t kTextIcon = 60405001, kTextTitle = 60405002;

  static SelectGroupAssist* Instance();
  // A ticket attached to a mail: no store item and no known count. A flow
  // still running completes first with false.
  static void Open_Message(int64_t messageID, bool isLimited, int32_t selectCardCode, PaymentCategory type,
                           CompleteCallback callback);
  // A held ticket, from the store (with its popup) or a collect event (none).
  static void Open_Store(int64_t storeCode, int32_t selectCardCode, int64_t ticketCount, PaymentCategory type,
                         StorePopup* storePopup, CompleteCallback callback);
  static void Complete(bool isOk);
  static void Close();
  // Whether a card of the catalogue with this group code can be chosen.
  static bool IsSelectCard(int16_t groupCode);
  // The tickets an artist or group ticket of this code spends: the grade's
  // configuration value (code 1 S, 2 A, 3 B, 4 C, any other R); 0 when the
  // configuration lacks it or for other kinds.
  static int32_t UsedCount(PaymentCategory type, int32_t selectCardCode);

  // One level of the group popup over `parent` (none for the first).
  void OpenSelectGroup(std::string icon, std::string title, const std::vector<InventoryControl::GroupPtr>& groupList,
                       ChangeGroupPopup* parent);

  uint64_t Generation() const { return generation_; }

  int64_t messageID = -1;
  int64_t storeCode = -1;
  bool isLimited = true;
  int32_t selectCardCode = 0;
  int64_t ticketCount = -1;
  PaymentCategory paymentType = PaymentCategory::SELECT_CARD;
  engine::Ref<StorePopup> storePopup;

 private:
  struct Level;
  static void Start(CompleteCallback callback);
  void OnSelected(const std::shared_ptr<Level>& level, ChangeGroupPopup* pop, int32_t index);
  void OpenTicketFlow(ChangeGroupPopup* pop, const InventoryControl::GroupPtr& group);

  CompleteCallback completeCallback_;
  uint64_t generation_ = 0;
};

}  // namespace gn
