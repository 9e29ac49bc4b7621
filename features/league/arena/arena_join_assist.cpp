/*
 * Runs one arena entry at a time, its state held in the single Flow behind F(). On the popup route
 * OnJoin checks the entry code and both fees, then asks the server, and OnEntered charges the fees
 * on success. A flow ends in Complete, which hands the callback its result: okBtn is true on the
 * popup route, false from Open and Close. The popup's result and the server's answer are matched
 * against the generation they started under, so those of an ended flow are ignored. Trips to the
 * store skip Complete, so the same flow goes on when the popup returns.
 */
#include "features/league/arena/arena_join_assist.h"

#include <string>
#include <utility>

#include "app/shell/system_control.h"
#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "client/model/payment_category.h"
#include "client/response_code.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "features/account/player/user_control.h"
#include "features/league/arena/arena_control.h"
#include "features/league/arena/arena_tables.h"
#include "features/league/league_control.h"
#include "features/store/catalogue/payment_category_control.h"
#include "foundation/debug_x.h"
#include "foundation/string_extension.h"
#include "services/uri/uri_execute_control.h"

namespace gn {
namespace {

using Cash = PaymentCategoryControl::PaymentCash;

// The generation changes when a flow ends, not when one starts: the first flow runs as 0, Complete
// makes it 1, and a popup opened under 0 no longer matches.
struct Flow {
  bool opened = false;
  int64_t generation = 0;
  ArenaJoinAssist::CompleteEnter callback;
};
Flow& F() {
  static Flow flow;
  return flow;
}

// Calls the stored callback once, then drops the flow.
void Complete(bool okBtn, int32_t enter, std::optional<ArenaWeeklyClass> arena) {
  // The state is reset before the callback runs, because the callback may itself start the next
  // flow. Resetting afterwards would wipe out the flow it had just opened.
  auto cb = std::exchange(F().callback, nullptr);
  F().opened = false;
  ++F().generation;
  if (cb) cb(okBtn, enter, arena);
}

// Starts a flow: an earlier one still open learns of its end first.
void Start(ArenaJoinAssist::CompleteEnter callback) {
  ArenaJoinAssist::Close();
  F().opened = true;
  F().callback = std::move(callback);
}

// Pass lets the entry go on. Linked means the store notice has taken over and the flow stays open.
// Short makes OnJoin end the flow without a notice.
enum class FeeCheck { Pass, Linked, Short };

// The store page for a currency the player is short of; none for the
// currencies without one.
const char* StoreLink(Cash::TYPE type) {
  switch (type) {
    case Cash::TYPE::Diamond: return "gn://store?type=DiamondStoreData";
    case Cash::TYPE::RhythmPoint: return "gn://store?type=rhythmpointstoredata";
    case Cash::TYPE::Headphone: return "gn://store?type=headphonestoredata";
    default: return nullptr;
  }
}

// The entry popup again, once the store link has answered.
void OpenLinkThenPopup(const std::string& link) {
  UriExecuteControl::OpenUri(link, false, [](UriExecuteControl::URI_RESULT) { ArenaJoinAssist::OpenArenaJoinPopup(); });
}

FeeCheck CheckFee(int16_t pay, int32_t value, Popup* pop) {
  // This comes before the zero fee test, so without a last weekly class even a fee of 0 is Short.
  if (!ArenaControl::LastLeagueWeeklyClass()) return FeeCheck::Short;
  if (value == 0) return FeeCheck::Pass;
  const Cash::TYPE type = Cash::GetPaymentCashType(static_cast<PaymentCategory>(pay));
  // Stays false for NONE, which has no store page either, so an unknown currency is logged and
  // ends as Short. ArenaCoin and Mic pass without a balance being read.
  bool enough = false;
  switch (type) {
    case Cash::TYPE::Diamond: enough = UserControl::Diamond() >= value; break;
    case Cash::TYPE::RhythmPoint: enough = UserControl::RhythmPoint() >= value; break;
    case Cash::TYPE::Headphone: enough = UserControl::Headphone() >= value; break;
    case Cash::TYPE::VintreCoin: enough = UserControl::VintreCoin() >= value; break;
    case Cash::TYPE::ArenaCoin:
    case Cash::TYPE::Mic: enough = true; break;
    case Cash::TYPE::NONE:
      Ext::DebugX::LogWarning("arena fee of an unknown currency: " + std::to_string(pay));
      break;
  }
  if (enough) return FeeCheck::Pass;
  const char* link = StoreLink(type);
  if (!link) return FeeCheck::Short;
  // The entry popup makes way for the notice; PaymentCheck may be called with no popup at all.
  if (pop) pop->Hide();
  std::string message;
  if (const auto* text = LocalePopupControl::Find(ArenaJoinAssist::kShortPopup)) message = text->GetMessage(0);
  Ext::String::StringExtension::ReplaceAll(message, "{0}", ArenaControl::GetArenaName(LeagueControl::LeagueClass()));
  const std::string target(link);
  // Both answers lead back to the entry popup, OK by way of the store link and a refusal directly.
  // Neither completes the flow.
  ViewControl::OpenLocalePopup(ArenaJoinAssist::kShortPopup, message, [target](bool ok) {
    if (ok)
      OpenLinkThenPopup(target);
    else
      ArenaJoinAssist::OpenArenaJoinPopup();
  });
  return FeeCheck::Linked;
}

// What the entry call answered.
void OnEntered(int64_t generation, bool ok, int32_t code, std::optional<ArenaWeeklyClass> arenaClass, int16_t pay1,
               int32_t value1, int16_t pay2, int32_t value2) {
  // Done before the generation test: an answer that is about to be dropped must still end the
  // indicator that OnJoin started.
  LoadingIndicator::Complete();
  if (F().generation != generation) return;
  if (ok) {
    ArenaJoinAssist::PaymentDecrease(pay1, value1);
    ArenaJoinAssist::PaymentDecrease(pay2, value2);
    return Complete(true, ResponseCode::OK, arenaClass);
  }
  switch (code) {
    // The lobby answers these two quietly.
    case ResponseCode::ARENA_CAN_NOT_ENTER_TIME:
    case ResponseCode::ARENA_ALREADY_ENTERED: return Complete(true, code, std::nullopt);
    case ResponseCode::ARENA_NOT_ENOUGH_LEAGUE_GRADE_TO_JOIN:
    case ResponseCode::ARENA_NOT_CALCULATED_WEEKLY_LEAGUE: return Complete(true, ResponseCode::EXCEPT, std::nullopt);
    // The client's own check has passed by now, so here the server's balance differs from it.
    // Returning without Complete keeps the generation, and the reopened popup still belongs to
    // this flow.
    case ResponseCode::NOT_ENOUGH_RHYTHM_POINT: return OpenLinkThenPopup("gn://store?type=RecommendStoreData");
    case ResponseCode::NOT_ENOUGH_DIAMOND: return OpenLinkThenPopup("gn://store?type=DiamondStoreData");
    default:
      ViewControl::OpenNetworkIrreducibleFailedPopup(code, "", [](Popup*, Popup::Result&) {
        // The flow ends quietly before the game restarts.
        Complete(true, ResponseCode::EXCEPT, std::nullopt);
        SystemControl::Reset();
      });
      return;
  }
}

// The entry popup's OK.
void OnJoin(Popup* pop, std::optional<ArenaWeeklyClass> arenaClass) {
  // Checked when OK is pressed, so time spent on the open popup counts: entry may have closed
  // since it appeared.
  const int32_t code = ArenaJoinAssist::CheckArenaJoinResponseCode();
  if (code != ResponseCode::OK) return Complete(true, code, std::nullopt);
  // The player's class now has no arena: refused as a class too low.
  if (!arenaClass) return Complete(true, ResponseCode::ARENA_NOT_ENOUGH_LEAGUE_GRADE_TO_JOIN, std::nullopt);
  const auto* arena = ArenaInfoControl::Find(static_cast<int16_t>(*arenaClass));
  if (!arena) {
    Ext::DebugX::LogWarning("no arena row of code " + std::to_string(static_cast<int32_t>(*arenaClass)));
    return Complete(true, ResponseCode::ARENA_IS_NOT_PROGRESS, std::nullopt);
  }
  // Copied out of the row because the answer comes after this function has returned; the charge
  // then uses the same amounts that were checked here.
  const int16_t pay1 = arena->Payment1(), pay2 = arena->Payment2();
  const int32_t value1 = arena->EntryFeeValue1(), value2 = arena->EntryFeeValue2();
  for (const auto& [pay, value] : {std::pair{pay1, value1}, std::pair{pay2, value2}}) {
    switch (CheckFee(pay, value, pop)) {
      case FeeCheck::Pass: continue;
      case FeeCheck::Linked: return;  // the notice brings the popup back
      case FeeCheck::Short: return Complete(true, ResponseCode::EXCEPT, std::nullopt);
    }
  }
  LoadingIndicator::Active();
  const int64_t generation = F().generation;
  ArenaControl::EnterArena([=](bool ok, int32_t answer) {
    OnEntered(generation, ok, answer, arenaClass, pay1, value1, pay2, value2);
  });
}

}  // namespace

void ArenaJoinAssist::Open(CompleteEnter callback) {
  Start(std::move(callback));
  // The callback has run by the time Open returns, and IsOpened is already false inside it.
  Complete(false, CheckArenaJoinResponseCode(), std::nullopt);
}

void ArenaJoinAssist::Close() {
  // When idle this returns without touching the generation, so Start can call it unconditionally.
  if (!F().opened && !F().callback) return;
  Complete(false, ResponseCode::EXCEPT, std::nullopt);
}

bool ArenaJoinAssist::IsOpened() { return F().opened; }

bool ArenaJoinAssist::EndEnterTime() {
  // Moved to the other side: the end may be the minimum date.
  return TimeControl::CurrentTime() + TimeSpan::FromMinutes(-CAN_NOT_ENTER_ARENA_TIME) <= ArenaControl::EndTime();
}

int32_t ArenaJoinAssist::CheckArenaJoinResponseCode() {
  if (!ArenaInfoControl::FindArenaDataOpen(LeagueWeeklyClass::CLASS_M3)) return ResponseCode::ARENA_IS_NOT_PROGRESS;
  if (!EndEnterTime()) return ResponseCode::ARENA_CAN_NOT_ENTER_TIME;
  if (!ArenaControl::LastLeagueWeeklyClass()) return ResponseCode::ARENA_NOT_ENOUGH_LEAGUE_GRADE_TO_JOIN;
  if (ArenaControl::IsAvailableJoinArena()) return ResponseCode::OK;
  // The entry is already refused here; the score only picks the reason. Against an average of
  // 900000, a score of 880000 gives ARENA_LOW_ENTRY_SCORE, while 900000 itself falls through to
  // the league grade code.
  const int64_t average = ArenaControl::GetArenaAverageScore(static_cast<int32_t>(LeagueControl::LeagueClass()));
  if (static_cast<int64_t>(ArenaControl::LastLeagueWeeklyTotalScore()) < average)
    return ResponseCode::ARENA_LOW_ENTRY_SCORE;
  return ResponseCode::ARENA_NOT_ENOUGH_LEAGUE_GRADE_TO_JOIN;
}

std::shared_ptr<ArenaJoinPopup::Params> ArenaJoinAssist::GetContantsData() {
  auto p = std::make_shared<ArenaJoinPopup::Params>();
  p->myClass = LeagueControl::LeagueClass();
  p->lastClass = ArenaControl::LastLeagueWeeklyClass().value_or(p->myClass);
  p->myRankNum = ArenaControl::LastLeagueWeeklyRanking();
  p->myScore = ArenaControl::LastLeagueWeeklyTotalScore();
  p->btnOkText = LocaleControl::GetString(40404106);
  p->btnCancelText = LocaleControl::GetString(40404105);
  return p;
}

void ArenaJoinAssist::OpenArenaJoinPopup() {
  // Fixed at opening: OnJoin looks up the fees for this class even if the player's class changes
  // while the popup is up.
  const auto arenaClass = ArenaControl::GetArenaLeagueClass(LeagueControl::LeagueClass());
  const int64_t generation = F().generation;
  ViewControl::OpenPopup(ArenaJoinPopup::kResource, GetContantsData(),
                         [generation, arenaClass](Popup* pop, Popup::Result& result) {
                           // Close does not take the popup down, so its result can arrive after
                           // the flow has ended and must not complete a newer one.
                           if (F().generation != generation) return;
                           if (!result.isOk) return Complete(true, ResponseCode::EXCEPT, std::nullopt);
                           OnJoin(pop, arenaClass);
                         });
}

void ArenaJoinAssist::OpenArenaJoinPopup(CompleteEnter callback) {
  Start(std::move(callback));
  OpenArenaJoinPopup();
}

bool ArenaJoinAssist::PaymentCheck(int16_t pay, int32_t value, Popup* pop) {
  return CheckFee(pay, value, pop) == FeeCheck::Pass;
}

void ArenaJoinAssist::PaymentDecrease(int16_t pay, int32_t value) {
  switch (Cash::GetPaymentCashType(static_cast<PaymentCategory>(pay))) {
    case Cash::TYPE::VintreCoin: UserControl::DecreaseVintreCoin(value); break;
    case Cash::TYPE::RhythmPoint: UserControl::DecreaseRhythmPoint(value); break;
    case Cash::TYPE::Diamond: UserControl::DecreaseDiamond(value); break;
    default:
      if (value > 0) Ext::DebugX::LogError(kWrongCurrency);
      break;
  }
}

}  // namespace gn
