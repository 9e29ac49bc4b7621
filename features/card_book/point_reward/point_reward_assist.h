#pragma once
// The point-reward claim flow, one instance while the store is open: claiming
// the pending reward (a notice naming it, then the claim and its reward
// popups, or the card choice for a card-choice reward) and opening the card
// choice for a card choice granted or held by a mail.

#include <functional>
#include <memory>

#include "features/card_book/card_book_control.h"
#include "features/card_book/point_reward/card_point_reward_view.h"

namespace gn {

class Popup;

class PointRewardAssist {
 public:
  // Told whether the flow ended with OK.
  using CompleteCallback = std::function<void(bool isOk)>;

  static PointRewardAssist* Instance();
  // Creates the instance when there is none and keeps the callback.
  static void Open(CompleteCallback callback);
  // Ends the point-reward state and drops the instance.
  static void Close();
  // Calls the callback once, then closes.
  static void Complete(bool isOk);

  // Claims the pending reward; `callback` hears once when the flow has ended,
  // whatever its outcome (false when nothing was claimed).
  static void GetPointRewardItem(std::function<void(bool claimed)> callback);
  // Opens the card choice; `callback` is called once when it closes, or at
  // once when the offered themes cannot be read. The popup, or none.
  static Popup* OpenPointRewardSelectPopup(std::function<void()> callback);
  // The widget data of one offered card at the offered grade; none without a
  // card or its definition.
  static std::unique_ptr<CardPointRewardView::Params> GetCollectionCardViewData(const CardBookControl::CardItem* card);

  // The claim's reward popup texts.
  static constexpr int32_t kChainIcon = 30121001;
  static constexpr int32_t kChainTitle = 30122001;
  static constexpr int32_t kChainMessage = 15;
  static constexpr int32_t kChainOk = 30124001;
  // Opens the reward chain of the claim's grants with the claim's texts.
  static void OpenRewardChain(std::function<void(bool)> callback);

 private:
  CompleteCallback completeCallback;
};

}  // namespace gn
