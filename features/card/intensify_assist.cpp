/*
 * Carries one card-intensify attempt from its request to a completion callback, with all progress
 * kept in one static state. Open checks the points and the cards, preloads the images and shows
 * the popup, whose try event sends the request to the server. Answer sorts the response code into
 * a notice, a result shown in the popup, or the end of the run. The popup calls back into
 * OnResultSucceed and OnResultFailed to draw outcomes, and its close handler normally ends the run
 * through Finish. Deferred callbacks carry the run number they started with and do nothing once it
 * has changed.
 */
#include "features/card/intensify_assist.h"

#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "data/asset/music_download.h"
#include "features/account/player/user_control.h"
#include "features/card/card_intensify_control.h"
#include "features/card/card_intensify_popup.h"
#include "features/card/card_item.h"
#include "features/card/card_view_data.h"

namespace gn {
namespace {

using RESULT = IntensifyAssist::RESULT;
using CardPtr = IntensifyAssist::CardPtr;

struct IntensifyAssistState {
  bool opened = false;
  IntensifyAssist::CompleteCallback callback;
  IntensifyAssist::Request param;
  // A copy of the target from before the request, which OnResultSucceed then moves towards the
  // server's card. Finish leaves it in place, so it can still be read after completion, until the
  // next Open.
  CardPtr prevCardItem;
  // The request is under way: a popup closed meanwhile waits for its answer.
  bool requesting = false;
  // Set by the popup's close handler while a request is pending; Answer then ends the run in its
  // place.
  bool closedDuringRequest = false;
  // The server made the change: the materials are gone whatever follows.
  bool succeeded = false;
  // Bumped at every Open and Close, so that an answer of an earlier run
  // does nothing.
  int64_t run = 0;
};

IntensifyAssistState& S() {
  static IntensifyAssistState state;
  return state;
}

// The state is cleared and the callback taken out before it is called, so the callback runs at
// most once and may itself call Open. Since the target is cleared too, callers work out anything
// they need from it beforehand.
void Finish(RESULT result) {
  IntensifyAssistState& s = S();
  s.opened = false;
  ++s.run;
  s.param = {};
  s.requesting = s.closedDuringRequest = s.succeeded = false;
  if (auto done = std::exchange(s.callback, nullptr)) done(result);
}

// The grade-up popups first, then the change reported.
void FinishChanged(int64_t run, bool isMaxLevel) {
  ViewControl::OpenCardBookGradeupPopup(
      [run, isMaxLevel] {
        if (S().run == run) Finish(isMaxLevel ? RESULT::MaxLevel : RESULT::Refresh);
      },
      true);
}

// Drops null entries and keeps the order: {a, null, b} gives {a, b}. Prices and popup indexes
// follow this compacted list, not the request's own.
std::vector<CardPtr> PresentMaterials() {
  std::vector<CardPtr> out;
  for (const CardPtr& m : S().param.materials)
    if (m) out.push_back(m);
  return out;
}

std::shared_ptr<Popup::Params> MismatchNotice() {
  auto p = std::make_shared<Popup::Params>();
  p->icon = ViewControl::Text(IntensifyAssist::kMismatchIcon);
  p->title = ViewControl::Text(IntensifyAssist::kMismatchTitle);
  p->message = ViewControl::Text(IntensifyAssist::kMismatchMessage);
  p->btnOkText = ViewControl::Text(IntensifyAssist::kMismatchOk);
  return p;
}

void Answer(int64_t run, const engine::Ref<CardIntensifyPopup>& held, int32_t code, const std::vector<int32_t>& outcome) {
  // Comes before the run check, so that even an outdated answer ends the loading indicator that
  // Try switched on.
  LoadingIndicator::Complete();
  IntensifyAssistState& s = S();
  if (s.run != run) return;
  s.requesting = false;
  const CardPtr target = s.param.target;
  if (code == ResponseCode::OK) s.succeeded = true;
  if (s.closedDuringRequest) {
    // The popup went while the server worked: only the outcome is reported.
    if (s.succeeded) return FinishChanged(run, target && target->IsMaxLevel());
    // With the popup gone no notice is opened, and every failure other than the price mismatch, a
    // point shortage included, ends as None.
    return Finish(code == ResponseCode::MISS_MATCH_INTENSIFY_PRICE ? RESULT::MissMatchPrice : RESULT::None);
  }
  CardIntensifyPopup* popup = held.get();
  if (code == ResponseCode::MISS_MATCH_INTENSIFY_PRICE) {
    if (popup) popup->Hide();
    // The popup is hidden but the run stays open until the notice is dismissed. A popup still open
    // is then told of the mismatch; otherwise the run is finished directly, so that the caller
    // still gets its result.
    ViewControl::OpenPopup(ViewControl::kNotice1Btn, MismatchNotice(), [run, held](Popup*, Popup::Result&) {
      if (S().run != run) return;
      if (CardIntensifyPopup* pop = held.get(); pop && pop->IsOpened())
        pop->MissMatchPrice();
      else
        Finish(RESULT::MissMatchPrice);
    });
    return;
  }
  if (code == ResponseCode::NOT_ENOUGH_RHYTHM_POINT) {
    if (popup) popup->Hide();
    ViewControl::OpenRhythmPointShortagePopup([run, held] {
      if (S().run != run) return;
      if (CardIntensifyPopup* pop = held.get(); pop && pop->IsOpened())
        pop->Close();
      else
        Finish(RESULT::None);
    });
    return;
  }
  // Another failure was reported by the request itself; the popup stays.
  if (code != ResponseCode::OK) return;
  std::vector<bool> contextList;
  // 0 becomes true and 1 becomes false; other values are dropped, so the list can be shorter than
  // the outcome: {0, 2, 1} gives {true, false}.
  for (int32_t r : outcome) {
    if (r == 0)
      contextList.push_back(true);
    else if (r == 1)
      contextList.push_back(false);
  }
  if (popup)
    popup->IntensifyResult(target && target->IsMaxLevel(), std::move(contextList));
  else
    FinishChanged(run, target && target->IsMaxLevel());
}

// A second press during a request is ignored. Answer clears the flag, so a failed request can be
// tried again from the same popup.
void Try(CardIntensifyPopup* popup) {
  IntensifyAssistState& s = S();
  const CardPtr target = s.param.target;
  if (!target || s.requesting) return;
  const std::vector<CardPtr> materials = PresentMaterials();
  // The materials' prices before the event discount, one per material (a
  // missing entry counts 0), as the server checks them.
  std::vector<int32_t> prices;
  for (const CardPtr& material : materials) {
    const CardIntensifyControl::Item* item =
        !material->IsMaterialCard() ? CardIntensifyControl::Find(target->IntensifyCode(), material->IntensifyCode())
                                    : nullptr;
    prices.push_back(item ? item->Price : CardIntensifyControl::MaterialIntensifyPrice());
  }
  // Must be copied before sending: the result views compare this earlier level and score with the
  // target as it stands after the answer.
  s.prevCardItem = std::make_shared<InventoryControl::CardItem>(target->Raw);
  // Set ahead of the Intensify call, so that an answer arriving within the call finds the request
  // marked and can clear it.
  s.requesting = true;
  const int64_t run = s.run;
  engine::Ref<CardIntensifyPopup> held(popup);
  LoadingIndicator::Active();
  InventoryControl::Intensify(target, materials, prices, s.param.probabilityRate, s.param.priceRate,
                              [run, held](int32_t code, const std::vector<int32_t>& outcome) {
                                Answer(run, held, code, outcome);
                              });
}

// Needs a non-null target; Open has checked that before starting the preload that leads here.
void OpenPopup(int64_t run) {
  IntensifyAssistState& s = S();
  const IntensifyAssist::Request& r = s.param;
  const bool isR = r.target->IsRCard(), isMax = r.target->IsMaxLevel();
  auto p = std::make_shared<CardIntensifyPopup::Params>();
  // The R title takes precedence, so an R card at its maximum level still gets it rather than the
  // upgrade title.
  p->title = ViewControl::Text(isR ? IntensifyAssist::kTitleR
                                   : isMax ? IntensifyAssist::kTitleUpgrade : IntensifyAssist::kTitle);
  p->icon = ViewControl::Text(IntensifyAssist::kIcon);
  p->btnOkText = ViewControl::Text(IntensifyAssist::kOk);
  p->btnCancelText = ViewControl::Text(IntensifyAssist::kCancel);
  p->ratingupText = ViewControl::Text(IntensifyAssist::kRatingup);
  p->upgradeText = ViewControl::Text(IntensifyAssist::kUpgrade);
  p->powerupText = ViewControl::Text(IntensifyAssist::kPowerup);
  p->nextText = ViewControl::Text(IntensifyAssist::kNext);
  p->ratingupSprite = r.ratingupSprite;
  p->powerupSprite = r.powerupSprite;
  p->soundSucceed = IntensifyAssist::kSoundSucceed;
  p->soundFailed = IntensifyAssist::kSoundFailed;
  p->isRCard = isR;
  p->isMaxLevel = isMax;
  p->isEvent = r.isEvent;
  CardViewData::GetLargeCardViewData(r.target.get(), nullptr, p->selectedCardParams);
  const std::vector<CardPtr> materials = PresentMaterials();
  // Holds its own copy of the list, so it keeps working after Finish clears the request. An index
  // outside the list passes a null card on.
  p->materialCardParams = [materials](int32_t index, CardLargeView::Params& out) {
    const InventoryControl::CardItem* card =
        index >= 0 && index < static_cast<int32_t>(materials.size()) ? materials[static_cast<size_t>(index)].get()
                                                                       : nullptr;
    CardViewData::GetLargeCardViewData(card, nullptr, out);
  };
  p->onResultSucceed = &IntensifyAssist::OnResultSucceed;
  p->onResultFailed = &IntensifyAssist::OnResultFailed;
  p->onEventTry = &Try;
  ViewControl::OpenPopup(
      isR ? CardIntensifyPopup::kResourceR : CardIntensifyPopup::kResource, p,
      [run](Popup*, Popup::Result& result) {
        IntensifyAssistState& st = S();
        if (st.run != run) return;
        // The run is left open here, since finishing now would change the run number and the
        // server's answer would be discarded.
        if (st.requesting) {
          st.closedDuringRequest = true;
          return;
        }
        const auto* ir = dynamic_cast<const CardIntensifyPopup::Result*>(&result);
        // A success counts even when the popup is cancelled afterwards, so the caller still hears
        // of the change. The level flag comes from the popup's own result, or from the target if
        // the result is of another type.
        if (result.isOk || st.succeeded) {
          const bool isMaxLevel = ir ? ir->isMaxLevel : st.param.target && st.param.target->IsMaxLevel();
          return FinishChanged(run, isMaxLevel);
        }
        Finish(ir && ir->isMissMatchPrice ? RESULT::MissMatchPrice : RESULT::None);
      },
      [](Popup*) { LoadingIndicator::Complete(); });
}

void ShowCard(CardIntensifyPopup* popup, const InventoryControl::CardItem& card) {
  if (CardStatInfoView* stat = popup->Stat()) {
    CardStatInfoView::Params& param = stat->GetParam();
    CardViewData::GetCardStatInfoViewData(&card, param);
    stat->Refresh(&param);
  }
  if (CardLargeView* view = popup->NewCard()) {
    CardLargeView::Params param;
    CardViewData::GetLargeCardViewData(&card, nullptr, param);
    view->Refresh(&param);
  }
}

}  // namespace

bool IntensifyAssist::IsOpened() { return S().opened; }

// Null from Open until the first Try. The reference is to the shared slot, so its content changes
// with later runs.
const CardPtr& IntensifyAssist::PrevCardItem() { return S().prevCardItem; }

// Reports None to the waiting callback. A request already sent is not recalled; its answer no
// longer matches the run and is dropped.
void IntensifyAssist::Close() {
  if (S().opened) Finish(RESULT::None);
}

void IntensifyAssist::Open(Request request, CompleteCallback callback) {
  // A run still open is ended first, so its callback hears None before the new request replaces
  // the old one.
  Close();
  IntensifyAssistState& s = S();
  s.opened = true;
  s.callback = std::move(callback);
  s.param = std::move(request);
  s.prevCardItem.reset();
  const int64_t run = ++s.run;
  // The shortage is found before anything is sent.
  if (UserControl::RhythmPoint() < s.param.price) {
    LoadingIndicator::Complete();
    // Having exactly the price is enough: 100 points pass for a price of 100, 99 do not. The run
    // counts as opened until this popup is dismissed.
    ViewControl::OpenRhythmPointShortagePopup([run] {
      if (S().run == run) Finish(RESULT::NotEnough);
    });
    return;
  }
  const std::vector<CardPtr> materials = PresentMaterials();
  if (!s.param.target || materials.empty()) {
    LoadingIndicator::Complete();
    return Finish(RESULT::None);
  }
  InventoryControl::PathList paths;
  s.param.target->ExtractLargeImagePath(paths);
  for (const CardPtr& m : materials) m->ExtractSmallImagePath(paths);
  // Close or another Open may come during the download; the run check then keeps the popup from
  // opening for the old request.
  MusicDownload::PreloadTextureList(std::move(paths), [run] {
    if (S().run == run) OpenPopup(run);
  });
}

// Each call moves the shown card one level closer to the target. From level 3 with a target at 6,
// the calls show 4, then 5, then the server's card itself, because 5 + 1 is no longer below 6.
void IntensifyAssist::OnResultSucceed(CardIntensifyPopup* popup, bool isRCard) {
  IntensifyAssistState& s = S();
  const CardPtr target = s.param.target;
  if (!popup || !target) return;
  if (!s.prevCardItem) s.prevCardItem = std::make_shared<InventoryControl::CardItem>(target->Raw);
  InventoryControl::CardItem& shown = *s.prevCardItem;
  // Read before the shown card is overwritten in place, so the rise covers this step alone and not
  // the whole gain.
  const int32_t s0 = shown.Score(), e0 = shown.Energy();
  bool stepped = false;
  if (shown.Level() + 1 < target->Level()) {
    gn::Card raised = shown.Raw;
    raised.level = static_cast<int16_t>(raised.level + 1);
    InventoryControl::CardItem next(raised);
    // A missing stat-range row shows the server's card at once.
    if (const auto row = next.FindBalanceData()) {
      // The server gives no values for levels in between, so the midpoint of the raised level's
      // range stands in, rounded down by integer division: 100 to 105 gives 102.
      raised.score = static_cast<int16_t>((row->minScore + row->maxScore) / 2);
      raised.energy = static_cast<int16_t>((row->minEnergy + row->maxEnergy) / 2);
      shown.SetAccount(raised);
      stepped = true;
    }
  }
  if (!stepped) shown.SetAccount(target->Raw);
  const int32_t riseScore = shown.Score() - s0, riseEnergy = shown.Energy() - e0;

  CardStatInfoView* stat = popup->Stat();
  if (stat) {
    CardStatInfoView::Params& param = stat->GetParam();
    CardViewData::GetCardStatInfoViewData(&shown, param);
    if (isRCard) {
      const int32_t range = InventoryControl::MaxRCardTierRange();
      // The fill is the position within the current tier as a share of the widest tier range; a
      // range of 0 gives an empty bar instead of a division by zero.
      const auto bar = [range](float score) {
        return range > 0 ? InventoryControl::ModRCardTierValue(InventoryControl::ScoreRCard(score)) /
                               static_cast<float>(range)
                         : 0.0f;
      };
      // The start is worked back from the new score: 130 after a rise of 30 runs from 100 to 130,
      // and progress 0.5 gives 115.
      const float to = static_cast<float>(shown.Score()), from = to - static_cast<float>(riseScore);
      CardStatInfoView::ParamsAnimGauge anim;
      anim.deltaScore = riseScore;
      anim.barValuePrev = bar(from);
      anim.scoreColorPrev = InventoryControl::ScoreRCardTier(static_cast<int32_t>(from));
      anim.timeDelay = 1.0f;
      anim.timeLength = 1.0f;
      anim.ScoreFunc = [from, to](float progress) { return from + (to - from) * progress; };
      anim.barValueFunc = bar;
      // The colour function is called during the animation, so it looks the popup up again each
      // time and skips the update if it is gone.
      engine::Ref<CardIntensifyPopup> held(popup);
      anim.scoreColorFunc = [held](float score) {
        if (CardIntensifyPopup* pop = held.get()) pop->SetScoreTier(InventoryControl::ScoreRCardTier(static_cast<int32_t>(score)));
      };
      popup->SetScoreTier(anim.scoreColorPrev);
      stat->RefreshAnimGauge(&param, anim);
    } else {
      stat->Refresh(&param);
    }
    stat->RefreshRise(&param, riseScore, riseEnergy);
  }
  if (CardLargeView* view = popup->NewCard()) {
    CardLargeView::Params param;
    CardViewData::GetLargeCardViewData(&shown, nullptr, param);
    view->Refresh(&param);
  }
}

void IntensifyAssist::OnResultFailed(CardIntensifyPopup* popup) {
  IntensifyAssistState& s = S();
  const CardPtr target = s.param.target;
  if (!popup || !target) return;
  // While the shown card is still below the target's level, a failure keeps it where it is,
  // without the effect, so that levels still to be shown are not revealed early.
  if (s.prevCardItem && s.prevCardItem->Level() < target->Level()) {
    ShowCard(popup, *s.prevCardItem);
    if (CardLargeView* view = popup->NewCard()) view->SetEffectVisible(false);
    return;
  }
  ShowCard(popup, *target);
}

}  // namespace gn
