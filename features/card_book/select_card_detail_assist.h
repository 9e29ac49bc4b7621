#pragma once
// The confirmation of one chosen card of a selectable-card ticket: the card
// large, then the take through the mail attachment or through the store,
// the reveal and, when asked and better, the equip of the new card. It
// completes once with exit (leave the card list too) and success.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "client/model/recent_provide.h"
#include "features/card/card_view.h"
#include "features/reward/provide_control.h"

namespace gn {

class CardControlData;
class SelectCardControlData;
class SelectCardDetailPopup;

class SelectCardDetailAssist {
 public:
  using CompleteCallback = std::function<void(bool exit, bool success)>;

  static constexpr int32_t kTextIcon = 60405001, kTextTitle = 60405002;
  static constexpr int32_t kTextOk = 60405003, kTextCancel = 60405004;

  static SelectCardDetailAssist* Instance();
  // A flow still running completes first with (false, false).
  static void Open(int64_t messageID, int64_t storeCode, bool isLimited, int32_t selectCardCode, int32_t cardCode,
                   CompleteCallback callback);
  static void Complete(bool exit, bool success);
  static void Close();

  void RequestSelectedCard_Message(SelectCardDetailPopup* pop);
  void RequestSelectedCard_Store(SelectCardDetailPopup* pop);
  void OpenCardGetPopup(const CardLargeView::Params& cardParams, std::vector<ProvideControl::Data> provideList);
  // Raised by every Open: answers of an earlier opening find the flow moved on.
  uint64_t Generation() const { return generation_; }

  int64_t messageID = -1;
  int64_t storeCode = -1;
  bool isLimited = false;
  const SelectCardControlData* selectCardData = nullptr;
  const CardControlData* cardData = nullptr;

 private:
  void OnDetailClosed(SelectCardDetailPopup* pop, bool isOk);
  void OnTaken(int32_t code, const std::optional<std::vector<RecentProvide>>& grants);
  void AfterReveal(bool isEquip, const std::vector<ProvideControl::Data>& provideList);

  CardLargeView::Params cardParams_;
  CompleteCallback completeCallback_;
  uint64_t generation_ = 0;
};

}  // namespace gn
