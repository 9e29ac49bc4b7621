// The lobby on the road, headless on the manual clock against the stand-in
// server run as its own process, with the script scripts/play runs too
// (lobby_loop.txt): a returning guest whose tutorial is done logs in and the
// lobby's start chain prints its states in order; the lobby at the chain's
// end shows the top bar, the mail mark, the week's ranking and the news
// strip as the server's SQLite rows say; the "more" menu folds out; a server
// notice crosses; the back key brings the music selection back to the lobby
// (its chain run again as from another scene). Then the strip turns by
// itself and by a swipe, and after a cleared play the result's "Lobby" shows
// the top bar with one headphone spent and its countdown running down.
// Another run stops the server at the chain's mail step and retries; in
// another a counter of the top bar leaves the result for the lobby.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "engine/log/logger.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/league/lobby_league_view.h"
#include "features/lobby/lobby_scene.h"
#include "features/lobby/lobby_view.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/news/lobby_news_view.h"
#include "features/lobby/news/news_control.h"
#include "features/lobby/notice/server_notice.h"
#include "features/lobby/top_bar/top_view.h"
#include "features/store/store_assist.h"
#include "services/webview/webview_manager.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

// Every state of the chain in its run order: the run of every arrival but a
// re-login.
const std::vector<std::string> kEveryState = {
    "Ad",         "TakeHeadphone", "Tutorial",     "Message",      "LeagueReward", "NovaReward",
    "Attendance", "MembershipReward", "UpdateNotice", "PopupStore", "ComebackUser", "News",
    "CollectEvent", "EventMission", "Help",         "LoadingData",  "Wait",         "WaitDone"};

class LobbyLoopRoad : public integration::LobbyRoad {
 protected:
  // The sample's rival players, as scripts/play starts the server.
  LobbyLoopRoad() : LobbyRoad("gn_lobby_loop") {
    serverFlags_ = {"--rivals", content::DefaultSourceFolder() + "/../rivals/rivals.json"};
  }

  void SetUp() override {
    LobbyRoad::SetUp();
    // The chain's states as it prints them ("LobbyScene: <state>").
    listener_ = engine::Logger::AddListener([this](const std::string& text, const std::string&, engine::LogType) {
      static constexpr std::string_view kTag = "LobbyScene: ";
      if (text.rfind(kTag, 0) != 0) return;
      states_.push_back(text.substr(kTag.size()));
      if (onState_) onState_(states_.back());
    });
  }
  void TearDown() override {
    engine::Logger::RemoveListener(listener_);
    LobbyRoad::TearDown();
  }

  static TopView* Bar() { return engine::Object::FindObjectOfType<TopView>(); }
  static LobbyView* View() { return engine::Object::FindObjectOfType<LobbyView>(); }
  // The countdown's "mm:ss" in seconds; -1 when it does not read so.
  static int32_t CountdownSeconds() {
    TopView* bar = Bar();
    if (!bar || !bar->remainingTime) return -1;
    int minutes = 0, seconds = 0;
    if (std::sscanf(bar->remainingTime->text().c_str(), "%d:%d", &minutes, &seconds) != 2) return -1;
    return minutes * 60 + seconds;
  }
  static bool LobbyIdle() {
    auto* lobby = dynamic_cast<LobbyScene*>(SceneControl::SceneInstance());
    return lobby && lobby->State() == static_cast<int32_t>(LobbyScene::STATE::WaitDone);
  }
  bool UntilShot(size_t count) { return Run([&] { return Shots() >= count; }); }
  // The first column of every row a query of the stand-in server's SQLite
  // file finds, as text and sorted; the parameters bind in order.
  std::vector<std::string> ServerColumn(const char* sql, std::initializer_list<int64_t> params = {}) const {
    std::vector<std::string> out = integration::ServerColumn(serverData_ / "devserver.db", sql, params);
    std::sort(out.begin(), out.end());
    return out;
  }
  // The chain's states printed since the last call.
  std::vector<std::string> TakeStates() { return std::exchange(states_, {}); }

  std::vector<std::string> states_;
  // Called as the chain enters each state, before the state's step runs.
  std::function<void(const std::string&)> onState_;
  engine::Logger::ListenerId listener_{};
};

