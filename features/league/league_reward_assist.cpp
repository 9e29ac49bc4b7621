/*
 * Runs a finished week as a chain of asynchronous steps, where a popup's close, a picture load or
 * a server answer starts the next one. Open claims the reward, then control passes through
 * ShowRanking, AfterRanking, ShowResult, GiveReward and Reload to Finish, with OfferJumpUp,
 * Confirm, UseTicket and BuyTickets as a side branch that joins again at ShowResult. The steps
 * share one static Flow and carry its generation number along with the shared reward answer. A
 * step whose generation is no longer current stops without calling back, since Close has already
 * answered that caller.
 */
#include "features/league/league_reward_assist.h"

#include <memory>
#include <utility>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/command/platform.h"
#include "client/response_code.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "features/account/player/user_control.h"
#include "features/card_book/card_book_control.h"
#include "features/league/league_control.h"
#include "features/league/league_result_popups.h"
#include "features/league/league_weekly_info_control.h"
#include "features/league/league_ranking_row.h"
#include "features/league/ranking_view_data.h"
#include "features/reward/provide_control.h"
#include "features/store/catalogue/special_store_control.h"
#include "features/store/store_assist.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {

constexpr int32_t kRewardPeriodOver = -11002;  // REWARD_PREDIROD_OVER
constexpr int32_t kHaveReward = -11003;        // HAVE_REWARD
constexpr int32_t kNotRewardTiming = -11001;   // NOT_REWARD_TIMING
constexpr int32_t kStoreSpecial = 1;

using Reward = LeagueControl::Reward;
using RewardPtr = std::shared_ptr<const Reward>;

// One run of the flow; a newer run makes every answer of an older one stale.
struct Flow {
  // Grows in both Open and Close and never goes back, so a number held by a pending callback
  // cannot become current again.
  int64_t generation = 0;
  // Set only while a flow runs; Live and IsOpened both read null as ended.
  std::function<void(bool)> callback;
};
Flow& F() {
  static Flow flow;
  return flow;
}

// The number alone is not enough: Finish leaves it as it is and only clears the callback, so the
// null test stops late answers of a run that has ended.
bool Live(int64_t generation) { return F().generation == generation && F().callback != nullptr; }

void Finish(int64_t generation, bool result) {
  if (!Live(generation)) return;
  // The callback is taken out before it runs, so IsOpened is already false inside it and the
  // caller may open a new flow from there.
  std::exchange(F().callback, nullptr)(result);
}

std::string Text(int32_t code) { return LocaleControl::GetString(code); }

// The result borrows raw pointers from the list, so the list has to outlive their use; null
// entries are left out.
std::vector<const WWWFile::DownloadPath*> PathsOf(const Person::PathList& list) {
  std::vector<const WWWFile::DownloadPath*> out;
  for (const auto& p : list)
    if (p) out.push_back(p.get());
  return out;
}

// Loads the pictures under the loading indicator, then goes on.
void Preload(std::shared_ptr<Person::PathList> paths, std::function<void()> next) {
  LoadingIndicator::Active();
  // Capturing paths keeps the list, and with it the borrowed pointers, alive until the load calls
  // back.
  MusicDownload::PreloadTexture(PathsOf(*paths), [paths, next = std::move(next)] {
    LoadingIndicator::Complete();
    // No generation test here: the steps passed in as next test Live themselves.
    next();
  });
}

struct ClassInfo {
  int32_t index = 0;
  bool light = false;
  std::string name;
};
// The defaults (0, no light, no name) when the class table lacks the class.
ClassInfo ClassOf(LeagueWeeklyClass c) {
  ClassInfo info;
  if (const auto* row = LeagueWeeklyInfoControl::Find(static_cast<int16_t>(c))) {
    info.index = static_cast<int32_t>(c);
    // Class 11 still gives false; 12 is the first with the light.
    info.light = static_cast<int32_t>(c) > 11;
    info.name = row->ClassName();
  }
  return info;
}

// The result is settled before the load and passed on unchanged, so a failed load is logged but
// does not turn true into false.
void Reload(int64_t generation, bool result) {
  if (!Live(generation)) return;
  LoadingIndicator::Active();
  LeagueControl::GetRank([generation, result](int32_t code) {
    // The indicator comes down before any Live test, here and in the other answers, so a stale
    // answer still ends the wait it began.
    LoadingIndicator::Complete();
    if (code != ResponseCode::OK)
      Ext::DebugX::LogWarning("LeagueRewardAssist: the new week did not load (" + std::to_string(code) + ")");
    Finish(generation, result);
  });
}

