/*
 * Claims the pending point reward through the store and leads the player to the popup that
 * follows. GetPointRewardItem finds the reward from PointRewardControl's current state and then
 * branches: a card choice that would not fit is claimed without a card, one that fits goes on to
 * OpenPointRewardSelectPopup after the notice, and another reward is claimed after the notice and
 * shown by OpenRewardChain. These functions are static and do not touch the instance, which holds
 * just the completion callback between Open and Complete.
 */
#include "features/card_book/point_reward/point_reward_assist.h"

#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/locale_control.h"
#include "features/account/player/user_control.h"
#include "features/card/card_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/point_reward/point_reward_card_select_popup.h"
#include "features/card_book/point_reward_control.h"
#include "features/reward/provide_control.h"
#include "features/store/store_control.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"

namespace gn {
namespace {

constexpr int32_t kClaimNotice = 2002;
constexpr int32_t kSelectTitle = 181471003;
constexpr int32_t kSelectLater = 181471004;
constexpr int32_t kInventoryFull = -7010;

std::unique_ptr<PointRewardAssist>& Slot() {
  static std::unique_ptr<PointRewardAssist> instance;
  return instance;
}

// Wraps a callback so that it runs at most once.
template <class... A>
std::function<void(A...)> Once(std::function<void(A...)> callback) {
  // The flag is shared because copying a std::function copies its captures: with a plain bool,
  // each copy could fire once.
  auto fired = std::make_shared<bool>(false);
  return [fired, callback = std::move(callback)](A... a) {
    if (*fired) return;
    *fired = true;
    if (callback) callback(a...);
  };
}

// Whether the pending claim names an entry of the offered themes and grades.
bool ThemesOffered() {
  // One index addresses both lists, so it must lie inside both: with 3 themes and 2 grades, index
  // 2 is refused.
  const int32_t index = PointRewardControl::CurrentState().themeIndex;
  const auto& info = PointRewardControl::CurrentInfo();
  return index >= 0 && static_cast<size_t>(index) < info.themes.size() &&
         static_cast<size_t>(index) < info.grades.size();
}

}  // namespace

PointRewardAssist* PointRewardAssist::Instance() { return Slot().get(); }

void PointRewardAssist::Open(CompleteCallback callback) {
  // A second Open keeps the instance and replaces the callback; the earlier one is then not
  // called.
  if (!Slot()) Slot() = std::make_unique<PointRewardAssist>();
  Slot()->completeCallback = std::move(callback);
}

void PointRewardAssist::Close() {
  PointRewardControl::ClearInfo();
  Slot().reset();
}

void PointRewardAssist::Complete(bool isOk) {
  CompleteCallback callback;
  // The callback is moved out before it runs, so a Complete called from inside it does not find
  // the same callback again.
  if (Slot()) callback = std::move(Slot()->completeCallback);
  if (Slot()) Slot()->completeCallback = nullptr;
  if (callback) callback(isOk);
  Close();
}

void PointRewardAssist::OpenRewardChain(std::function<void(bool)> callback) {
  ProvideControl::Param param;
  param.icon = ViewControl::Text(kChainIcon);
  param.title = ViewControl::Text(kChainTitle);
  param.message = ViewControl::Text(kChainMessage);
  param.btnOkText = ViewControl::Text(kChainOk);
  ProvideControl::Open(param, std::move(callback), "");
}

void PointRewardAssist::GetPointRewardItem(std::function<void(bool claimed)> callback) {
  auto done = Once(std::move(callback));
  const PointRewardControl::State state = PointRewardControl::CurrentState();
  const PointRewardEntry* reward = PointRewardControl::FindDisplayIndex(state.index);
  if (!reward) {
    Ext::DebugX::LogWarning("PointRewardAssist: no shown reward " + std::to_string(state.index) + " to claim");
    LoadingIndicator::Complete();
    return done(false);
  }
  // The callbacks below can run after this function has returned, so they capture the code by
  // value and do not rely on the entry pointer staying valid.
  const int16_t code = reward->Code();
  const bool isChoice = state.category == PaymentCategory::LIMITED_CARD_SELECT;
  if (isChoice) {
    if (!ThemesOffered()) {
      Ext::DebugX::LogWarning("PointRewardAssist: reward " + std::to_string(code) + " offers no theme entry " +
                              std::to_string(state.themeIndex));
      LoadingIndicator::Complete();
      return done(false);
    }
    const int64_t room = UserControl::CardInvenMaxCount();
    // With space for 200 cards and a quantity of 1, holding 199 gives 200 < 200 and the choice
    // goes on; holding 200 gives 200 < 201 and the inventory-full popup opens instead.
    if (room < static_cast<int64_t>(reward->Quantity()) + InventoryControl::CardMapCount()) {
      // The chosen card would not fit: the reward is taken without a card.
      LoadingIndicator::Complete();
      ViewControl::OpenBuyFailedByInvenFullPopup([code, done] {
        LoadingIndicator::Active();
        StoreControl::GetPointRewardItem(code, std::nullopt, [done](bool ok, int32_t) {
          LoadingIndicator::Complete();
          done(ok);
        });
      });
      return;
    }
  }
  const std::string message =
      Format(LocaleControl::GetString(kClaimNotice, LocaleType::Message, 0), LocaleControl::GetString(reward->RewardName()));
  LoadingIndicator::Complete();
  // The popup's bool is ignored: the flow goes on however the notice is answered. The indicator is
  // down while the notice is open and is raised again for the store call.
  ViewControl::OpenLocalePopup(kClaimNotice, message, [code, isChoice, done](bool) {
    if (isChoice) {
      // Reports true when the choice closes, with or without a card picked. The popup sends its
      // own claims, and this flow does not see their results.
      OpenPointRewardSelectPopup([done] { done(true); });
      return;
    }
    LoadingIndicator::Active();
    StoreControl::GetPointRewardItem(code, std::nullopt, [done](bool ok, int32_t result) {
      if (ok) {
        LoadingIndicator::Complete();
        OpenRewardChain([done](bool) { done(true); });
        return;
      }
      if (result == kInventoryFull) {
        ViewControl::OpenInventoryFullPopup([done] { done(false); });
        return;
      }
      done(false);
    });
  });
}

Popup* PointRewardAssist::OpenPointRewardSelectPopup(std::function<void()> callback) {
  auto closed = Once(std::move(callback));
  if (!ThemesOffered()) {
    Ext::DebugX::LogWarning("PointRewardAssist: the card choice has no offered themes");
    closed();
    return nullptr;
  }
  auto p = std::make_shared<PointRewardCardSelectPopup::Params>();
  p->icon.clear();
  p->title = ViewControl::Text(kSelectTitle);
  p->laterButton = ViewControl::Text(kSelectLater);
  return ViewControl::OpenPopup(PointRewardCardSelectPopup::kName, std::move(p),
                                [closed](Popup*, Popup::Result&) { closed(); });
}

std::unique_ptr<CardPointRewardView::Params> PointRewardAssist::GetCollectionCardViewData(
    const CardBookControl::CardItem* card) {
  const CardControl::Data* data = card ? card->Data.get() : nullptr;
  if (!data) return nullptr;
  const int32_t index = PointRewardControl::CurrentState().themeIndex;
  const auto& grades = PointRewardControl::CurrentInfo().grades;
  // An index outside the list gives grade 0 and the card data is still built: with grades {3, 4},
  // index 1 gives 4 and index 2 gives 0.
  const int32_t grade = index >= 0 && static_cast<size_t>(index) < grades.size() ? grades[static_cast<size_t>(index)] : 0;
  auto p = std::make_unique<CardPointRewardView::Params>();
  p->photoPath = data->SmallImagePath();
  if (const auto& type = data->ThemeType()) p->tierPath = type->GetGradeImagePath(grade, ThemeTypeControl::Data::TYPE::Collection);
  p->tier = grade;
  p->isRCard = grade == static_cast<int32_t>(CardGrade::R);
  p->isNew = false;
  // CardPointRewardView::OnRefresh picks materialAddStencil for the effect picture because of this
  // flag. With isValid also true, the photo gets no grey material and keeps its full colour.
  p->isStencil = true;
  p->isValid = true;
  p->interactable = true;
  return p;
}

}  // namespace gn