TEST_F(LobbyLoopRoad, TheLobbyShowsTheServersRowsTurnsItsStripAndComesBackFromTheMusicSelectionAndAPlay) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(TakeStates().empty()) << "the first road never reaches the lobby";
  Start("lobby_loop.txt");

  // After the login: every state of the chain in order, then the lobby.
  ASSERT_TRUE(UntilShot(1)) << Where();
  ASSERT_TRUE(LobbyIdle()) << Where();
  EXPECT_EQ(TakeStates(), kEveryState);
  const int64_t me = UserControl::ObjectID();
  TopView* bar = Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->nickNameInfo->text(), "Mina");
  EXPECT_FALSE(bar->className->text().empty());
  // The counters read the player's paid and free balances the server keeps
  // (the day's attendance has given its diamonds); the headphones are full.
  auto balance = [&](const char* paid, const char* free) {
    const std::vector<std::string> rows = ServerColumn(
        (std::string("SELECT COALESCE(SUM(amount), 0) FROM wallet WHERE owner = ? AND kind IN ('") + paid + "', '" +
         free + "')")
            .c_str(),
        {me});
    return rows.empty() ? std::string("?") : rows.front();
  };
  EXPECT_EQ(bar->diamond->text(), balance("diamond", "freeDiamond"));
  EXPECT_EQ(bar->rhythmPoint->text(), balance("rhythmPoint", "freeRhythmPoint"));
  if (bar->vintreCoin) {
    EXPECT_EQ(bar->vintreCoin->text(), balance("vintreCoin", "freeVintreCoin"));
  }
  EXPECT_EQ(bar->headphone->text(), "5");
  EXPECT_FALSE(bar->remainingTimeBase && bar->remainingTimeBase->activeInHierarchy()) << "no countdown at the maximum";
  LobbyView* view = View();
  ASSERT_NE(view, nullptr);
  // The week's countdown, days to seconds.
  ASSERT_TRUE(view->leagueView);
  EXPECT_EQ(view->leagueView->remaining->text().size(), 11u) << view->leagueView->remaining->text();
  EXPECT_GT(view->leagueView->RowCount(), 0) << "the week's rows of the player's group";
  // The mail mark and the mails listed are the player's untaken mails the server keeps.
  const std::vector<std::string> kept =
      ServerColumn("SELECT mail_id FROM mail WHERE object_id = ? AND state = 0", {me});
  ASSERT_FALSE(kept.empty());
  EXPECT_TRUE(view->messageNewMark[0]->activeInHierarchy() || view->messageNewMark[1]->activeInHierarchy());
  std::vector<std::string> listed;
  for (const MessageControl::Data& mail : MessageControl::DisplayList()) listed.push_back(std::to_string(mail.ObjectID()));
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, kept);
  // The strip's banners are the server's lobby news of the player's language
  // in their window (the extra news has no entry of its own here), one dot each.
  const std::vector<std::string> lobbyNews = ServerColumn(
      "SELECT n.object_id FROM news n, player p WHERE p.object_id = ?"
      " AND json_extract(n.row, '$.targetLanguage') = p.language AND json_extract(n.row, '$.bannerLocate') = 1"
      " AND json_extract(n.row, '$.uri') <> 'gn://extranews'"
      " AND coalesce(json_extract(n.row, '$.startAt'), 0) <= strftime('%s', 'now') * 1000"
      " AND (n.end_at IS NULL OR n.end_at >= strftime('%s', 'now') * 1000)",
      {me});
  std::vector<std::string> banners;
  for (const auto& news : NewsControl::LobbyDisplayList()) banners.push_back(std::to_string(news->ObjectID()));
  std::sort(banners.begin(), banners.end());
  EXPECT_EQ(banners, lobbyNews);
  LobbyNewsView* strip = engine::Object::FindObjectOfType<LobbyNewsView>();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(static_cast<size_t>(strip->ShownDotCount()), banners.size());
  ASSERT_GE(strip->ShownDotCount(), 2);

  // The "more" menu folded out.
  ASSERT_TRUE(UntilShot(2)) << Where();
  ASSERT_TRUE(view->moreView);
  EXPECT_TRUE(view->moreView->IsOpened());

  // A notice of the server's enabled rows runs across.
  ASSERT_TRUE(UntilShot(3)) << Where();
  EXPECT_FALSE(view->moreView->IsOpened());
  ServerNotice* ticker = ServerNotice::Instance();
  ASSERT_NE(ticker, nullptr);
  EXPECT_TRUE(ticker->IsRunning());
  const std::vector<std::string> notices = ServerColumn(
      "SELECT CASE p.language WHEN 0 THEN json_extract(s.row, '$.commentKR') ELSE json_extract(s.row, '$.commentEN') END"
      " FROM server_notice s, player p WHERE p.object_id = ? AND json_extract(s.row, '$.isEnable')",
      {me});
  ASSERT_TRUE(ticker->label);
  EXPECT_NE(std::find(notices.begin(), notices.end(), ticker->label->text()), notices.end()) << ticker->label->text();

  // The music selection, then the back key: the chain again, every state in order.
  ASSERT_TRUE(UntilShot(4)) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::SelectMusic);
  TakeStates();
  ASSERT_TRUE(Run()) << Where();
  ASSERT_TRUE(Until(LobbyIdle)) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(SceneControl::PrevSceneId(), SCENE_TYPE::SelectMusic);
  EXPECT_EQ(TakeStates(), kEveryState);
  ASSERT_NE(Bar(), nullptr);
  EXPECT_EQ(Bar()->headphone->text(), "5");

  // The strip turns by itself after its interval.
  strip = engine::Object::FindObjectOfType<LobbyNewsView>();
  ASSERT_NE(strip, nullptr);
  const int32_t first = strip->PageIndex();
  ASSERT_TRUE(Until([&] { return strip->PageIndex() != first; })) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 60_strip_turned.png")) << Where();

  // A swipe to the left turns it once more, and tells the lobby once.
  int jumps = 0;
  auto told = strip->PageJumpComplete;
  strip->PageJumpComplete = [&jumps, told](int32_t page) {
    ++jumps;
    if (told) told(page);
  };
  const int32_t turned = strip->PageIndex();
  ASSERT_TRUE(Swipe(*strip->gameObject(), -260)) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 61_strip_swiped.png")) << Where();
  EXPECT_NE(strip->PageIndex(), turned);
  EXPECT_EQ(jumps, 1);
  strip->PageJumpComplete = told;

  // A cleared play, then the result's "Lobby": the chain with the gifts
  // taken, one headphone spent, the countdown to the next one running.
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400\n"
                   "frames 30\ntap SelectMusicScene/SlotView/Scroller/Viewport/Content/10\nframes 60"))
      << Where();
  ASSERT_TRUE(PlayEveryNoteToTheResult()) << Where();
  TakeStates();
  ASSERT_TRUE(ThroughTheResultToTheLobby()) << Where();
  ASSERT_TRUE(Until(LobbyIdle)) << Where();
  EXPECT_EQ(TakeStates(), kEveryState);
  ASSERT_TRUE(Then("frames 30\nshot 63_lobby_after_play.png")) << Where();
  bar = Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->headphone->text(), "4");
  EXPECT_EQ(UserControl::Headphone(), 4);
  ASSERT_TRUE(bar->remainingTimeBase && bar->remainingTimeBase->activeInHierarchy());
  const int32_t before = CountdownSeconds();
  ASSERT_GT(before, 0) << bar->remainingTime->text();
  const int64_t leftBefore = UserControl::HeadphoneRemainingTimeMs();
  ASSERT_TRUE(Then("frames 60\nshot 64_lobby_a_second_later.png")) << Where();
  // A second later on the run's clock the countdown runs on with the time
  // left to the next headphone. (A server time reading in between may move
  // the game's clock on further, so the time left is read, not assumed.)
  const int64_t leftAfter = UserControl::HeadphoneRemainingTimeMs();
  EXPECT_LE(leftAfter, leftBefore - 1000);
  EXPECT_LT(CountdownSeconds(), before);
  EXPECT_NEAR(CountdownSeconds(), static_cast<double>(leftAfter) / 1000.0, 1.0);
  EXPECT_LT(engine::Host::FramesRun(), kFrameLimit);
}