void GiveReward(int64_t generation, RewardPtr reward) {
  if (!Live(generation)) return;
  // A reference into the shared answer; the callback below holds reward, so the list stays valid
  // while the registration is pending.
  const auto& grants = reward->ProvideList;
  LoadingIndicator::Active();
  CardBookControl::RegistWithProvideList(
      grants,
      [generation, reward](int32_t) {
        LoadingIndicator::Complete();
        if (!Live(generation)) return;
        // Emptied first, so that grants added earlier do not mix with this week's.
        ProvideControl::Clear();
        ProvideControl::AddRewards(std::vector<std::any>(reward->ProvideList.begin(), reward->ProvideList.end()), "",
                                   -1);
        ProvideControl::Param param;
        param.icon = Text(121201001);
        param.title = Text(121202001);
        param.message = Text(15);
        param.btnOkText = Text(121204001);
        // The one place that passes true on: every other end of the flow answers false.
        ProvideControl::Open(param, [generation](bool) { Reload(generation, true); }, "");
      },
      "", false);
}

// isJumpUp picks the class to show. For a week in class 0 with update class 1 and jumped class 2,
// true shows 2 and false shows 1. All ways through the jump-up branch meet here on their way to
// the reward.
void ShowResult(int64_t generation, RewardPtr reward, bool isJumpUp) {
  if (!Live(generation)) return;
  auto paths = std::make_shared<Person::PathList>();
  const auto& mine = reward->MyRanking;
  // Without an own row, or with a negative profile code, Preload simply runs with an empty list.
  if (mine && mine->ProfileCode() >= 0) {
    const std::string url = ViewControl::ToProfilePath(mine->ProfileCode());
    if (!url.empty()) paths->push_back(std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, url));
  }
  Preload(paths, [generation, reward, isJumpUp] {
    if (!Live(generation)) return;
    const LeagueWeeklyClass target = isJumpUp ? reward->JumpedClass() : reward->UpdateClass();
    // An unchanged class has nothing to announce, so the flow goes straight to the reward.
    if (target == reward->LeagueClass()) return GiveReward(generation, reward);
    auto p = std::make_shared<LeagueResultPopup::Params>();
    p->icon = Text(100301001);
    p->title = Text(30112001);
    p->btnOkText = Text(100304001);
    if (const auto& mine = reward->MyRanking) {
      p->profilePath = ViewControl::ToProfilePath(mine->ProfileCode());
      p->nickname = mine->Name();
      p->specialUserCode = mine->SpecialUserCode();
      // Rank counts from 0 and the popup from 1, so Rank 0 is shown as 1.
      p->rank = mine->Rank + 1;
    }
    const ClassInfo from = ClassOf(reward->LeagueClass()), to = ClassOf(target);
    p->leagueTrophyIndex = from.index;
    p->useLeagueTrophyLight = from.light;
    p->leagueClassName = from.name;
    // Classes rise with their number: 0 to 1 is a promotion, 3 to 2 is not. Equal classes have
    // already left above.
    p->isPromote = static_cast<int32_t>(reward->LeagueClass()) < static_cast<int32_t>(target);
    p->updateTrophyIndex = to.index;
    p->useUpdateTrophyLight = to.light;
    p->updateClassName = to.name;
    ViewControl::OpenPopup(LeagueResultPopup::kResource, p,
                           [generation, reward](Popup*, Popup::Result&) { GiveReward(generation, reward); });
  });
}

// Declared ahead because Confirm and BuyTickets call each other.
void Confirm(int64_t generation, RewardPtr reward);

void UseTicket(int64_t generation, RewardPtr reward) {
  LoadingIndicator::Active();
  LeagueWeekly::jumpUp([generation, reward](const Client::Handle& h) {
    LoadingIndicator::Complete();
    if (!Live(generation)) return;
    // A null handle counts as a failure and is logged with code 0.
    const bool ok = h && h->isSucceed();
    if (ok) {
      // The local count drops only after the server accepted, so a refused jump-up takes no ticket
      // off it.
      UserControl::AddJumpUpTicketCount(-1);
    } else {
      // The week's reward was granted with the claim: it still reaches the
      // device, without the jump.
      Ext::DebugX::LogWarning("LeagueRewardAssist: the jump-up failed (" + std::to_string(h ? h->code() : 0) + ")");
    }
    ShowResult(generation, reward, ok);
  });
}

