/*
 * Runs the lobby screen from opening to closing. OnOpen binds the view, hides it and starts a
 * chain of steps; each step enters its state, calls a source in n_ and starts the next step from
 * the answer, until SetStateWaitDone shows the lobby. Steps with nothing to do pass straight on,
 * so the order of the lobby's popups and requests is the order in which these methods call each
 * other. OnUpdate then polls for new marks and due refreshes, and the button handlers open scenes
 * and windows. The view may be missing, so it is fetched and checked before use, and OnClose
 * detaches the handlers that hold this scene.
 */
#include "features/lobby/lobby_scene.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/fade.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "features/card/intensify_event_control.h"
#include "features/card_book/card_book_control.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "engine/log/logger.h"
#include "engine/ui/text.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/league_control.h"
#include "features/league/lobby_league_view.h"
#include "features/lobby/news/lobby_news_view.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "foundation/time_extension.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// The one answer code the scene takes as success. Other codes count as a failure, and the chain
// goes on after them too, without the part that needed the answer.
constexpr int32_t kCodeOk = 1000;
constexpr int32_t kAdLobby = 1;
constexpr int32_t kAdMessage = 2;
// SetStateHelp and SetRank choose between these two by the league shown at that moment, so the
// help follows the toggle.
constexpr int32_t kHelpLeague = 0;
constexpr int32_t kHelpNovaLeague = 8;
constexpr int32_t kStoreRecommend = 0;
constexpr int32_t kStoreDiamond = 2;
constexpr int32_t kMembershipPopup = 20;
constexpr float kAnnouncementWait = 0.5f;

// StateName indexes this list with the number of the state, so its order must follow the STATE
// enum. It is not the order of the chain: PopupStore stands before UpdateNotice here but runs
// after it.
constexpr std::array<std::string_view, 18> kStateNames = {
    "Ad",           "TakeHeadphone", "Tutorial",    "Message", "LeagueReward", "NovaReward",
    "Attendance",   "MembershipReward", "PopupStore", "UpdateNotice", "ComebackUser", "News",
    "CollectEvent", "EventMission",  "Help",        "LoadingData", "Wait",         "WaitDone"};

// The lobby's one "now": the server-synchronised clock.
DateTime Now() { return TimeControl::CurrentTime(); }

// Checks only the length and the characters: letters, digits, '-' and '.'. The cast matters
// because isalnum is undefined for a negative char, which bytes of non-ASCII text can be.
bool IsPlainHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  for (char c : host) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.')) return false;
  }
  return true;
}

}  // namespace

// A number outside the list gives "?" and not a read past its end; a negative one turns into a
// huge size_t and is caught by the same test.
std::string_view LobbyScene::StateName(STATE state) {
  const auto i = static_cast<size_t>(state);
  return i < kStateNames.size() ? kStateNames[i] : std::string_view("?");
}

LobbyScene::LobbyScene() : LobbyScene(LobbyNeighbours::Game()) {}
// Takes the sources from outside, so a test can hand in its own in place of
// LobbyNeighbours::Game().
LobbyScene::LobbyScene(LobbyNeighbours neighbours) : n_(std::move(neighbours)) {}

// True while the league toggle is still sliding; OnNewsItem drops taps during that time. Without a
// view or a league panel nothing can move, so the answer is false.
bool LobbyScene::IsLocked() const {
  LobbyView* view = sceneView_.get();
  LobbyLeagueView* league = view ? view->leagueView.get() : nullptr;
  return league != nullptr && league->IsToggleMoving();
}

// ---- helpers the chain and the tests share ----