// In the result a counter of the top bar leaves for the lobby instead of
// opening the store.
TEST_F(LobbyLoopRoad, ATopBarCounterInTheResultReturnsToTheLobby) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400\n"
                   "frames 30\ntap SelectMusicScene/SlotView/Scroller/Viewport/Content/10\nframes 60"))
      << Where();
  ASSERT_TRUE(PlayEveryNoteToTheResult()) << Where();
  ASSERT_TRUE(ThroughTheResultToTheLobby([this] {
    return Then("frames 30\nshot 80_result.png\ntap ForegroundSystemCanvas/Layout/TopView/Diamond\nframes 5");
  })) << Where();
  EXPECT_EQ(SceneControl::PrevSceneId(), SCENE_TYPE::Result);
  ASSERT_TRUE(Until(LobbyIdle)) << Where();
  EXPECT_EQ(StoreAssist::Instance(), nullptr) << "the store is not opened";
  ASSERT_TRUE(Then("frames 30\nshot 81_lobby.png")) << Where();
  EXPECT_LT(engine::Host::FramesRun(), kFrameLimit);
}

// The server stops as the chain after the login enters its mail step: the
// error routing's popup shows over the lobby and the chain waits on it; with
// the server back on its port and data, the popup's retry fetches the mails
// and the chain goes on through its other states to its end, the lobby
// shown with the mails the server keeps. No notice runs while the loading
// indicator is on; one runs once it is off.
TEST_F(LobbyLoopRoad, AServerStoppedAtTheMailStepGivesTheRoutingPopupAndTheRetryReachesTheEnd) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  const int port = server_->port();
  bool stopped = false;
  onState_ = [&](const std::string& state) {
    if (state != "Message" || stopped) return;
    stopped = true;
    server_->Kill();  // before the step sends its first request
  };
  Start("lobby_mail_gone.txt");

  ASSERT_TRUE(UntilShot(1)) << Where();
  onState_ = {};
  ASSERT_TRUE(stopped);
  auto* lobby = dynamic_cast<LobbyScene*>(SceneControl::SceneInstance());
  ASSERT_NE(lobby, nullptr) << Where();
  EXPECT_EQ(lobby->State(), static_cast<int32_t>(LobbyScene::STATE::Message)) << "the chain waits on the popup";
  const auto upToTheMails = std::vector<std::string>(kEveryState.begin(), kEveryState.begin() + 4);
  EXPECT_EQ(TakeStates(), upToTheMails);
  Popup* shown = Popup::Focused();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->TitleString(), ViewControl::Text(121802001)) << "the network failure's popup";
  ASSERT_NE(View(), nullptr);
  EXPECT_FALSE(View()->btnReady->activeInHierarchy()) << "the lobby waits hidden";

  // At the chain's end the loading indicator is turned on before the ticker
  // is switched on: no notice runs under it.
  bool indicated = false;
  onState_ = [&](const std::string& state) {
    if (state != "WaitDone" || indicated) return;
    indicated = true;
    LoadingIndicator::Active();
  };
  std::vector<std::string> flags{"--master", content::DefaultSourceFolder()};
  flags.insert(flags.end(), serverFlags_.begin(), serverFlags_.end());
  flags.insert(flags.end(), {"--port", std::to_string(port)});
  server_ = std::make_unique<integration::DevServerProcess>(serverData_, serverData_ / "content", flags);
  ASSERT_EQ(server_->port(), port);
  ASSERT_TRUE(Run(LobbyIdle)) << Where();
  onState_ = {};
  ASSERT_TRUE(indicated);
  ServerNotice* ticker = ServerNotice::Instance();
  ASSERT_NE(ticker, nullptr);
  int frames = 0;
  ASSERT_TRUE(Run([&] {
    EXPECT_TRUE(LoadingIndicator::IsActive());
    EXPECT_FALSE(ticker->IsRunning()) << "a notice under the loading indicator, frame " << frames;
    return ++frames >= 120;
  })) << Where();
  LoadingIndicator::Complete();
  // Nor under a page of the web view: a shown page stands in for the game's
  // own for 120 frames.
  struct ShownPage : IWebviewRoot {
    bool IsShow() const override { return true; }
    bool CanGoBack() const override { return false; }
    void Back() override {}
    void Hide() override {}
    void Show(std::string_view, std::function<void()>) override {}
  } page;
  IWebviewRoot* const gameRoot = WebviewManager::Root();
  WebviewManager::SetRoot(&page);
  frames = 0;
  const bool pageRun = Run([&] {
    EXPECT_FALSE(ticker->IsRunning()) << "a notice under the web view, frame " << frames;
    return ++frames >= 120;
  });
  WebviewManager::SetRoot(gameRoot);
  ASSERT_TRUE(pageRun) << Where();
  ASSERT_TRUE(Run()) << Where();
  ASSERT_TRUE(Until([ticker] { return ticker->IsRunning(); })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 71_lobby_after_retry.png")) << Where();
  EXPECT_EQ(TakeStates(), std::vector<std::string>(kEveryState.begin() + 4, kEveryState.end()))
      << "the mail step is not entered again";
  LobbyView* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->btnReady->activeInHierarchy());
  EXPECT_TRUE(view->messageNewMark[0]->activeInHierarchy() || view->messageNewMark[1]->activeInHierarchy());
  const std::vector<std::string> kept =
      ServerColumn("SELECT mail_id FROM mail WHERE object_id = ? AND state = 0", {UserControl::ObjectID()});
  ASSERT_FALSE(kept.empty());
  std::vector<std::string> listed;
  for (const MessageControl::Data& mail : MessageControl::DisplayList()) listed.push_back(std::to_string(mail.ObjectID()));
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, kept);
  EXPECT_LT(engine::Host::FramesRun(), kFrameLimit);
}

}  // namespace
}  // namespace gn