// Reached from Confirm when no ticket is left. Refusing the notice gives up the jump-up but keeps
// the normal result and reward.
void BuyTickets(int64_t generation, RewardPtr reward) {
  ViewControl::OpenLocalePopup(LeagueRewardAssist::kPopupNoTicket, [generation, reward](bool isOk) {
    if (!Live(generation)) return;
    if (!isOk) return ShowResult(generation, reward, false);
    SpecialStoreControl::UpdateDisplayList(PaymentCategory::JUMPUP_TICKET, false, -1);
    StoreAssist::Open(
        kStoreSpecial,
        [generation, reward] {
          // Runs before Confirm tests Live, so the list goes to MAX even if the flow was dropped
          // while the store was open.
          SpecialStoreControl::UpdateDisplayList(PaymentCategory::MAX, false, -1);
          // Confirm reads the ticket count afresh; if there is still none, its OK leads back to
          // BuyTickets.
          Confirm(generation, reward);
        },
        {}, PaymentCategory::JUMPUP_TICKET);
  });
}

void Confirm(int64_t generation, RewardPtr reward) {
  if (!Live(generation)) return;
  const auto* record = LocalePopupControl::Find(LeagueRewardAssist::kPopupJumpUpUse);
  auto p = std::make_shared<LeagueJumpUpUsePopup::Params>();
  if (record) {
    p->icon = record->Icon();
    p->title = record->Title();
    p->message = record->GetMessage(0);
    p->btnCancelText = record->GetButton(0);
    p->btnOkText = record->GetButton(1);
    p->ticketText = record->GetMessage(1);
  }
  p->useBtnX = false;
  p->ticketCount = static_cast<int32_t>(UserControl::FindJumpUpTicketCount());
  const ClassInfo jumped = ClassOf(reward->JumpedClass());
  p->jumpUpClassIndex = jumped.index;
  p->jumpUpUseLight = jumped.light;
  p->jumpUpClassName = jumped.name;
  ViewControl::OpenPopup(LeagueJumpUpUsePopup::kResource, p, [generation, reward](Popup*, Popup::Result& r) {
    if (!Live(generation)) return;
    if (!r.isOk) return ShowResult(generation, reward, false);
    // Read again instead of using p->ticketCount, because the count may have changed while the
    // popup was open.
    if (UserControl::FindJumpUpTicketCount() <= 0) return BuyTickets(generation, reward);
    UseTicket(generation, reward);
  });
}

// OK spends nothing yet, it only leads to Confirm; any other answer goes on with the normal class
// change.
void OfferJumpUp(int64_t generation, RewardPtr reward) {
  const auto* record = LocalePopupControl::Find(LeagueRewardAssist::kPopupJumpUp);
  auto p = std::make_shared<LeagueJumpUpPopup::Params>();
  if (record) {
    p->icon = record->Icon();
    p->title = record->Title();
    p->message = record->GetMessage(0);
    p->btnOkText = record->GetButton(0);
  }
  p->useBtnX = true;
  p->ticketCount = static_cast<int32_t>(UserControl::FindJumpUpTicketCount());
  const ClassInfo last = ClassOf(reward->LeagueClass()), jumped = ClassOf(reward->JumpedClass());
  p->lastClassIndex = last.index;
  p->lastClassName = last.name;
  p->jumpUpClassIndex = jumped.index;
  p->jumpUpUseLight = jumped.light;
  p->jumpUpClassName = jumped.name;
  ViewControl::OpenPopup(LeagueJumpUpPopup::kResource, p, [generation, reward](Popup*, Popup::Result& r) {
    if (!Live(generation)) return;
    if (r.isOk) return Confirm(generation, reward);
    ShowResult(generation, reward, false);
  });
}

void AfterRanking(int64_t generation, RewardPtr reward) {
  if (!Live(generation)) return;
  const auto jumped = static_cast<int32_t>(reward->JumpedClass());
  // Offered only when the jump beats the normal change: update 1 with jumped 2 is offered, 1 with
  // 1 is not. Update 1 with jumped 99 passes this test but fails the next, and goes on without an
  // offer.
  if (static_cast<int32_t>(reward->UpdateClass()) < jumped) {
    // A jump-up only to a class that exists: a ticket is never spent on a
    // class the league does not have.
    if (jumped <= static_cast<int32_t>(LeagueWeeklyClass::CLASS_M3)) return OfferJumpUp(generation, reward);
    Ext::DebugX::LogWarning("LeagueRewardAssist: no jump-up to class " + std::to_string(jumped) +
                            ", which the league does not have");
  }
  ShowResult(generation, reward, false);
}