std::string LobbyScene::UrlSchemeRewardKey(std::string_view link) {
  // An empty key stands for "no reward to claim": SetStateMessage then only asks for the message
  // list. Every early return below gives that same answer.
  if (link.find("e.tavrin") == std::string_view::npos) return {};
  // An absolute link: a scheme of letters, digits, '+', '-' or '.', then "://".
  const size_t colon = link.find("://");
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(link[0]))) return {};
  for (char c : link.substr(0, colon)) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return {};
  }
  std::string_view rest = link.substr(colon + 3);
  const size_t end = rest.find_first_of("/?#");
  std::string_view host = rest.substr(0, end);
  // The user part goes before the port, because it may hold a ':' of its own: cutting "u:p@host"
  // at the first ':' would leave "u".
  if (const size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
  if (const size_t port = host.find(':'); port != std::string_view::npos) host = host.substr(0, port);
  if (!IsPlainHostName(host)) return {};
  std::string key(host);
  // Host names do not depend on case, so links that differ only in the case of the host give the
  // same key.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// The rank counts from 0 and is shown from 1; a negative one means no rank and shows "-". Rank
// 1233 with rate 12.34 gives "1,234", followed by "(12.3%)" in smaller type.
std::string LobbyScene::NovaRankingText(int64_t rank, double rate) {
  if (rank < 0) return "-";
  return Format("{0}<size=19> ({1:F1}%)</size>", Ext::String::StringExtension::ToCommaSeparatedStringL(rank + 1, 3), rate);
}

// Compares calendar dates, not a span of 24 hours: 23:59 and 00:01 are two minutes apart but on
// different days. Both values must come from the same clock.
bool LobbyScene::SameServerDay(DateTime a, DateTime b) { return a.Date() == b.Date(); }

std::vector<int32_t> LobbyScene::PreloadWalk(int32_t first, int32_t last, int32_t cellCount) {
  // From the first row up to the last one, wrapping; the first is always
  // visited, so equal indices visit every cell once. At most cellCount steps,
  // and none without cells or with an index outside the list.
  std::vector<int32_t> visited;
  if (cellCount <= 0 || first < 0 || last < 0 || first >= cellCount || last >= cellCount) return visited;
  // The walk stops on reaching last without visiting it. With 5 cells, first 3 and last 1 it gives
  // 3, 4, 0; with 4 cells and both at 2 it gives 2, 3, 0, 1, since the test comes after the first
  // step.
  int32_t index = first;
  do {
    visited.push_back(index);
    index = (index + 1) % cellCount;
  } while (index != last && static_cast<int32_t>(visited.size()) < cellCount);
  return visited;
}

namespace {
// A static inside the function lives as long as the process, so the favourites go out once per run
// of the game and not on each opening of the lobby.
bool& FavoriteSent() {
  static bool sent = false;
  return sent;
}
}  // namespace

bool LobbyScene::IsFavoriteDataSended() { return FavoriteSent(); }

// ---- opening and closing ----

void LobbyScene::OnOpen() {
  *alive_ = true;
  Capabilities()["topView"] = "";
  BgmPlayer::PlaySingle(AssetControl::BGM_MAIN, true, 0.7f, true, true);
  // Each receiver added here has its counterpart in OnClose with the same key and the same method.
  // A new one needs both lines, or the broadcast would still hold this scene after it has closed.
  StringArrayTunnel::Add(BroadcastKey::kNewsUpdate, StringArrayTunnel::Receiver::Of<&LobbyScene::OnNewsUpdate>(this));
  StringArrayTunnel::Add(BroadcastKey::kAccountUserNickname,
                         StringArrayTunnel::Receiver::Of<&LobbyScene::OnUpdateRanking>(this));
  StringArrayTunnel::Add(BroadcastKey::kAccountUserProfile,
                         StringArrayTunnel::Receiver::Of<&LobbyScene::OnUpdateRanking>(this));
  StringArrayTunnel::Add(BroadcastKey::kAccountUserLeague,
                         StringArrayTunnel::Receiver::Of<&LobbyScene::OnUpdateLeague>(this));
  StringArrayTunnel::Add(BroadcastKey::kEventRefresh, StringArrayTunnel::Receiver::Of<&LobbyScene::OnEventRefresh>(this));
  // Must come before BindView, which returns at once when there is no view and would leave the
  // buttons without handlers.
  if (SceneViewComponent) sceneView_ = SceneViewComponent->GetComponent<LobbyView>();
  BindView();
  LobbyView* view = sceneView_.get();
  if (view && view->monthlyAchievementView) {
    LobbyMonthlyAchievementView::Params p;
    p.achievementMusicCount = n_.text(100102013);
    const std::string count = Ext::String::StringExtension::ToCommaSeparatedStringI(n_.achievementMusicCount(), 3);
    // Fills in the first "{0}" only, three characters long; a text without the placeholder is
    // shown as it is.
    if (const size_t at = p.achievementMusicCount.find("{0}"); at != std::string::npos)
      p.achievementMusicCount.replace(at, 3, count);
    view->monthlyAchievementView->RefreshMonthlyAchievement(p);
  }
  if (view) view->SetCardBookNewMark(n_.isCardBookNew());
  SetTexts();
  LoadingIndicator::Complete();
  Fade::Close();
  // The lobby stays out of sight while the chain runs its popups and requests; SetStateWaitDone
  // shows it.
  if (view) view->Hide();
  SetStateAdInfo();
  // Runs beside the chain, which does not wait for its answer.
  SetStateGMEvent();
  if (!FavoriteSent()) {
    // Set before the sending, so reopening the lobby does not send again, whatever came of the
    // first attempt.
    FavoriteSent() = true;
    n_.sendFavorites();
  }
  GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
  // The end of the tutorial is reported to the analytics service once.
  if (n_.isTutorialCompleted() && !NetworkControl::IsTapjoyTutorialFinish())
    NetworkControl::SetIsTapjoyTutorialFinish(true);
}

// Undoes OnOpen and BindView. The alive flag falls first, before closeAssists ends the open flows
// and before the handlers go.
void LobbyScene::OnClose() {
  *alive_ = false;
  if (LobbyView* view = sceneView_.get()) {
    // The handler captures this scene, and the league panel would otherwise keep it after the
    // close.
    if (view->leagueView) view->leagueView->onToggleChanged = nullptr;
  }
  if (n_.closeAssists) n_.closeAssists();
  if (LobbyView* view = sceneView_.get()) {
    // Goes through the events by number, from 0 up to and including the last one named here. An
    // event added to the enum after WeeklyRewardInfo needs this bound moved, or its handler stays
    // bound.
    for (int32_t e = 0; e <= static_cast<int32_t>(LobbyView::EVENT::WeeklyRewardInfo); ++e)
      view->RemoveEvent(static_cast<LobbyView::EVENT>(e));
    if (view->moreView)
      for (int32_t e = 0; e <= static_cast<int32_t>(LobbyMoreView::EVENT::CardBook); ++e)
        view->moreView->RemoveEvent(static_cast<LobbyMoreView::EVENT>(e));
    if (view->leagueView) view->leagueView->RemoveEvent(LobbyLeagueView::EVENT::Item);
    if (view->newsStrip) view->newsStrip->OnEvent = nullptr;
    if (view->eventButton) {
      view->eventButton->RemoveEvent(LobbyEventButton::EVENT::Refresh);
      view->eventButton->RemoveEvent(LobbyEventButton::EVENT::Reset);
    }
  }
  StringArrayTunnel::Remove(BroadcastKey::kNewsUpdate, StringArrayTunnel::Receiver::Of<&LobbyScene::OnNewsUpdate>(this));
  StringArrayTunnel::Remove(BroadcastKey::kAccountUserNickname,
                            StringArrayTunnel::Receiver::Of<&LobbyScene::OnUpdateRanking>(this));
  StringArrayTunnel::Remove(BroadcastKey::kAccountUserProfile,
                            StringArrayTunnel::Receiver::Of<&LobbyScene::OnUpdateRanking>(this));
  StringArrayTunnel::Remove(BroadcastKey::kAccountUserLeague,
                            StringArrayTunnel::Receiver::Of<&LobbyScene::OnUpdateLeague>(this));
  StringArrayTunnel::Remove(BroadcastKey::kEventRefresh,
                            StringArrayTunnel::Receiver::Of<&LobbyScene::OnEventRefresh>(this));
}

void LobbyScene::OnBack() { ViewControl::OpenExitPopup(); }

// The handlers capture this directly, without Guard, so they are valid only until the scene goes
// away; OnClose has to remove each kind of handler bound here.
void LobbyScene::BindView() {
  LobbyView* view = sceneView_.get();
  if (!view) return;
  using E = LobbyView::EVENT;
  view->BindEvent(E::Ready, [this] { OnReady(); });
  view->BindEvent(E::Inventory, [this] { OnInventory(); });
  view->BindEvent(E::Mission, [this] { OnMission(); });
  view->BindEvent(E::Store, [this] { OnStore(); });
  view->BindEvent(E::Message, [this] { OnMessage(); });
  view->BindEvent(E::MissionEvent, [this] { OnMissionEvent(); });
  view->BindEvent(E::Ad, [this] { OnClickedAd(); });
  view->BindEvent(E::NovaLeagueInfo, [this] { OnNovaLeagueInfo(); });
  view->BindEvent(E::NovaRewardInfo, [this] { OnNovaRewardInfo(); });
  view->BindEvent(E::WeeklyRewardInfo, [this] { OnWeeklyRewardInfo(); });
  if (view->moreView) {
    using M = LobbyMoreView::EVENT;
    view->moreView->BindEvent(M::More, [this] { PlaySelect(); });
    view->moreView->BindEvent(M::Help, [this] { OnHelp(); });
    view->moreView->BindEvent(M::Attendance, [this] { OnAttendance(); });
    view->moreView->BindEvent(M::UpdateNotice, [this] { OnUpdateNotice(); });
    view->moreView->BindEvent(M::CardBook, [this] { OnCardBook(); });
  }
  if (view->leagueView) {
    view->leagueView->BindEvent(LobbyLeagueView::EVENT::Item, [this](int32_t, View::Payload payload) {
      // The pointer form of any_cast gives null when the payload holds another type, and the
      // object pointer inside may be null too, so both are tested. The name of the object carries
      // the row index.
      if (auto* const* go = std::any_cast<engine::GameObject*>(&payload); go && *go) OnRankingItem((*go)->name());
    });
  }
  if (view->eventButton) {
    view->eventButton->BindEvent(LobbyEventButton::EVENT::Refresh, [this] { OnRefreshEventButton(); });
    view->eventButton->BindEvent(LobbyEventButton::EVENT::Reset, [this] { OnResetCollect(nullptr); });
  }
  if (view->newsStrip) {
    view->newsStrip->OnEvent = [this](LobbyNewsView::EVENT, engine::GameObject* cell) {
      // The kind of event is ignored: whatever the strip reports for a cell is handled as a tap on
      // the banner whose index is the cell's name.
      if (cell) OnNewsItem(cell->name());
    };
  }
}

void LobbyScene::SetTexts() {
  LobbyView* view = sceneView_.get();
  if (!view) return;
  if (view->readyText) view->readyText->SetText(n_.text(30103001));
  if (view->arenaLabel) view->arenaLabel->SetText(n_.text(LobbyView::kArenaLabelCode));
  for (const LobbyView::ButtonLabelInfo& info : view->buttonLabels) {
    // A label type without a text of its own has code 0, and its label keeps what it already
    // shows.
    const int32_t code = LobbyView::LabelCode(info.mType);
    if (code != 0 && info.label) info.label->SetText(n_.text(code));
  }
}

void LobbyScene::PlaySelect() { SoundFx::Play(AssetControl::SOUND_SELECT); }

// ---- the game-master event ----

void LobbyScene::ApplyGMEvents(const std::vector<std::pair<int32_t, int32_t>>& entries) {
  // Both values start at 1.0, so an answer without entries puts the normal rates back. Type 1 sets
  // the probability and type 2 the price rate; other types are ignored, and of two entries with
  // the same type the later one wins.
  double probability = 1.0;
  double priceRate = 1.0;
  for (const auto& [type, value] : entries) {
    if (type == 1) probability = value;
    if (type == 2) priceRate = value;
  }
  IntensifyEventControl::Open(probability, priceRate);
}

void LobbyScene::SetStateGMEvent() {
  n_.getGMEvent([](bool ok, const LobbyNeighbours::GMEntries& entries) {
    if (ok) ApplyGMEvents(entries);  // a failure changes nothing
  });
}

// ---- the chain ----

void LobbyScene::Enter(STATE state) {
  // Each step of the chain starts here, so the last state in the log is the step the lobby is
  // waiting in.
  SetState(state);
  engine::Logger::Log(engine::LogType::Log, "LobbyScene", StateName(state));
}

void LobbyScene::SetStateAdInfo() {
  Enter(STATE::Ad);
  n_.getAdminInfo(Guard([this](int32_t code) {
    // A failed answer skips only the refresh of the ad button and the mail mark; the next step
    // starts either way.
    if (code == kCodeOk) {
      RefreshAdButton();
      n_.isAdEnabled(kAdMessage);
      if (LobbyView* view = sceneView_.get()) {
        view->SetMessageNewMark(n_.isMailNew());
        view->Hide();
      }
    }
    SetStateTakeHeadphone();
  }));
}

void LobbyScene::SetStateTakeHeadphone() {
  Enter(STATE::TakeHeadphone);
  const bool isReward = n_.leagueIsReward();
  // Due on every return from a result, but on coming from the title only while no league reward is
  // waiting.
  const bool due = ViewControl::IsEscapeResult || (ViewControl::IsEscapeTitle && !isReward);
  if (due) {
    n_.takeHeadphone(Guard([this] { SetStateTutorial(); }));
  } else {
    SetStateTutorial();
  }
}

void LobbyScene::SetStateTutorial() {
  Enter(STATE::Tutorial);
  n_.tutorial(Guard([this](bool isReset) {
    // A reset tutorial is the one answer that ends the chain: the title opens, and no further step
    // may start behind it.
    if (isReset) {
      n_.openTitle();
      return;
    }
    SetStateMessage();
  }));
}

void LobbyScene::SetStateMessage() {
  Enter(STATE::Message);
  LoadingIndicator::Active();
  // The answer code is ignored, so the chain also goes on when the list could not be fetched.
  auto list = Guard([this](int32_t) {
    LoadingIndicator::Complete();
    SetStateLeagueReward();
  });
  const std::string key = UrlSchemeRewardKey(n_.launchLink ? n_.launchLink() : std::string());
  if (!key.empty()) {
    // The claim is queued before the list, so the list shows its mail.
    n_.takeUrlSchemeReward(key, [clear = n_.clearLaunchLink](int32_t) {
      // The callback holds its own copy of the clearing function and nothing of the scene, so it
      // works without Guard even if the lobby has closed meanwhile. It clears the link on any
      // answer code, so the same link is not claimed again.
      if (clear) clear();
    });
  }
  n_.getMessageList(true, list);
}

void LobbyScene::SetStateLeagueReward() {
  Enter(STATE::LeagueReward);
  // After a relogin the chain jumps to the loading step, past the rewards, the notices, the news
  // request and the event refresh.
  if (ViewControl::IsRelogin) {
    SetStateLoadingData();
    return;
  }
  n_.leagueReward(Guard([this](bool) { GetGlintNovaLeague(); }));
}

void LobbyScene::GetGlintNovaLeague() {
  // A rank that has not expired is used as it is, which saves the request.
  if (!n_.novaRankExpired()) {
    SetStateNovaLeagueReward();
    return;
  }
  LoadingIndicator::Active();
  n_.getNovaRank(Guard([this](int32_t code) {
    LoadingIndicator::Complete();
    // Another answer goes on as well: the chain never stops short.
    if (code == kCodeOk) {
      SetStateNovaLeagueReward();
    } else {
      // Without a fresh rank the nova reward is left out, and the chain joins its usual path one
      // step later.
      SetStateAttendance();
    }
  }));
}

void LobbyScene::SetStateNovaLeagueReward() {
  Enter(STATE::NovaReward);
  if (!n_.novaRewardWaiting()) {
    SetStateAttendance();
    return;
  }
  n_.novaReward(Guard([this](int32_t) {
    LoadingIndicator::Complete();
    SetStateAttendance();
  }));
}

void LobbyScene::SetStateAttendance() {
  Enter(STATE::Attendance);
  n_.attendance(Guard([this](bool isChanged) { SetStateMembershipReward(isChanged); }));
}

void LobbyScene::SetStateMembershipReward(bool isChanged) {
  Enter(STATE::MembershipReward);
  // A changed attendance means the membership is fetched anew before the reward is looked at;
  // otherwise the data at hand is used.
  if (isChanged) {
    n_.getMembership(Guard([this](int32_t code) {
      if (code == kCodeOk) {
        StringArrayTunnel::Notify(BroadcastKey::kAccountUserMembership, nullptr);
        if (ShowMembershipReward()) return;
      }
      SetStateUpdateNotice();
    }));
    return;
  }
  if (!ShowMembershipReward()) SetStateUpdateNotice();
}

// Returns true when it has opened a popup. The popup's callbacks then carry the chain on, so the
// caller must not start the next step itself, or the rest of the chain would run twice.
bool LobbyScene::ShowMembershipReward() {
  const DateTime now = Now();
  for (const std::string& product : n_.membershipProducts()) {
    const int64_t ticks = n_.lastMembershipTicks(product);
    // Skips a product already shown on this server day. Ticks of 0 or less, or beyond what a
    // DateTime can hold, count as never shown; the range is tested first, so no DateTime is built
    // from such a value.
    if (ticks > 0 && ticks <= DateTime::kMaxTicks && SameServerDay(DateTime(ticks), now)) continue;
    // Stored before the popup opens, so dismissing it counts as shown for today. Only the first
    // due product gets a popup; a second one has its turn the next time this step runs.
    n_.setLastMembershipTicks(product, now.Ticks());
    n_.openLocalePopup(kMembershipPopup, Guard([this](bool isOk) {
      if (!isOk) {
        SetStateUpdateNotice();
        return;
      }
      n_.openMailBox(Guard([this] {
        n_.setMailNew(false);
        if (LobbyView* view = sceneView_.get()) view->SetMessageNewMark(false);
        SetStateUpdateNotice();
      }));
    }));
    return true;
  }
  return false;
}

void LobbyScene::SetStateUpdateNotice() {
  Enter(STATE::UpdateNotice);
  n_.updateNotice(ViewControl::IsEscapeTitle, true, Guard([this](bool isOk) {
                    // Only a notice answered with ok counts as shown; the chain goes on either
                    // way.
                    if (isOk && n_.addUpdateNoticeShowCount) n_.addUpdateNoticeShowCount();
                    SetStatePopupStore();
                  }));
}

void LobbyScene::SetStatePopupStore() {
  Enter(STATE::PopupStore);
  n_.popupStore(Guard([this] { SetStateComebackAttendance(); }));
}

void LobbyScene::SetStateComebackAttendance() {
  Enter(STATE::ComebackUser);
  n_.comebackAttendance(Guard([this] { SetStateNews(); }));
}

void LobbyScene::SetStateNews() {
  Enter(STATE::News);
  n_.getNewsData(Guard([this](int32_t) { SetStateCollectEvent(); }));
}

void LobbyScene::SetStateCollectEvent() {
  Enter(STATE::CollectEvent);
  const int64_t last = n_.collectLastRequestTicks();
  // A last request made on the current server day is recent enough, and the step is skipped. A
  // value of 0 or less means there was none.
  if (last > 0 && SameServerDay(DateTime(last), Now())) {
    SetStateEventMission();
    return;
  }
  // The chain goes on whatever the refresh answers.
  LoadingIndicator::Active();
  // OnResetCollect reads this flag as well: a reset raised while this request runs returns at
  // once, without a request of its own and without calling its callback.
  collectInFlight_ = true;
  n_.getCollectEventInfo(Guard([this](int32_t code) {
    collectInFlight_ = false;
    LoadingIndicator::Complete();
    if (code == kCodeOk) OnRefreshEventButton();
    SetStateEventMission();
  }));
}

void LobbyScene::SetStateEventMission() {
  Enter(STATE::EventMission);
  // The refresh may send a request of its own; the chain does not wait for it.
  OnRefreshEventButton();
  SetStateHelp();
}

void LobbyScene::SetStateHelp() {
  Enter(STATE::Help);
  n_.help(GameControl::IsGlintnovaLeague() ? kHelpNovaLeague : kHelpLeague, Guard([this] {
            if (LobbyView* view = sceneView_.get()) view->SetHelpButton(n_.isEnableHelp());
            SetStateLoadingData();
          }));
}

void LobbyScene::SetStateLoadingData() {
  Enter(STATE::LoadingData);
  LobbyView* view = sceneView_.get();
  if (view && view->leagueView) {
    // The toggle gets its position before the handler is attached, so setting it up cannot run
    // ChangeMode, which would play the select sound and fill the list a second time.
    UpdateToggleButtons();
    view->leagueView->onToggleChanged = [this](bool on) {
      GameControl::SetLeagueViewMode(on ? GameControl::LEAGUE_TYPE::Weekly : GameControl::LEAGUE_TYPE::Glintnova);
      ChangeMode(on);
    };
  }
  // Fills the league list. It has to run before SetStateWait, which reads the visible range and
  // the cell count from it to choose the pictures to preload.
  SetRank(true);
  OnUpdateNews();
  SetStateWait();
}

void LobbyScene::SetStateWait() {
  Enter(STATE::Wait);
  LobbyNeighbours::Paths paths;
  LobbyView* view = sceneView_.get();
  if (view && view->leagueView && n_.weeklyRowPaths && n_.weeklyRowCount && n_.weeklyRowCount() > 0) {
    const LobbyLeagueView& league = *view->leagueView;
    // Only the pictures of the weekly rows from the list's start index to its end index are asked
    // for, not those of the whole ranking.
    for (int32_t index : PreloadWalk(league.StartIndex(), league.EndIndex(), league.CellCount()))
      for (auto& p : n_.weeklyRowPaths(index)) paths.push_back(std::move(p));
  }
  if (n_.lobbyNewsPaths)
    for (auto& p : n_.lobbyNewsPaths()) paths.push_back(std::move(p));
  LoadingIndicator::Active();
  n_.preloadTextures(std::move(paths), Guard([this] {
                       LoadingIndicator::Complete();
                       SetAnnouncement();
                     }));
}

void LobbyScene::SetAnnouncement() {
  // Only a link received during the announcement counts.
  if (n_.clearAnnounceLink) n_.clearAnnounceLink();
  // The top bar's layout stays hidden during the announcement and comes back once SetStateWaitDone
  // has run.
  if (TopViewControl* top = TopViewControl::Instance()) top->HideSceneLayout();
  LoadingIndicator::Active();
  n_.announcement(Guard([this](bool) {
    n_.wait(kAnnouncementWait, Guard([this] {
              LoadingIndicator::Complete();
              SetStateWaitDone();
              if (TopViewControl* top = TopViewControl::Instance()) top->ShowSceneLayout();
              // Read after the lobby is shown, so the link opens on top of a finished lobby. It is
              // cleared afterwards, so it is opened once.
              const std::string link = n_.announceLink ? n_.announceLink() : std::string();
              if (!link.empty()) {
                n_.openUri(link, false);
                if (n_.clearAnnounceLink) n_.clearAnnounceLink();
              }
            }));
  }));
}

void LobbyScene::SetStateWaitDone() {
  Enter(STATE::WaitDone);
  // The three flags tell how the player got here, and earlier steps read them, so they may be
  // cleared only at the end of the chain. Left set, they would steer the next visit to the lobby
  // as well.
  ViewControl::IsEscapeTitle = false;
  ViewControl::IsEscapeResult = false;
  ViewControl::IsRelogin = false;
  OnUpdateLeague(nullptr);
  if (LobbyView* view = sceneView_.get()) view->Show();
  n_.startServerNotice();
}

// ---- each frame ----

void LobbyScene::OnUpdate() {
  LobbyView* view = sceneView_.get();
  if (!view) return;
  // Marks are only switched on here. The mail and mission marks are set again when their windows
  // close, in OnMessage and OnMission.
  if (n_.isCardBookNew() && !view->CardBookNewMarkShown()) view->SetCardBookNewMark(true);
  if (n_.isMailNew() && !view->GetMessageMarkState()) view->SetMessageNewMark(true);
  if (n_.isMissionNew() && !view->GetMissionMarkState()) view->SetMissionNewMark(true);
  const DateTime now = Now();
  const int64_t endMs = LeagueControl::EndTimeMs();
  if (view->leagueView && endMs > 0) {
    // Both sides are in ticks. Once the end has passed, the difference is no longer positive and
    // the panel keeps the last time it was given.
    const int64_t left = TimeExtension::MsToDateTime(endMs).Ticks() - now.Ticks();
    if (left > 0) view->leagueView->UpdateRemainingTime(TimeSpan(left));
  }
  // The requests below run in the background and hold back while something loads or a popup is
  // open.
  const bool idle = !LoadingIndicator::IsActive() && !(PopupRoot::Instance() && PopupRoot::Instance()->IsPopup());
  if (!idle) return;
  // Once per daily end time that has passed, and not again after a failure
  // before that end time changes.
  if (n_.dailyMissionEndMs) {
    const int64_t end = n_.dailyMissionEndMs();
    if (end > 0 && TimeExtension::DateTimeToUnixTimeMs(now) >= end && missionRefetchedFor_ != end) {
      // Noted before the request goes out; this method runs each frame, and the next one would
      // otherwise send the request again.
      missionRefetchedFor_ = end;
      n_.getMissionList();
    }
  }
  if (n_.isEventMissionChanged && n_.isEventMissionChanged()) {
    n_.getEventMissionList(Guard([this] { OnRefreshEventButton(); }));
  }
}

// ---- the league panel ----

void LobbyScene::RefreshAdButton() {
  if (LobbyView* view = sceneView_.get()) view->RefreshAdButton(n_.isAdEnabled(kAdLobby));
}

void LobbyScene::SetRank(bool loading) {
  if (n_.openLobbyMovie) n_.openLobbyMovie();
  // This scene listens to the same key, so the notice also comes back to its own OnUpdateLeague,
  // which redraws the class badge and the header.
  StringArrayTunnel::Notify(BroadcastKey::kAccountUserLeague, nullptr);
  LobbyView* view = sceneView_.get();
  LobbyLeagueView* league = view ? view->leagueView.get() : nullptr;
  if (league) {
    league->ClearScroller();
    // One provider for both leagues, reading the mode when a row is drawn:
    // a cell keeps the provider it was made with across mode switches.
    LobbyLeagueCellView::OnGetParamDelegate rows = [this](LeagueRankingRow&, int32_t index) { return RowParams(index); };
    if (GameControl::IsGlintnovaLeague()) {
      const auto& rank = GlintnovaLeagueControl::Rank();
      // Only the nova league has this line of text; the weekly branch leaves it alone.
      if (league->novaRanking) league->novaRanking->SetText(NovaRankingText(rank.Rank, rank.Rate));
      league->SetData(n_.novaRowCount ? n_.novaRowCount() : 0, std::move(rows));
    } else {
      league->SetData(n_.weeklyRowCount ? n_.weeklyRowCount() : 0, std::move(rows));
    }
  }
  if (loading) {
    n_.help(GameControl::IsGlintnovaLeague() ? kHelpNovaLeague : kHelpLeague, Guard([this] {
              if (LobbyView* v = sceneView_.get()) v->Refresh();
            }));
  }
}

RankingItemParams LobbyScene::RowParams(int32_t index) const {
  // Chosen anew for each row drawn, so a row follows the mode at that moment. Without a source the
  // row carries nothing but its index as the rank.
  const auto& rows = GameControl::IsGlintnovaLeague() ? n_.novaRowParams : n_.weeklyRowParams;
  if (rows) return rows(index);
  RankingItemParams p;
  p.rank = index;
  return p;
}

void LobbyScene::ChangeMode(bool weekly) {
  // The mode has to change before SetRank, which picks the rows, the row count and the help by it.
  GameControl::SetLeagueMode(weekly ? GameControl::LEAGUE_TYPE::Weekly : GameControl::LEAGUE_TYPE::Glintnova);
  if (LobbyView* view = sceneView_.get()) {
    if (view->arenaButtonObj) view->arenaButtonObj->SetActive(weekly);
  }
  PlaySelect();
  SetRank(true);
}

void LobbyScene::UpdateToggleButtons() {
  LobbyView* view = sceneView_.get();
  if (!view || !view->leagueView) return;
  // On stands for weekly. Any mode other than Glintnova counts as weekly, which matches how the
  // toggle's handler turns on and off back into a mode.
  view->leagueView->SetupToggle(GameControl::LeagueMode() != GameControl::LEAGUE_TYPE::Glintnova, "WEEKLY",
                                "GLINTNOVA");
}

void LobbyScene::OnUpdateLeague(const BroadcastArray&) {
  LobbyView* view = sceneView_.get();
  // Nothing is drawn while the view is not active, so a broadcast that arrives then has no effect.
  if (!view || !view->IsActivate() || !view->leagueView) return;
  LobbyLeagueView& league = *view->leagueView;
  if (LeagueClassView* badge = league.leagueClass.get()) {
    const int32_t leagueClass = n_.leagueClassIndex ? n_.leagueClassIndex() : 0;
    badge->SetIndex(leagueClass);
    // The light starts at class index 12: index 11 is drawn without it, 12 and above with it.
    badge->SetUseLight(leagueClass >= 12);
    const std::shared_ptr<WWWFile::DownloadPath> emblem = n_.leagueEmblemPath ? n_.leagueEmblemPath() : nullptr;
    if (emblem) {
      badge->RefreshEmblem(emblem);
    } else {
      badge->SetEmblemNativeSize();
    }
  }
  if (league.className) league.className->SetText(n_.leagueClassName ? n_.leagueClassName() : std::string());
  if (league.header) league.header->SetText(n_.text(30203002));
}

void LobbyScene::OnRankingItem(const std::string& rowName) {
  // Rows of the nova ranking open nothing.
  if (GameControl::IsGlintnovaLeague()) return;
  int32_t index = 0;
  auto [end, ec] = std::from_chars(rowName.data(), rowName.data() + rowName.size(), index);
  // The whole name has to be a number: "12" is row 12, while "12a", "Row 3" and an empty name are
  // dropped.
  if (ec != std::errc() || end != rowName.data() + rowName.size()) return;  // not an index
  const std::optional<LobbyNeighbours::RankingRow> row = n_.weeklyRow(index);
  if (!row || row->objectId == -1) return;  // none, or a filler player
  PlaySelect();
  n_.openInfo(index, row->isMe);
}

void LobbyScene::OnNewsItem(const std::string& bannerName) {
  if (IsLocked()) return;
  // Unlike in OnRankingItem, the sound comes before the checks, so a banner without a link still
  // answers the tap.
  PlaySelect();
  int32_t index = 0;
  auto [end, ec] = std::from_chars(bannerName.data(), bannerName.data() + bannerName.size(), index);
  if (ec != std::errc() || end != bannerName.data() + bannerName.size()) return;
  const std::optional<LobbyNeighbours::NewsLink> link = n_.lobbyNewsLink(index);
  if (link) n_.openUri(link->uri, link->external);
}

void LobbyScene::OnUpdateRanking(const BroadcastArray&) {
  LobbyView* view = sceneView_.get();
  if (view && view->IsActivate()) view->Refresh();
}

// ---- the news panel and the event button ----

void LobbyScene::OnNewsUpdate(const BroadcastArray&) { OnUpdateNews(); }
void LobbyScene::OnEventRefresh(const BroadcastArray&) { OnRefreshEventButton(); }

void LobbyScene::OnUpdateNews() {
  LobbyView* view = sceneView_.get();
  if (!view || !view->newsView) return;
  const std::vector<LobbyNeighbours::LobbyNews> news = n_.lobbyNews ? n_.lobbyNews() : std::vector<LobbyNeighbours::LobbyNews>{};
  std::vector<std::shared_ptr<WWWFile::DownloadPath>> pictures;
  pictures.reserve(news.size());
  for (const LobbyNeighbours::LobbyNews& item : news) pictures.push_back(item.picture);
  if (LobbyNewsView* strip = view->newsStrip.get()) {
    // The last banner that is not a music banner is drawn as the event cell.
    strip->bannerParam.Dispose();
    // Walks backwards; testing before the decrement keeps the unsigned index from wrapping when
    // there is no news. With plain, music, plain, music it passes index 3 and stops at 2. If all
    // are music banners, the cell stays as Dispose left it.
    for (size_t i = news.size(); i-- > 0;) {
      if (news[i].music) continue;
      strip->bannerParam.newsIndex = static_cast<int32_t>(i);
      strip->bannerParam.productPath = news[i].picture;
      strip->bannerParam.pointColor = news[i].textColor;
      break;
    }
    strip->SetNews(pictures, n_.newsTurnSeconds ? n_.newsTurnSeconds() : 300.0f);
  }
  const bool any = !pictures.empty();
  // The panel is hidden when there are no pictures and is touched only when that changes.
  if (view->newsView->activeSelf() != any) view->newsView->SetActive(any);
}

void LobbyScene::OnRefreshEventButton() {
  if (n_.checkCollectEventData && n_.checkCollectEventData()) {
    // Goes on to UpdateEventData and not back to this method, so a check that stays true cannot
    // send request after request.
    n_.getEventMissionList(Guard([this] { UpdateEventData(); }));
    return;
  }
  UpdateEventData();
}

void LobbyScene::UpdateEventData() {
  LobbyView* view = sceneView_.get();
  if (!view) return;
  LobbyEventButton::STATE state = LobbyEventButton::STATE::Closed;
  std::string text;
  LobbyEventButton::EmblemPaths emblems;
  DateTime end;
  const int64_t endMs = n_.latestEventEndMs ? n_.latestEventEndMs() : 0;
  // An end time of 0 means no running event: the button is closed and shows a text, with no
  // emblems and a default end time. Otherwise it carries the end time and the emblems and leaves
  // the text empty.
  if (endMs > 0) {
    state = n_.isEventNewLobby && n_.isEventNewLobby() ? LobbyEventButton::STATE::New
                                                       : LobbyEventButton::STATE::Enabled;
    end = TimeExtension::MsToDateTime(endMs);
    if (n_.eventEmblemPaths) emblems = n_.eventEmblemPaths();
  } else {
    text = n_.text(21700321);
  }
  if (view->eventButton) view->eventButton->Refresh(state, text, emblems, end);
  view->Refresh();
}

void LobbyScene::OnResetCollect(std::function<void()> callback) {
  // One request at a time: a reset raised while one runs waits for it.
  if (collectInFlight_) return;
  collectInFlight_ = true;
  LoadingIndicator::Active();
  n_.getCollectEventInfo(Guard([this, callback = std::move(callback)](int32_t code) {
    // The flag and the indicator are released before the code is looked at, so a failure leaves
    // the way free for another try. The callback runs only after a success.
    collectInFlight_ = false;
    LoadingIndicator::Complete();
    if (code != kCodeOk) return;
    OnRefreshEventButton();
    if (callback) callback();
  }));
}

// ---- the buttons ----

void LobbyScene::OnReady() {
  PlaySelect();
  // There is no matching Complete on this side: the indicator stays on through the scene change,
  // and the lobby's own OnOpen likewise completes it on arrival.
  LoadingIndicator::Active();
  SetStateOpenScene(GameControl::IsGlintnovaLeague() ? SCENE_TYPE::SelectMusicNova : SCENE_TYPE::SelectMusic);
}

void LobbyScene::OnInventory() {
  PlaySelect();
  LoadingIndicator::Active();
  SetStateOpenScene(SCENE_TYPE::Inventory);
}

void LobbyScene::OnHelp() {
  PlaySelect();
  LoadingIndicator::Active();
  SetStateOpenScene(SCENE_TYPE::Help);
}

void LobbyScene::OnCardBook() {
  PlaySelect();
  n_.track("cardBook");
  // The card book shows the own book, sorted.
  CardBookControl::SetSharedInfo(CardBookControl::MyInfo());
  if (const auto& info = CardBookControl::SharedInfo()) info->Sort();
  LoadingIndicator::Active();
  SetStateOpenScene(SCENE_TYPE::CardBook);
}

void LobbyScene::OnMission() {
  PlaySelect();
  n_.openMission(Guard([this] {
    // The mark is read anew rather than cleared, since missions may still be new after the window
    // closes.
    if (LobbyView* view = sceneView_.get()) view->SetMissionNewMark(n_.isMissionNew());
  }));
}

void LobbyScene::OnStore() {
  PlaySelect();
  // Asked once and kept, so the tracked name and the opened store page agree.
  const bool recommend = n_.hasRecommendedStore();
  n_.track(recommend ? "shopRecommend" : "shopDiamond");
  n_.openStore(recommend ? kStoreRecommend : kStoreDiamond);
}

void LobbyScene::OnMessage() {
  PlaySelect();
  n_.openMailBox(Guard([this] {
    n_.setMailNew(false);
    if (LobbyView* view = sceneView_.get()) view->SetMessageNewMark(false);
    // Comes back to this scene through OnEventRefresh and updates the event button. The mail box
    // opened from the membership popup goes on with the chain instead.
    StringArrayTunnel::Notify(BroadcastKey::kEventRefresh, nullptr);
  }));
}

void LobbyScene::OnMissionEvent() {
  PlaySelect();
  if (n_.isEventRunning && n_.isEventRunning() && n_.openEventMission) {
    n_.openEventMission(Guard([this] { OnRefreshEventButton(); }));
  } else {
    // Without a running event the tap only refreshes the button, so one whose event has ended
    // changes to its closed state.
    OnRefreshEventButton();
  }
}

void LobbyScene::OnClickedAd() {
  PlaySelect();
  n_.openLobbyAd(Guard([this](bool isOk) {
    // The button is refreshed after the ad whether or not it succeeded, and once more after the
    // reward has been fetched.
    RefreshAdButton();
    if (!isOk) return;
    n_.closePopupsForce();
    n_.getAdReward(Guard([this] { RefreshAdButton(); }));
  }));
}

void LobbyScene::OnAttendance() {
  PlaySelect();
  if (n_.attendanceButton) n_.attendanceButton();
}

void LobbyScene::OnUpdateNotice() {
  PlaySelect();
  // The empty callback uses nothing of the scene and needs no Guard. Opened from the button, the
  // notice does not raise the show count, unlike in the chain.
  n_.updateNotice(true, false, [](bool) {});
}

void LobbyScene::OnNovaLeagueInfo() {
  PlaySelect();
  if (LobbyView* view = sceneView_.get()) view->Hide();
  n_.openNovaLeagueInfo(Guard([this] {
    // The lobby is hidden while the window is open, and this callback is what brings it back. The
    // view is fetched anew, because it may be gone by then.
    if (LobbyView* view = sceneView_.get()) view->Show();
  }));
}

void LobbyScene::OnNovaRewardInfo() {
  PlaySelect();
  if (LobbyView* view = sceneView_.get()) view->Hide();
  n_.openNovaRewardTable(Guard([this] {
    if (LobbyView* view = sceneView_.get()) view->Show();
  }));
}

void LobbyScene::OnWeeklyRewardInfo() {
  PlaySelect();
  if (LobbyView* view = sceneView_.get()) view->Hide();
  n_.openWeeklyRewardTable(Guard([this] {
    if (LobbyView* view = sceneView_.get()) view->Show();
  }));
}

}  // namespace gn