// The popup has two sources: the rows come from the reward answer, while the trophy, class name,
// own rank and zones come from the week held by LeagueControl. It therefore has to be filled
// before Reload asks for the new week.
void ShowRanking(int64_t generation, RewardPtr reward) {
  auto paths = std::make_shared<Person::PathList>();
  for (const auto& slot : reward->RankingList)
    if (slot) slot->ExtractPath(*paths);
  Preload(paths, [generation, reward] {
    if (!Live(generation)) return;
    auto p = std::make_shared<LeagueRankingPopup::Params>();
    p->icon = Text(37101001);
    p->title = Text(37102001);
    p->btnOkText = Text(37104001);
    p->useBtnX = true;
    p->trophyIndex = static_cast<int32_t>(LeagueControl::LeagueClass());
    p->className = LeagueControl::ClassName();
    const auto mine = LeagueControl::MyRanking();
    // -1 stands for no own row in the loaded week.
    p->myRank = mine ? mine->Rank : -1;
    p->promote = LeagueControl::Promote();
    p->degrade = LeagueControl::Degrade();
    const int32_t count = static_cast<int32_t>(reward->RankingList.size());
    for (int32_t i = 0; i < count; ++i) {
      const auto& slot = reward->RankingList[static_cast<size_t>(i)];
      if (!slot) {
        // An empty slot still takes a place, so positions in itemParams match the slot numbers
        // given to RowKind.
        p->itemParams.emplace_back();
        continue;
      }
      RankingItemParams row;
      RankingViewData::GetRankingItemViewData(
          slot.get(), static_cast<int32_t>(LeagueRankingRow::PLACE::RANKING_RESULT), LeagueControl::LeagueClass(),
          LeagueRewardAssist::RowKind(i, slot->IsMe(), p->promote, p->degrade, count), row, false, false, false);
      p->itemParams.emplace_back(std::move(row));
    }
    ViewControl::OpenPopup(LeagueRankingPopup::kResource, p,
                           [generation, reward](Popup*, Popup::Result&) { AfterRanking(generation, reward); });
  });
}

// The popup's result is ignored, so next runs however the notice was closed.
void Notice(int32_t icon, int32_t title, int32_t message, int32_t ok, std::function<void()> next) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(icon);
  p->title = Text(title);
  p->message = Text(message);
  p->btnOkText = Text(ok);
  ViewControl::OpenPopup(ViewControl::kNotice1Btn, p, [next](Popup*, Popup::Result&) { next(); });
}

}  // namespace

RankingItemParams::TYPE LeagueRewardAssist::RowKind(int32_t i, bool isMe, int32_t promote, int32_t degrade,
                                                    int32_t count) {
  using T = RankingItemParams::TYPE;
  // The first match wins: the own row keeps its kind inside either zone, and where the zones
  // overlap promotion comes first. With 4 slots and 3 in each zone, slots 0 to 2 are Promote and
  // only slot 3 is Degrade.
  if (isMe) return T::My;
  if (i < promote) return T::Promote;
  if (i >= count - degrade) return T::Degrade;
  return T::None;
}

void LeagueRewardAssist::Open(std::function<void(bool)> callback) {
  Close();
  const int64_t generation = ++F().generation;
  // Live reads a null callback as an ended flow, so a caller without one gets an empty function
  // instead.
  F().callback = callback ? std::move(callback) : [](bool) {};
  // A week never loaded has no end to be past.
  if (!LeagueControl::IsReward(TimeControl::CurrentTime()) || LeagueControl::EndTimeMs() <= 0)
    return Finish(generation, false);
  LoadingIndicator::Active();
  LeagueControl::GetWeeklyReward([generation](int32_t code, RewardPtr reward) {
    LoadingIndicator::Complete();
    if (!Live(generation)) return;
    switch (code) {
      case ResponseCode::OK:
        // A success without a reward object falls through to the log line below and ends with
        // false.
        if (reward) return ShowRanking(generation, reward);
        break;
      case kRewardPeriodOver:
        return Reload(generation, false);
      case kHaveReward:
        return Notice(121231001, 121232001, 121233001, 121234001, [generation] { Reload(generation, false); });
      case kNotRewardTiming:
        return Notice(121211001, 121212001, 121213001, 121214001, [generation] { Reload(generation, false); });
      default:
        break;
    }
    Ext::DebugX::LogWarning("LeagueRewardAssist: the week's result answered " + std::to_string(code));
    Finish(generation, false);
  });
}

void LeagueRewardAssist::Close() {
  // Raised before the caller is told, so answers still under way are already stale when it hears
  // false.
  ++F().generation;
  if (auto cb = std::exchange(F().callback, nullptr)) cb(false);
}

bool LeagueRewardAssist::IsOpened() { return F().callback != nullptr; }

}  // namespace gn
