// The lobby scene's start chain over scripted neighbours: the calls in order
// for the four ways of arriving, the failures that still reach the end with
// the view shown, the tutorial reset, the membership popups by server day,
// the launch and announcement links; the per-frame checks; the presses; and
// the pieces of the lobby it shows: the labels, the "more" menu's height, the
// marks, the nova standing, the countdown and the event button.

#include "features/lobby/lobby_scene.h"
#include "features/lobby/news/lobby_news_view.h"

#include <gtest/gtest.h>

#include "services/ad/ad_control.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/services/rewarded_video.h"
#include "engine/ui/text.h"
#include "features/card/intensify_event_control.h"
#include "engine/core/test_support.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/league_control.h"
#include "features/league/lobby_league_view.h"
#include "foundation/broadcast_keys.h"
#include "foundation/time_extension.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// Neighbours that record each call and answer later, when the test drains
// them, with the scripted code (1000 unless scripted otherwise).
struct Script {
  // Holds names in the order the scene made the calls, not the order they were answered. Steps
  // that take no answer, such as openUri, openTitle and startServerNotice, are recorded here too,
  // so the tests can check their place in the sequence.
  std::vector<std::string> calls;
  // Answers run first in, first out, and only from Drain. Until then the chain stands still at the
  // step that asked, which lets a test look at the lobby in the middle of the chain.
  std::deque<std::function<void()>> pending;
  // Maps a neighbour's name to the code it answers with. It is read when the answer runs, not when
  // the call is made, so a code set between the two still counts.
  std::map<std::string, int32_t> codes;
  bool novaExpired = false;
  bool novaReward = false;
  bool tutorialReset = false;
  bool attendanceChanged = false;
  bool leagueEnded = false;
  std::vector<std::string> products;
  // Last shown time per product, in ticks. A product without an entry reads as 0 because the
  // lookup inserts one. The scene writes back through setLastMembershipTicks, so the record lasts
  // over several openings until the script is replaced.
  std::map<std::string, int64_t> membershipTicks;
  int32_t popups = 0;
  std::string launchLink;
  std::string announceLink;
  // A link that arrives while the announcement is on screen. It is copied to announceLink just
  // before that step answers, which sets it apart from a link that was waiting before the step
  // began.
  std::string linkDuringAd;
  // Server-clock ticks of the last collect-event request, with 0 for none yet. The daily end below
  // is in milliseconds instead, so the two can't be compared directly.
  int64_t collectLast = 0;
  int64_t dailyEnd = 0;

  int32_t Code(const std::string& name) const {
    auto it = codes.find(name);
    return it == codes.end() ? 1000 : it->second;
  }
  // Records the call at once but only queues its answer, so no neighbour built on it calls back
  // into the scene from inside the scene's own call.
  template <class F>
  void Later(std::string name, F f) {
    calls.push_back(std::move(name));
    pending.push_back(std::move(f));
  }
  // Runs the queued answers together with the ones they queue in turn, so one call can carry the
  // chain through to its end. The limit of 1000 answers turns a chain that loops for ever into a
  // failed expectation instead of a hanging test.
  void Drain() {
    for (int guard = 0; guard < 1000 && !pending.empty(); ++guard) {
      // The answer is taken off the queue before it runs, because running it usually puts the next
      // step's answer at the back.
      auto f = std::move(pending.front());
      pending.pop_front();
      f();
    }
  }

  // Starts from the game's neighbours and replaces those the chain uses; anything not set below
  // stays the game's own. The lambdas keep a pointer to this Script, so it must outlive the scene.
  // Assigning a fresh Script{} to the same variable is fine, as its address stays the same, and it
  // drops the answers still pending.
  LobbyNeighbours Make() {
    LobbyNeighbours n = LobbyNeighbours::Game();
    using Done = LobbyNeighbours::Done;
    using Flag = LobbyNeighbours::Flag;
    using Code_ = LobbyNeighbours::Code;
    // Builds a neighbour that answers with a result code. It keeps the name as a bare pointer, so
    // it must be given a string literal or something that lives as long.
    auto code = [this](const char* name) {
      return [this, name](Code_ cb) { Later(name, [this, name, cb] { cb(Code(name)); }); };
    };
    auto done = [this](const char* name) {
      return [this, name](Done cb) { Later(name, cb); };
    };
    n.getAdminInfo = code("getAdminInfo");
    n.isAdEnabled = [](int32_t) { return false; };
    // An ended league week makes the scene hold back the gifts that takeHeadphone would deliver
    // after a login.
    n.leagueIsReward = [this] { return leagueEnded; };
    n.takeHeadphone = done("takeHeadphone");
    n.tutorial = [this](Flag cb) { Later("tutorial", [this, cb] { cb(tutorialReset); }); };
    // The key becomes part of the recorded name, so a test can check which key was taken out of
    // the link as well as that a claim was sent.
    n.takeUrlSchemeReward = [this](const std::string& key, Code_ cb) {
      Later("takeUrlSchemeReward:" + key, [cb] { cb(1000); });
    };
    n.getMessageList = [this](bool, Code_ cb) { Later("getMessageList", [this, cb] { cb(Code("getMessageList")); }); };
    n.leagueReward = [this](Flag cb) { Later("leagueReward", [cb] { cb(false); }); };
    n.novaRankExpired = [this] { return novaExpired; };
    n.getNovaRank = code("getNovaRank");
    n.novaRewardWaiting = [this] { return novaReward; };
    n.novaReward = code("novaReward");
    n.attendance = [this](Flag cb) { Later("attendance", [this, cb] { cb(attendanceChanged); }); };
    n.getMembership = code("getMembership");
    n.membershipProducts = [this] { return products; };
    // Indexing the map creates a 0 entry for a product that was never shown, which the scene then
    // reads as due.
    n.lastMembershipTicks = [this](const std::string& p) { return membershipTicks[p]; };
    n.setLastMembershipTicks = [this](const std::string& p, int64_t t) { membershipTicks[p] = t; };
    // The popup is counted when it opens, not when it closes. Its answer is false, and the chain
    // must go on from that.
    n.openLocalePopup = [this](int32_t popup, Flag cb) {
      ++popups;
      Later("popup:" + std::to_string(popup), [cb] { cb(false); });
    };
    // The force flag goes into the recorded name because it is what tells an arrival from the
    // title apart from the others at this step.
    n.updateNotice = [this](bool force, bool, Flag cb) {
      Later(std::string("updateNotice:") + (force ? "forced" : "not forced"), [cb] { cb(false); });
    };
    n.popupStore = done("popupStore");
    n.comebackAttendance = done("comebackAttendance");
    n.getNewsData = code("getNewsData");
    n.getCollectEventInfo = code("getCollectEventInfo");
    n.collectLastRequestTicks = [this] { return collectLast; };
    n.help = [this](int32_t, Done cb) { Later("help", cb); };
    n.preloadTextures = [this](LobbyNeighbours::Paths, Done cb) { Later("preload", cb); };
    n.announcement = [this](Flag cb) {
      Later("announcement", [this, cb] {
        // The link is set before the callback, so by the time the scene hears that the
        // announcement is over the link is already there to be read.
        if (!linkDuringAd.empty()) announceLink = linkDuringAd;
        cb(false);
      });
    };
    n.launchLink = [this] { return launchLink; };
    n.clearLaunchLink = [this] { launchLink.clear(); };
    n.announceLink = [this] { return announceLink; };
    n.clearAnnounceLink = [this] { announceLink.clear(); };
    n.openUri = [this](const std::string& uri, bool external) {
      calls.push_back("openUri:" + uri + (external ? " external" : ""));
    };
    n.dailyMissionEndMs = [this] { return dailyEnd; };
    n.getMissionList = [this] { calls.push_back("getMissionList"); };
    n.wait = [this](float, Done cb) { Later("wait", cb); };
    n.startServerNotice = [this] { calls.push_back("startServerNotice"); };
    n.openTitle = [this] { calls.push_back("openTitle"); };
    n.sendFavorites = [this] { calls.push_back("sendFavorites"); };
    n.isTutorialCompleted = [] { return false; };  // leaves the stored report flag alone
    // Stands in for the locale table: code 21700321 reads as "#21700321", so a test can tell which
    // text was asked for without loading a language.
    n.text = [](int32_t code) { return "#" + std::to_string(code); };
    // Answers as a failure unless a test replaces it, so opening the lobby leaves the card rates
    // alone in the other tests.
    n.getGMEvent = [this](std::function<void(bool, const LobbyNeighbours::GMEntries&)> cb) {
      Later("getGMEvent", [cb] { cb(false, {}); });
    };
    return n;
  }
};

// Fixture for a lobby scene on a freshly built view, a fixed server clock and scripted answers. A
// test either calls Run for the whole chain or opens the scene itself and drains the script when
// it wants the chain to move.
class LobbySceneTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    TimeControl::SetServerTime(kNow);
    TimeControl::Update();
    // These flags belong to the process, not to a scene, and they decide how the lobby thinks it
    // was reached. With all three cleared a test starts as an arrival from another scene.
    ViewControl::IsEscapeTitle = ViewControl::IsEscapeResult = ViewControl::IsRelogin = false;
    GlintnovaLeagueControl::Close();  // other tests may have fetched a rank
    // The league mode also outlives a scene, so a test that ended in the nova league would
    // otherwise change which rows and buttons the next one sees.
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
    BuildLobbySceneRoot();
    view = engine::GameObject::Find("LobbyScene")->GetComponent<LobbyView>();
  }
  void TearDown() override {
    // The scene is closed and destroyed while the view's objects still exist; the base class takes
    // the persistent UI down only after that.
    if (scene) scene->Close();
    scene.reset();
    TimeControl::Reset();
    PersistentUiTest::TearDown();
  }
  // Opens the lobby with the neighbours, on a fresh view after an earlier
  // opening; the chain waits for the script's answers.
  void OpenWith(LobbyNeighbours n) {
    // Only a second opening within one test comes in here, because SetUp has already built the
    // first view. The old root is destroyed before the new one is built, so the search by name
    // finds the new LobbyScene object.
    if (scene) {
      scene->Close();
      scene.reset();
      engine::Object::DestroyImmediate(view->gameObject());
      BuildLobbySceneRoot();
      view = engine::GameObject::Find("LobbyScene")->GetComponent<LobbyView>();
    }
    scene = std::make_unique<LobbyScene>(std::move(n));
    scene->Open(nullptr, view);
  }
  // Opens the lobby and runs the chain to its end.
  void Run() {
    // The neighbours are made anew on each call, but they read and write the same script, so
    // calls, popup counts and membership times add up over several runs unless the test replaces
    // the script.
    OpenWith(script.Make());
    script.Drain();
  }
  // The ready button stands for the whole view: the tests take the lobby as shown once this button
  // is active.
  bool ViewShown() const { return view->btnReady->activeSelf(); }
  // The chain's calls, without the opening's own requests.
  std::vector<std::string> ChainCalls() const {
    // sendFavorites depends on whether an earlier test in this process has already sent the
    // favourites, and getGMEvent is answered beside the chain. Leaving both out gives the same
    // list whatever order the tests run in.
    std::vector<std::string> out;
    for (const auto& c : script.calls)
      if (c != "sendFavorites" && c != "getGMEvent") out.push_back(c);
    return out;
  }

  // Milliseconds since the epoch. 1,800,000,000 s leaves 28,800 s over whole days, which is 08:00
  // UTC or 17:00 on the server's UTC+9 clock. The tests that add or take away an hour therefore
  // stay within one server date.
  static constexpr int64_t kNow = 1'800'000'000'000;
  // Declared before the scene so that it is destroyed after it, since the scene's neighbours point
  // into it.
  Script script;
  // Not owned here: it belongs to the object tree made by BuildLobbySceneRoot, and OpenWith
  // replaces it when it rebuilds that tree. A pointer copied from it before a second opening is no
  // longer valid.
  LobbyView* view = nullptr;
  std::unique_ptr<LobbyScene> scene;
};

using Calls = std::vector<std::string>;

TEST_F(LobbySceneTest, TheChainCallsItsNeighboursInOrderForEachWayOfArriving) {
  // The full arrival, 17 calls. The other lists are derived from it by position, so adding or
  // moving a step here means checking index 6 (the update notice) and index 1 (the gifts) below.
  // With the script's defaults, steps that depend on a condition, such as the nova rank or the
  // membership refetch, do not appear.
  const Calls afterLogin = {"getAdminInfo", "takeHeadphone", "tutorial", "getMessageList", "leagueReward",
                            "attendance", "updateNotice:forced", "popupStore", "comebackAttendance", "getNewsData",
                            "getCollectEventInfo", "help", "help", "preload", "announcement", "wait",
                            "startServerNotice"};
  Calls afterResult = afterLogin;
  afterResult[6] = "updateNotice:not forced";
  Calls fromScene = afterResult;
  fromScene.erase(fromScene.begin() + 1);  // no gifts
  // Written out in full because a re-login leaves out most steps: no gifts, rewards, attendance,
  // notices, store or news, and help is asked for once instead of twice.
  const Calls relogin = {"getAdminInfo", "tutorial", "getMessageList", "help", "preload", "announcement", "wait",
                         "startServerNotice"};
  struct Row {
    const char* name;
    bool title, result, relogin;
    Calls calls;
  };
  const Row rows[] = {{"after login", true, false, false, afterLogin},
                      {"after a result", false, true, false, afterResult},
                      {"after a re-login", false, false, true, relogin},
                      {"from another scene", false, false, false, fromScene}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Replaced before the flags are set and the lobby is opened, so the list compared below holds
    // this arrival alone.
    script = Script{};
    ViewControl::IsEscapeTitle = row.title;
    ViewControl::IsEscapeResult = row.result;
    ViewControl::IsRelogin = row.relogin;
    Run();
    EXPECT_EQ(ChainCalls(), row.calls);
    EXPECT_EQ(scene->State(), static_cast<int32_t>(LobbyScene::STATE::WaitDone));
    EXPECT_TRUE(ViewShown());
    // The scene must use the arrival flags up. If one stayed set, the next visit to the lobby
    // would be taken for the same kind of arrival again.
    EXPECT_FALSE(ViewControl::IsEscapeTitle || ViewControl::IsEscapeResult || ViewControl::IsRelogin);
  }
}

TEST_F(LobbySceneTest, AfterLoginTheGiftsWaitWhileTheLeagueWeekHasEnded) {
  ViewControl::IsEscapeTitle = true;
  script.leagueEnded = true;
  Run();
  // Index 1 is where takeHeadphone stands after a login, as in the list of the first test. Finding
  // the tutorial there shows that the step was passed over without holding up the chain.
  EXPECT_EQ(ChainCalls()[1], "tutorial");
}

// Each row makes one step fail and expects the same end as a good run. The last call must be
// startServerNotice, which holds because no announcement link is set; with one, openUri would
// follow it.
TEST_F(LobbySceneTest, EveryFailureStillReachesTheEndWithTheViewShown) {
  struct Row {
    const char* name;
    std::function<void(Script&)> set;
  };
  // Steps that run only on a condition need two settings: the flag that makes the chain take the
  // step, and the code that makes it fail. Without novaExpired, for example, getNovaRank would not
  // be called and its -1000 would test nothing.
  const Row rows[] = {
      {"nova rank -1000", [](Script& s) { s.novaExpired = true; s.codes["getNovaRank"] = -1000; }},
      {"nova reward -1000", [](Script& s) { s.novaReward = true; s.codes["novaReward"] = -1000; }},
      {"collect event -1000", [](Script& s) { s.codes["getCollectEventInfo"] = -1000; }},
      {"mail list without a server", [](Script& s) { s.codes["getMessageList"] = -1000; }},
      {"ad settings -1000", [](Script& s) { s.codes["getAdminInfo"] = -1000; }},
      {"membership refetch fails", [](Script& s) { s.attendanceChanged = true; s.codes["getMembership"] = -1000; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    script = Script{};
    row.set(script);
    Run();
    EXPECT_EQ(scene->State(), static_cast<int32_t>(LobbyScene::STATE::WaitDone));
    EXPECT_TRUE(ViewShown());
    EXPECT_EQ(script.calls.back(), "startServerNotice");
  }
}

// The one way of arriving here that must not reach WaitDone. The chain stops in the Tutorial
// state, queues no further answer and hands over to the title, so the lobby doesn't flash up
// before it.
TEST_F(LobbySceneTest, ATutorialResetOpensTheTitleAndNeverShowsTheView) {
  script.tutorialReset = true;
  Run();
  EXPECT_EQ(script.calls.back(), "openTitle");
  EXPECT_FALSE(ViewShown());
  EXPECT_EQ(scene->State(), static_cast<int32_t>(LobbyScene::STATE::Tutorial));
}

// One opening shows at most one popup. The first run shows one of the two products, the second run
// the other, and the third none, because both have by then been stored with today's time.
TEST_F(LobbySceneTest, MembershipPopupsShowOncePerServerDate) {
  // "101" has no stored time and so reads as never shown.
  script.products = {"101", "102"};
  // "102" was last shown on the same date one year earlier: due again.
  script.membershipTicks["102"] = TimeControl::CurrentTime().AddYears(-1).Ticks();
  Run();
  EXPECT_EQ(script.popups, 1);
  EXPECT_TRUE(ViewShown());
  Run();  // the next opening on the same day shows the second
  EXPECT_EQ(script.popups, 2);
  Run();
  EXPECT_EQ(script.popups, 2);
}

// The opening's game-master request sets the card rates from its entries; a
// failed one leaves the rates in force.
TEST_F(LobbySceneTest, TheGameMasterAnswerSetsTheRatesAndAFailureLeavesThem) {
  // Known rates that differ from those the entries would give, so the failure row can tell rates
  // left alone from rates that were set.
  IntensifyEventControl::Open(3, 4);
  struct Row {
    const char* name;
    bool ok;
    double probability, price;
  };
  // The failure runs first and must leave 3 and 4 in force. In the second row type 1 is the
  // success rate and type 2 the price rate: (1, 3) sets 3, (2, 2) sets the price to 2, and (1, 5)
  // overwrites the 3 with 5.
  for (const Row& row : {Row{"a failure", false, 3, 4}, Row{"entries (1, 3), (2, 2), (1, 5)", true, 5, 2}}) {
    SCOPED_TRACE(row.name);
    LobbyNeighbours n = script.Make();
    n.getGMEvent = [this, ok = row.ok](std::function<void(bool, const LobbyNeighbours::GMEntries&)> cb) {
      const LobbyNeighbours::GMEntries entries = ok ? LobbyNeighbours::GMEntries{{1, 3}, {2, 2}, {1, 5}}
                                                    : LobbyNeighbours::GMEntries{};
      script.Later("getGMEvent", [ok, cb, entries] { cb(ok, entries); });
    };
    OpenWith(n);
    script.Drain();
    EXPECT_EQ(IntensifyEventControl::SuccessRate(), row.probability);
    EXPECT_EQ(IntensifyEventControl::PriceRate(), row.price);
  }
  // The rates are shared by the whole process, so they are closed before other tests read them.
  IntensifyEventControl::Close();
}

// The sent flag lasts as long as the process. The first run may or may not send, depending on
// earlier tests, so only the flag is checked after it; the second run must then send nothing.
TEST_F(LobbySceneTest, FavouritesAreSentOncePerRun) {
  Run();
  const bool sentBefore = LobbyScene::IsFavoriteDataSended();
  script = Script{};
  Run();
  EXPECT_TRUE(sentBefore);
  EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "sendFavorites"), 0);
}

// Two moments are covered: in the middle of the chain, while no answer has been drained, and after
// its end. The frame may only switch a mark on; switching it off is left to the player's press, as
// the buttons table test shows for the mail.
TEST_F(LobbySceneTest, MarksTurnOnWithinAFrameAndAreNeverTurnedOffByIt) {
  struct Row {
    const char* name;
    std::function<bool(const LobbyView&)> shown;
  };
  const Row rows[] = {{"card book", [](const LobbyView& v) { return v.CardBookNewMarkShown(); }},
                      {"mail", [](const LobbyView& v) { return v.GetMessageMarkState(); }},
                      {"mission", [](const LobbyView& v) { return v.GetMissionMarkState(); }}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Read by reference on every check, so changing an entry between two updates acts like the
    // game's state changing. Missing entries are created as false.
    std::map<std::string, bool> flags;
    LobbyNeighbours n = script.Make();
    n.isCardBookNew = [&flags] { return flags["card book"]; };
    n.isMailNew = [&flags] { return flags["mail"]; };
    n.isMissionNew = [&flags] { return flags["mission"]; };
    // Comes after Make on purpose: the neighbours hold the script's address, which stays the same,
    // and the assignment only empties its records and answers.
    script = Script{};
    OpenWith(n);  // during the chain
    EXPECT_FALSE(row.shown(*view));
    flags[row.name] = true;
    scene->Update();
    EXPECT_TRUE(row.shown(*view)) << "within one frame";
    flags[row.name] = false;
    scene->Update();
    EXPECT_TRUE(row.shown(*view)) << "never turned off by the frame";
    script.Drain();
    flags[row.name] = true;  // and after the chain's end
    scene->Update();
    EXPECT_TRUE(row.shown(*view));
    EXPECT_EQ(scene->State(), static_cast<int32_t>(LobbyScene::STATE::WaitDone));
  }
}

TEST_F(LobbySceneTest, ALaunchLinkIsClaimedBeforeTheMailListAndCleared) {
  struct Row {
    const char* link;
    const char* claim;  // none: left in the receiver
  };
  // The text "e.tavrin" may stand anywhere in the link, but the link must also be absolute. The
  // first row meets both and gives its host "abc" as the key; the second lacks the text and the
  // third has no scheme, so those two stay where they were received.
  const Row rows[] = {{"gn://abc?x=e.tavrin", "takeUrlSchemeReward:abc"},
                      {"gn://abc?x=other", nullptr},
                      {"abc?x=e.tavrin", nullptr}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.link);
    script = Script{};
    script.launchLink = row.link;
    Run();
    const Calls calls = ChainCalls();
    const auto list = std::find(calls.begin(), calls.end(), "getMessageList");
    ASSERT_NE(list, calls.end());
    if (row.claim) {
      // The claim comes directly before the mail list is asked for, so a reward sent by mail can
      // already be in the list that is fetched next.
      EXPECT_EQ(*(list - 1), row.claim);
      EXPECT_TRUE(script.launchLink.empty());
    } else {
      EXPECT_EQ(*(list - 1), "tutorial");
      EXPECT_EQ(script.launchLink, row.link);
    }
  }
}

TEST_F(LobbySceneTest, OnlyAnAnnouncementLinkReceivedDuringTheAdIsOpened) {
  // An old link, present before the announcement opens. It must be dropped: opening it would send
  // the player somewhere because of an earlier tap.
  script.announceLink = "gn://postbox?before";
  script.linkDuringAd = "gn://postbox";
  Run();
  const Calls calls = ChainCalls();
  // The link is opened only once the chain has finished, after the view is shown and the server
  // notice has started, so its popup does not compete with the steps before.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
            (Calls{"announcement", "wait", "startServerNotice", "openUri:gn://postbox"}));
  EXPECT_TRUE(script.announceLink.empty());
}

// Uses the game's own ad check and announcement step on top of the scripted chain, with the ad
// service replaced by placements that answer at once.
TEST_F(LobbySceneTest, TheAdSettingsDecideTheAdButtonAndThePlacementsTheAnnouncement) {
  ADInfo lobbyAd;
  lobbyAd.code = static_cast<int16_t>(ADType::Lobby);
  lobbyAd.isEnable = true;
  lobbyAd.coolTimeHour = 2;  // counted from the epoch: long passed
  ADControl::SetData({lobbyAd});
  // The announcement placement has content; a link arrives while it shows.
  AdPlacements placements;
  placements.request = [](std::string_view, std::function<void(bool)> cb) { cb(true); };
  placements.show = [this](std::string_view, std::function<void(bool)> cb) {
    script.announceLink = "gn://postbox";
    cb(false);
  };
  ADControl::SetPlacements(placements);
  // Two neighbours are put back to the game's versions; the rest stay scripted, so the chain still
  // needs Drain to move.
  LobbyNeighbours n = script.Make();
  const LobbyNeighbours game = LobbyNeighbours::Game();
  n.isAdEnabled = game.isAdEnabled;
  n.announcement = game.announcement;
  scene = std::make_unique<LobbyScene>(n);
  scene->Open(nullptr, view);
  // Part of this chain now waits for frames and part for scripted answers, so the two take turns.
  // Ten rounds are the limit, so a chain that gets stuck fails the check below instead of looping.
  for (int frame = 0; frame < 10 && scene->State() != static_cast<int32_t>(LobbyScene::STATE::WaitDone); ++frame) {
    script.Drain();
    Frame();
  }
  script.Drain();
  EXPECT_EQ(scene->State(), static_cast<int32_t>(LobbyScene::STATE::WaitDone));
  EXPECT_TRUE(view->btnAd->activeSelf());
  EXPECT_EQ(script.calls.back(), "openUri:gn://postbox");
  // Ad settings and placements are kept for the process; both are emptied so that later lobby
  // tests see no ad button or placement from here.
  ADControl::SetPlacements({});
  ADControl::SetData({});
}

// The scene compares the whole date, not the day number. The last row has the same day number one
// month earlier and must still be fetched again.
TEST_F(LobbySceneTest, TheCollectEventIsFetchedOncePerServerDate) {
  const DateTime now = TimeControl::CurrentTime();
  struct Row {
    const char* name;
    int64_t last;
    bool fetched;
  };
  // One hour before now counts as earlier today only if it is still after midnight; otherwise now
  // itself is used. The row thus keeps its meaning if the fixed clock is moved.
  const Row rows[] = {{"never", 0, true},
                      {"earlier today", now.AddHours(-1).Ticks() > now.Date().Ticks() ? now.AddHours(-1).Ticks()
                                                                                      : now.Ticks(), false},
                      {"same day of last month", now.AddMonths(-1).Ticks(), true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    script = Script{};
    script.collectLast = row.last;
    Run();
    const Calls calls = ChainCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "getCollectEventInfo"), row.fetched ? 1 : 0);
  }
}

// The scene remembers the end time it has already refetched for. Ten updates past the first end
// give one request, and a different end that has also passed gives one more, so the count is two
// and not twenty.
TEST_F(LobbySceneTest, TheDailyMissionsAreRefetchedOncePerPassedEnd) {
  Run();
  Frame(30);  // the indicator fades out
  ASSERT_FALSE(LoadingIndicator::IsActive());
  script.dailyEnd = kNow - 1000;
  for (int frame = 0; frame < 10; ++frame) scene->Update();
  script.dailyEnd = kNow - 500;  // a new period ended
  for (int frame = 0; frame < 10; ++frame) scene->Update();
  EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "getMissionList"), 2);
}

TEST_F(LobbySceneTest, AResetOfTheEventButtonSendsNoSecondRequestWhileOneRuns) {
  Run();
  // The chain has already fetched the event once, so the check is on the difference and not on the
  // total.
  const auto before = std::count(script.calls.begin(), script.calls.end(), "getCollectEventInfo");
  int done = 0;
  scene->OnResetCollect([&done] { ++done; });
  // Comes before any answer has been drained, so the first request is still running. This call
  // sends nothing and its callback is dropped, which is why done ends at 1: a caller must not
  // count on its callback while a reset is in flight.
  scene->OnResetCollect([&done] { ++done; });
  script.Drain();
  EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "getCollectEventInfo"), before + 1);
  EXPECT_EQ(done, 1);
}

TEST_F(LobbySceneTest, PressesOnRowsAndBanners) {
  std::vector<std::string> heard;
  LobbyNeighbours n = script.Make();
  // Index 0 has a negative id and stands for an empty place in the ranking, indexes 1 and 2 are
  // players, and anything beyond has no row.
  n.weeklyRow = [](int32_t index) -> std::optional<LobbyNeighbours::RankingRow> {
    if (index == 0) return LobbyNeighbours::RankingRow{-1, false};  // a filler
    if (index == 1) return LobbyNeighbours::RankingRow{77, true};
    if (index == 2) return LobbyNeighbours::RankingRow{78, false};
    return std::nullopt;
  };
  n.openInfo = [&heard](int32_t index, bool isMe) {
    heard.push_back("info " + std::to_string(index) + (isMe ? " Player" : " LeagueRanking"));
  };
  n.lobbyNewsLink = [](int32_t index) -> std::optional<LobbyNeighbours::NewsLink> {
    if (index != 0) return std::nullopt;
    return LobbyNeighbours::NewsLink{"gn://leaguetip", false};
  };
  n.openUri = [&heard](const std::string& uri, bool) { heard.push_back("open " + uri); };
  scene = std::make_unique<LobbyScene>(n);
  scene->Open(nullptr, view);
  script.Drain();
  // The row is taken from the object's name. "0" is a filler, "x" is not a number and "9" is
  // outside the list, so those three open nothing; only "1" and "2" are heard, and only "1" as the
  // player.
  for (const char* row : {"0", "1", "2", "x", "9"}) scene->OnRankingItem(row);
  view->leagueView->SetToggleMoving(true);
  scene->OnNewsItem("0");  // ignored while the toggle moves
  view->leagueView->SetToggleMoving(false);
  scene->OnNewsItem("0");
  scene->OnNewsItem("y");
  EXPECT_EQ(heard, (std::vector<std::string>{"info 1 Player", "info 2 LeagueRanking", "open gn://leaguetip"}));
}

// The strip shows the lobby's banners with one dot each; the last banner that
// is not a music banner is the event cell, in its colour; without banners the
// panel is off.
TEST_F(LobbySceneTest, TheNewsStripTakesTheLobbyBannersAndTheLastNonMusicOneIsTheEventCell) {
  using News = LobbyNeighbours::LobbyNews;
  auto picture = [](const char* name) {
    return std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, std::string("news/") + name);
  };
  const engine::Color32 orange(255, 128, 64, 255);
  // The flag in the middle marks a music banner. The third banner is one, so the search from the
  // end stops at index 1 and takes its colour (9, 9, 9). The orange one at index 0 also qualifies
  // but is not the last.
  std::vector<News> banners = {{picture("1"), false, orange}, {picture("2"), false, {9, 9, 9, 255}},
                               {picture("3"), true, {}}};
  LobbyNeighbours n = script.Make();
  n.lobbyNews = [&banners] { return banners; };
  n.newsTurnSeconds = [] { return 8.0f; };
  scene = std::make_unique<LobbyScene>(n);
  scene->Open(nullptr, view);
  script.Drain();
  ASSERT_TRUE(view->newsStrip);
  EXPECT_TRUE(view->newsView->activeSelf());
  EXPECT_EQ(view->newsStrip->ShownDotCount(), 3);
  EXPECT_EQ(view->newsStrip->bannerParam.newsIndex, 1);
  EXPECT_EQ(view->newsStrip->bannerParam.pointColor, engine::Color32(9, 9, 9, 255));

  // With music banners alone there is no event cell and the index is -1, while the strip still
  // shows its one dot.
  banners = {{picture("4"), true, {}}};
  scene->OnUpdateNews();
  EXPECT_EQ(view->newsStrip->ShownDotCount(), 1);
  EXPECT_EQ(view->newsStrip->bannerParam.newsIndex, -1);

  banners.clear();
  scene->OnUpdateNews();
  EXPECT_FALSE(view->newsView->activeSelf());
}

// The event button from the latest event: closed with its text without one,
// new while the event has something to take, else enabled; one emblem per
// group picture.
TEST_F(LobbySceneTest, TheEventButtonFollowsTheLatestEvent) {
  using STATE = LobbyEventButton::STATE;
  struct Row {
    const char* name;
    int64_t endMs;
    bool isNew;
    size_t emblems;
    STATE state;
    const char* text;
  };
  // The end time decides first: with 0 there is no latest event, so the button is closed even
  // though the row says there is something to take and offers two emblems. The other rows end an
  // hour from now and differ in what is left to take.
  const Row rows[] = {{"no latest event", 0, true, 2, STATE::Closed, "#21700321"},
                      {"something to take", kNow + 3'600'000, true, 2, STATE::New, ""},
                      {"nothing to take", kNow + 3'600'000, false, 3, STATE::Enabled, ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LobbyNeighbours n = script.Make();
    n.latestEventEndMs = [&row] { return row.endMs; };
    n.isEventNewLobby = [&row] { return row.isNew; };
    // The count given makes that many default paths, which is enough here because only the number
    // of emblems is checked.
    n.eventEmblemPaths = [&row] { return LobbyEventButton::EmblemPaths(row.emblems); };
    OpenWith(n);
    script.Drain();
    scene->UpdateEventData();
    LobbyEventButton& button = *view->eventButton;
    EXPECT_EQ(button.State(), row.state);
    EXPECT_EQ(button.closed->text(), row.text);
    EXPECT_EQ(button.EmblemCount(), row.state == STATE::Closed ? 0u : row.emblems);
    EXPECT_EQ(view->IsEvent(), row.state != STATE::Closed);
  }
}

// The toggle changes the label, the process-wide league mode and the arena button together. The
// button must also survive a hide and show of the whole view, so Show has to decide by the league
// and not simply switch everything on.
TEST_F(LobbySceneTest, TheLeagueToggleSwitchesModes) {
  Run();
  LobbyLeagueView& league = *view->leagueView;
  EXPECT_EQ(league.ToggleText(), "WEEKLY");
  league.PressToggle();
  EXPECT_EQ(league.ToggleText(), "GLINTNOVA");
  EXPECT_TRUE(GameControl::IsGlintnovaLeague());
  EXPECT_FALSE(view->arenaButtonObj->activeSelf());
  EXPECT_EQ(league.novaRanking->text(), "-");  // no nova rank
  // Hidden with the lobby under a popup, and back in the nova lobby's look.
  view->Hide();
  view->Show();
  EXPECT_FALSE(view->arenaButtonObj->activeSelf());
  league.PressToggle();
  EXPECT_FALSE(GameControl::IsGlintnovaLeague());
  EXPECT_TRUE(view->arenaButtonObj->activeSelf());
  view->Hide();
  EXPECT_FALSE(view->arenaButtonObj->activeSelf());
  view->Show();
  EXPECT_TRUE(view->arenaButtonObj->activeSelf());
}

// The panel lists the rows of the league shown, with the player's own row
// marked: the nova standings after a switch, drawn in the cells the weekly
// rows were made in, and the weekly rows again after the switch back.
TEST_F(LobbySceneTest, ThePanelListsTheRowsOfTheLeagueShownWithTheOwnRowMarked) {
  // Makes a row provider for one league whose nicknames carry the league's name and the index. A
  // cell left over from the other league then shows up in the nickname comparison, even where the
  // row number is the same.
  auto rows = [](const char* league, int32_t mine) {
    return [league, mine](int32_t index) {
      RankingItemParams p;
      p.rank = index;
      p.nickname = std::string(league) + " " + std::to_string(index);
      p.type = index == mine ? RankingItemParams::TYPE::My : RankingItemParams::TYPE::None;
      return p;
    };
  };
  LobbyNeighbours n = script.Make();
  // The two lists differ in length, 20 against 4, so the row count also shows which league the
  // panel has taken.
  n.weeklyRowCount = [] { return 20; };
  n.weeklyRowParams = rows("weekly", 1);
  n.novaRowCount = [] { return 4; };
  n.novaRowParams = rows("nova", 2);
  scene = std::make_unique<LobbyScene>(n);
  scene->Open(nullptr, view);
  script.Drain();
  // The scroller creates its cells while frames run; without this there would be no active cells
  // to look at.
  Frame(2);
  LobbyLeagueView& panel = *view->leagueView;
  // An ASSERT in this lambda leaves only the lambda, so the test body goes on and later mismatches
  // are reported too.
  auto expectRows = [&panel](const std::string& league, int32_t mine) {
    ASSERT_FALSE(panel.scroller->activeCells().empty());
    for (const auto& c : panel.scroller->activeCells()) {
      auto* cell = dynamic_cast<LobbyLeagueCellView*>(c.get());
      ASSERT_NE(cell, nullptr);
      ASSERT_TRUE(cell->item->GetParam().has_value());
      EXPECT_EQ(cell->item->GetParam()->nickname, league + " " + std::to_string(cell->dataIndex));
      EXPECT_EQ(cell->item->GetParam()->type == RankingItemParams::TYPE::My, cell->dataIndex == mine) << cell->dataIndex;
    }
  };
  expectRows("weekly", 1);
  panel.PressToggle();
  script.Drain();
  Frame(2);
  ASSERT_TRUE(GameControl::IsGlintnovaLeague());
  EXPECT_EQ(panel.RowCount(), 4);
  expectRows("nova", 2);
  panel.PressToggle();
  script.Drain();
  Frame(2);
  EXPECT_EQ(panel.RowCount(), 20);
  expectRows("weekly", 1);
}

// A changed nickname or profile picture redraws the league rows in view.
TEST_F(LobbySceneTest, ANicknameOrProfileChangeRedrawsTheRowsInView) {
  std::string mine = "Rin";
  LobbyNeighbours n = script.Make();
  n.weeklyRowCount = [] { return 3; };
  // Reads the nickname by reference each time a row is drawn. Changing the variable alone alters
  // nothing on screen until something asks the provider again, and that is what the test waits
  // for.
  n.weeklyRowParams = [&mine](int32_t index) {
    RankingItemParams p;
    p.nickname = index == 0 ? mine : "other";
    return p;
  };
  scene = std::make_unique<LobbyScene>(n);
  scene->Open(nullptr, view);
  script.Drain();
  Frame(2);
  // Finds the cell by its data index, because the order of the active cells need not match the
  // rows. It gives an empty string when row 0 is out of view or has not been drawn.
  auto ownRow = [this]() -> std::string {
    for (const auto& c : view->leagueView->scroller->activeCells())
      if (auto* cell = dynamic_cast<LobbyLeagueCellView*>(c.get()); cell && cell->dataIndex == 0)
        return cell->item->GetParam() ? cell->item->GetParam()->nickname : "";
    return "";
  };
  EXPECT_EQ(ownRow(), "Rin");
  mine = "Rina";
  // No frame or drain follows before the check, so the redraw has to happen inside the broadcast
  // itself.
  StringArrayTunnel::Notify(BroadcastKey::kAccountUserNickname, nullptr);
  EXPECT_EQ(ownRow(), "Rina");
  mine = "Rino";
  StringArrayTunnel::Notify(BroadcastKey::kAccountUserProfile, nullptr);
  EXPECT_EQ(ownRow(), "Rino");
}

// The arena and ad buttons keep clear of the event button, "..." and the
// rest of the bottom row, and the "more" menu folds out over the league
// panel: every button of the bottom row is whole.
TEST_F(LobbySceneTest, TheArenaButtonAndTheMoreMenuCoverNoOtherButton) {
  Run();
  Frame(2);
  // Turns a button's world corners into a rectangle, with corner 0 as the lower and corner 2 as
  // the upper bound. Working in world space lets buttons under different parents be compared.
  auto box = [](const engine::GameObject& go) {
    engine::Vector3 c[4];
    static_cast<const engine::RectTransform*>(go.transform())->GetWorldCorners(c);
    return engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
  };
  // The comparisons are strict, so two buttons that merely share an edge do not count as
  // overlapping.
  auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
  };
  ASSERT_TRUE(view->eventButton);
  engine::Transform* more = view->moreView->transform()->Find("BtnMore");
  ASSERT_NE(more, nullptr);
  // The arena and ad buttons against each other and every button of the row.
  const engine::Rect arena = box(*view->arenaButtonObj), ad = box(*view->btnAd);
  // A button with no size yet could seem clear of the others without having been tested, so the
  // widths are checked first.
  ASSERT_GT(arena.width, 0);
  ASSERT_GT(ad.width, 0);
  EXPECT_FALSE(overlap(arena, ad));
  std::vector<engine::GameObject*> row = {view->eventButton->gameObject(), more->gameObject(), view->btnReady.get()};
  // A label's parent is the button it names, which brings every labelled button of the row into
  // the check without a list of its own. Entries without a label are passed over.
  for (const auto& label : view->buttonLabels) {
    if (label.label && label.label->transform()->parent()) row.push_back(label.label->transform()->parent()->gameObject());
  }
  for (engine::GameObject* button : row) {
    SCOPED_TRACE(button->name());
    EXPECT_FALSE(overlap(arena, box(*button)));
    EXPECT_FALSE(overlap(ad, box(*button)));
  }
  // The fold-out is drawn after the league panel (later siblings draw on top).
  EXPECT_GT(view->moreView->transform()->GetSiblingIndex(), view->leagueView->transform()->GetSiblingIndex());
}

// The arena button carries its label, shows with the weekly league only and
// hides with the lobby view.
TEST_F(LobbySceneTest, TheArenaButtonIsLabelledAndShowsInTheWeeklyLeagueOnly) {
  Run();
  EXPECT_EQ(view->arenaLabel->text(), "#" + std::to_string(LobbyView::kArenaLabelCode));
  EXPECT_TRUE(view->arenaButtonObj->activeSelf());
  view->Hide();
  EXPECT_FALSE(view->arenaButtonObj->activeSelf());
  view->Show();
  EXPECT_TRUE(view->arenaButtonObj->activeSelf());
  view->leagueView->PressToggle();
  script.Drain();
  view->Hide();
  view->Show();
  EXPECT_FALSE(view->arenaButtonObj->activeSelf()) << "none in the nova league";
  // Switches back to the weekly league, since the mode belongs to the process and not to this
  // scene.
  view->leagueView->PressToggle();
  script.Drain();
}

TEST(LobbySceneHelpers, LaunchLinkKeys) {
  // The last row shows that the host itself may be the text looked for; the key is then
  // "e.tavrin", and the path after it is left out.
  const std::pair<const char*, const char*> rows[] = {
      {"gn://abc?x=e.tavrin", "abc"},
      {"gn://abc?x=other", ""},        // no "e.tavrin"
      {"abc?x=e.tavrin", ""},          // not absolute
      {"gn://a b?x=e.tavrin", ""},     // a host with a space
      {"gn://e.tavrin/x", "e.tavrin"},
  };
  for (const auto& [link, key] : rows) EXPECT_EQ(LobbyScene::UrlSchemeRewardKey(link), key) << link;
}

// The walk starts at the first row, steps by one, wraps at the cell count and stops before the
// last row. From 3 to 1 in a list of 5 it visits 3 and 4, wraps to 0 and stops at 1. Equal ends go
// once round the list instead of giving nothing, and indexes outside the list give an empty walk.
TEST(LobbySceneHelpers, PreloadWalkEndsAndVisitsEachCellAtMostOnce) {
  EXPECT_TRUE(LobbyScene::PreloadWalk(0, 0, 0).empty());     // no cells
  EXPECT_TRUE(LobbyScene::PreloadWalk(-1, -1, 5).empty());   // no row in view
  EXPECT_TRUE(LobbyScene::PreloadWalk(7, 2, 5).empty());     // outside the list
  EXPECT_EQ(LobbyScene::PreloadWalk(2, 2, 4), (std::vector<int32_t>{2, 3, 0, 1}));  // equal: every cell once
  EXPECT_EQ(LobbyScene::PreloadWalk(1, 3, 5), (std::vector<int32_t>{1, 2}));  // up to the last, as the walk runs
  EXPECT_EQ(LobbyScene::PreloadWalk(3, 1, 5), (std::vector<int32_t>{3, 4, 0}));
}

// Ranks count from 0 but are shown from 1, so 0 reads "1" and 999 reads "1,000" with its
// separator. The rate is given one decimal: 12.34 becomes 12.3%. With a negative rank the rate is
// not shown at all.
TEST(LobbySceneHelpers, NovaStanding) {
  EXPECT_EQ(LobbyScene::NovaRankingText(-1, 0), "-");
  EXPECT_EQ(LobbyScene::NovaRankingText(0, 12.34), "1<size=19> (12.3%)</size>");
  EXPECT_EQ(LobbyScene::NovaRankingText(999, 5), "1,000<size=19> (5.0%)</size>");
}

TEST(LobbySceneHelpers, GameMasterEntriesLaterOnesWin) {
  LobbyScene::ApplyGMEvents({{1, 3}, {2, 2}, {1, 5}});
  EXPECT_EQ(IntensifyEventControl::SuccessRate(), 5);
  EXPECT_EQ(IntensifyEventControl::PriceRate(), 2);
  IntensifyEventControl::Close();
}

// One hour later is still the same server date at this time of day. A year or a month earlier
// keeps the day number, so a comparison by day alone would wrongly pass them as equal.
TEST(LobbySceneHelpers, ServerDaysCompareTheWholeDate) {
  const DateTime day = TimeExtension::MsToDateTime(1'800'000'000'000);
  EXPECT_TRUE(LobbyScene::SameServerDay(day, day.AddHours(1)));
  EXPECT_FALSE(LobbyScene::SameServerDay(day, day.AddYears(-1)));
  EXPECT_FALSE(LobbyScene::SameServerDay(day, day.AddMonths(-1)));
}

TEST(LobbyViewTable, LabelsByButtonType) {
  // The codes do not simply follow the order of the menu: Event has 31015008 and Help 31015009, so
  // a formula based on the position would mix these two up.
  const std::pair<LobbyView::BUTTON_TYPE, int32_t> rows[] = {
      {LobbyView::BUTTON_TYPE::Inventory, 31015001}, {LobbyView::BUTTON_TYPE::Mission, 31015002},
      {LobbyView::BUTTON_TYPE::Store, 31015003},     {LobbyView::BUTTON_TYPE::Message, 31015004},
      {LobbyView::BUTTON_TYPE::CardBook, 31015005},  {LobbyView::BUTTON_TYPE::Notice, 31015006},
      {LobbyView::BUTTON_TYPE::Attendance, 31015007}, {LobbyView::BUTTON_TYPE::Help, 31015009},
      {LobbyView::BUTTON_TYPE::Event, 31015008}};
  for (const auto& [type, code] : rows) EXPECT_EQ(LobbyView::LabelCode(type), code) << static_cast<int>(type);
}

TEST_F(LobbySceneTest, TheMoreMenuIsOneEntryShorterWithoutHelp) {
  view->SetHelpButton(true);
  // With and without help differ by 110, the height of one entry: 566 - 110 = 456. Entry 3 is the
  // one that goes, and the background has to shrink with it or an empty gap would remain.
  EXPECT_EQ(view->moreBackgRound->sizeDelta().y, 566);
  EXPECT_TRUE(view->moreButtonObjs[3]->activeSelf());
  view->SetHelpButton(false);
  EXPECT_EQ(view->moreBackgRound->sizeDelta().y, 456);
  EXPECT_FALSE(view->moreButtonObjs[3]->activeSelf());
  view->moreView->OnMore();
  EXPECT_TRUE(view->moreView->IsOpened());
  // Choosing an entry also folds the menu up again, so it does not stay open over the lobby.
  view->moreView->OnCardBook();
  EXPECT_FALSE(view->moreView->IsOpened());
}

TEST_F(LobbySceneTest, TheButtonsTable) {
  std::vector<std::string> opened;
  LobbyNeighbours n = script.Make();
  // Decides which tab the store button opens: tab 2 while nothing is recommended, tab 0 once
  // something is. The tracked name changes along with it.
  bool recommended = false;
  n.hasRecommendedStore = [&recommended] { return recommended; };
  n.track = [&opened](const std::string& name) { opened.push_back("track:" + name); };
  n.openStore = [&opened](int32_t tab) { opened.push_back("store:" + std::to_string(tab)); };
  n.openMailBox = [&opened](LobbyNeighbours::Done cb) {
    opened.push_back("mail");
    cb();
  };
  // Notes whether the lobby is visible at the moment the table opens. It should be hidden by then
  // and come back when the callback reports the table closed, which the last check of the test
  // confirms.
  n.openNovaRewardTable = [&opened, this](LobbyNeighbours::Done cb) {
    opened.push_back(std::string("nova table, view ") + (view->btnReady->activeSelf() ? "shown" : "hidden"));
    cb();
  };
  // Answering true means the ad was watched to its end; the scene then closes the popups before it
  // asks for the reward, as the order of the last two records shows.
  n.openLobbyAd = [&opened](LobbyNeighbours::Flag cb) {
    opened.push_back("ad");
    cb(true);  // watched
  };
  n.closePopupsForce = [&opened] { opened.push_back("popups closed"); };
  n.getAdReward = [&opened](LobbyNeighbours::Done cb) {
    opened.push_back("ad reward");
    cb();
  };
  scene = std::make_unique<LobbyScene>(n);
  scene->Open(nullptr, view);
  script.Drain();
  // Set by hand so that the later check can show that pressing the mail button takes the mark
  // away.
  view->SetMessageNewMark(true);

  view->OnStore(nullptr);
  recommended = true;
  view->OnStore(nullptr);
  view->OnMessage(nullptr);
  view->OnClickNovaRewardInfo(nullptr);
  view->OnClickAd(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"track:shopDiamond", "store:2", "track:shopRecommend", "store:0", "mail",
                                              "nova table, view hidden", "ad", "popups closed", "ad reward"}));
  EXPECT_FALSE(view->GetMessageMarkState());
  EXPECT_TRUE(ViewShown());  // shown again when the table closes
}

// The panel's list: cells named by their data index, drawn by the provider
// they stored first, a tap naming the row to the lobby.
TEST_F(LobbySceneTest, ThePanelsCellsKeepTheirRowAndTheirFirstProvider) {
  std::vector<std::string> heard;
  LobbyNeighbours n = script.Make();
  n.weeklyRowCount = [] { return 20; };
  n.weeklyRowParams = [](int32_t index) {
    RankingItemParams p;
    p.rank = index;
    p.nickname = "first " + std::to_string(index);
    p.score = 1000 - index;
    return p;
  };
  // Gives every index a valid id, so each tap may open a player's info; only index 2 counts as the
  // player's own.
  n.weeklyRow = [](int32_t index) { return std::optional<LobbyNeighbours::RankingRow>({100 + index, index == 2}); };
  n.openInfo = [&heard](int32_t index, bool isMe) { heard.push_back(std::to_string(index) + (isMe ? " me" : "")); };
  scene = std::make_unique<LobbyScene>(n);
  scene->Open(nullptr, view);
  script.Drain();
  Frame(2);
  LobbyLeagueView& panel = *view->leagueView;
  engine::RecyclingScrollList& list = *panel.scroller;
  ASSERT_GT(list.activeCells().size(), 1u);
  for (const auto& c : list.activeCells()) {
    auto* cell = dynamic_cast<LobbyLeagueCellView*>(c.get());
    ASSERT_NE(cell, nullptr);
    // The name is more than a label: a press passes it to the lobby, which reads the row index
    // back from it. A recycled cell that kept its old name would open the wrong player.
    EXPECT_EQ(cell->gameObject()->name(), std::to_string(cell->dataIndex));
    EXPECT_TRUE(cell->IsInstantiate());
    ASSERT_NE(cell->item.get(), nullptr);
    ASSERT_TRUE(cell->item->GetParam().has_value());
    EXPECT_EQ(cell->item->GetParam()->nickname, "first " + std::to_string(cell->dataIndex));
  }
  // A second provider: the cells made keep theirs and their rows, drawn for
  // their new data indexes once scrolled.
  panel.SetData(20, [](LeagueRankingRow&, int32_t index) {
    RankingItemParams p;
    p.nickname = "second " + std::to_string(index);
    return p;
  });
  // Puts row 3 at the start of the view, so cells are reused for new indexes after the second
  // provider was given. They still draw "first" rows, because a cell keeps the provider it was
  // made with.
  list.SetScrollPosition(list.GetCellStart(3));
  Frame(2);
  for (const auto& c : list.activeCells()) {
    auto* cell = dynamic_cast<LobbyLeagueCellView*>(c.get());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->item->GetParam()->nickname, "first " + std::to_string(cell->dataIndex)) << cell->dataIndex;
    EXPECT_EQ(cell->item->gameObject()->transform()->parent(), cell->transform());
  }
  // A tap on a cell's button names its row.
  for (const auto& c : list.activeCells()) {
    auto* cell = dynamic_cast<LobbyLeagueCellView*>(c.get());
    // Only the cell that shows row 3 is tapped. Row 3 is not the player's own, so exactly one
    // plain "3" is heard.
    if (cell->dataIndex != 3) continue;
    cell->button->onClick().Invoke();
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"3"}));
}

// 600 frames of the lobby with its league panel filled, the week's
// countdown running and the daily roll-over check allocate nothing, and the
// countdown is formatted once a shown second.
TEST_F(LobbySceneTest, SixHundredFramesOfThePanelAndTheRollOverCheckAllocateNothing) {
  LeagueWeeklyInfo info;
  info.leagueClass = LeagueWeeklyClass::CLASS_B1;
  // The week ends in 6 days, 5 hours, 4 minutes and 3 seconds, given in milliseconds. The 660
  // warm-up frames take 11 s at 60 frames a second, so the countdown then reads 06:05:03:52, which
  // is why the check below expects "06:05:03:".
  info.endAt = kNow + ((6 * 24 + 5) * 60 + 4) * 60'000LL + 3'000;
  info.lastWeekAverage.assign(15, 0);
  LeagueControl::Open(info);
  LobbyNeighbours n = script.Make();
  n.weeklyRowCount = [] { return 20; };
  n.weeklyRowParams = [](int32_t index) {
    RankingItemParams p;
    p.rank = index;
    p.nickname = "player " + std::to_string(index);
    p.score = 1000 - index;
    return p;
  };
  script.dailyEnd = kNow + 3'600'000;  // not reached in ten seconds
  scene = std::make_unique<LobbyScene>(n);
  scene->Open(nullptr, view);
  script.Drain();
  // The indicator fades out, the cells are made, and ten shown seconds put
  // every digit into the font's glyph cache.
  for (int i = 0; i < 660; ++i) {
    // The clock moves with the frame, is then read by TimeControl, and only after that does the
    // scene look at it. The measured loop below keeps the same order.
    Frame();
    TimeControl::Update();
    scene->Update();
  }
  ASSERT_FALSE(LoadingIndicator::IsActive());
  ASSERT_GT(view->leagueView->scroller->activeCells().size(), 0u);
  const std::string shown(view->leagueView->remaining->text());
  EXPECT_EQ(shown.substr(0, 9), "06:05:03:") << shown;
  // Both starting counts are taken before the allocation counter exists, so the measured block
  // holds the frame work alone.
  const int32_t formats = view->leagueView->FormatCount();
  const auto lists = std::count(script.calls.begin(), script.calls.end(), "getMissionList");
  {
    engine::test::AllocationCounter count;
    for (int i = 0; i < 600; ++i) {
      Frame();
      TimeControl::Update();
      scene->Update();
    }
    EXPECT_EQ(count.Count(), 0);
  }
  // Ten seconds of countdown should give ten new texts. One more or less is allowed because the
  // block need not begin exactly on a change of second.
  EXPECT_NEAR(view->leagueView->FormatCount() - formats, 10, 1) << "once a second over ten seconds";
  EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "getMissionList"), lists);
  info.endAt = 0;
  LeagueControl::Open(info);
  LeagueControl::Close();
}

// The parts are days, hours, minutes and seconds, each with two digits. The countdown may be
// updated on every frame, but a new text is made only when the second shown differs from the last
// one.
TEST(LobbyLeagueCountdown, FormatsOnlyWhenTheShownSecondChanges) {
  EXPECT_EQ(LobbyLeagueView::FormatRemainingTime(TimeSpan(1, 2, 3, 4)), "01:02:03:04");
  EXPECT_EQ(LobbyLeagueView::FormatRemainingTime(TimeSpan(12, 0, 0, 9)), "12:00:00:09");
  engine::ManualEngine engine;
  auto* object = engine::GameObject::Create("League");
  auto* league = object->AddComponent<LobbyLeagueView>();
  // 600 frames of a 60th of a second: ten shown seconds.
  for (int frame = 0; frame < 600; ++frame)
    league->UpdateRemainingTime(TimeSpan(100 * kTicksPerSecond - kTicksPerSecond / 120 - frame * kTicksPerSecond / 60));
  // The loop starts half a frame below 100 s, so no step lands exactly on a whole second. The
  // first frame shows 99 and the last, at about 90.008 s, shows 90, which makes ten different
  // seconds.
  EXPECT_EQ(league->FormatCount(), 10);
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

// The event button on the manual clock: emblems turn every 2 s, and a passed
// end time or a new server day is reported once, not on every frame.
class LobbyEventButtonTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    TimeControl::SetServerTime(start);
    TimeControl::Update();
    BuildLobbySceneRoot();
    view = engine::GameObject::Find("LobbyScene")->GetComponent<LobbyView>();
    button = view->eventButton.get();
    // There is no lobby scene in this fixture, so the button's two reports go straight to
    // counters. In the running lobby they would make the scene refresh or reset the event.
    button->BindEvent(LobbyEventButton::EVENT::Refresh, [this] { ++refreshes; });
    button->BindEvent(LobbyEventButton::EVENT::Reset, [this] { ++resets; });
  }
  void TearDown() override {
    TimeControl::Reset();
    PersistentUiTest::TearDown();
  }
  // TimeControl is updated after each frame so that the server clock the button reads moves along
  // with the engine's.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Frame();
      TimeControl::Update();
    }
  }
  // Sets the button up and then shows the view, because there is no start chain here that would do
  // it.
  void RefreshIn(LobbyEventButton::STATE state, int64_t endMs, LobbyEventButton::EmblemPaths emblems = {}) {
    button->Refresh(state, "", emblems, TimeExtension::MsToDateTime(endMs));
    view->Show();
  }
  // Not a constant, because the server-day test moves it close to midnight. SetUp has used the
  // first value by then, so that test has to set the server time again.
  int64_t start = 1'800'000'000'000;
  LobbyView* view = nullptr;
  LobbyEventButton* button = nullptr;
  int refreshes = 0;
  int resets = 0;
};

TEST_F(LobbyEventButtonTest, ThreeEmblemsTurnEveryTwoSeconds) {
  RefreshIn(LobbyEventButton::STATE::Enabled, start + 3'600'000, LobbyEventButton::EmblemPaths(3));
  ASSERT_EQ(button->EmblemCount(), 3u);
  std::vector<int32_t> shown{button->CurrentEmblemIndex()};
  // Three steps of 125 frames come to 6.25 s, which passes the turns at 2, 4 and 6 s. The index
  // goes 1, 2 and back to 0, so the round closes.
  for (int step = 0; step < 3; ++step) {
    Frames(125);  // a little over 2 s at 60 frames a second
    shown.push_back(button->CurrentEmblemIndex());
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 0}));
  EXPECT_TRUE(button->IsEmblemShown(0));
  EXPECT_FALSE(button->IsEmblemShown(1));
}

TEST_F(LobbyEventButtonTest, StatesShowTheirParts) {
  RefreshIn(LobbyEventButton::STATE::New, start + 3'600'000);
  EXPECT_TRUE(button->mark->activeSelf());
  EXPECT_TRUE(button->icon->activeSelf());
  EXPECT_FALSE(button->emblem->activeSelf());  // no emblems
  EXPECT_TRUE(view->IsEvent());
  // Called on the button directly with the view still up, so the change from a running event to a
  // closed one has to show without another Show. The default end time goes with there being no
  // event.
  button->Refresh(LobbyEventButton::STATE::Closed, "#21700321", {}, DateTime());
  EXPECT_FALSE(button->icon->activeSelf());
  EXPECT_TRUE(button->closed->gameObject()->transform()->parent()->gameObject()->activeSelf());  // "-message"
  EXPECT_EQ(button->closed->text(), "#21700321");
  EXPECT_FALSE(view->IsEvent());
}

TEST_F(LobbyEventButtonTest, APassedEndIsReportedOnce) {
  // The end already lies a second in the past when the button is set. Ten seconds of frames
  // follow, and the button must remember that it has reported this end; otherwise it would ask for
  // a refresh on each of the 600 frames.
  RefreshIn(LobbyEventButton::STATE::Enabled, start - 1000);
  Frames(600);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(resets, 0);
}

TEST_F(LobbyEventButtonTest, ANewServerDayIsReportedOnce) {
  // 23:59:55 on the server's wall clock (UTC+9).
  const int64_t dayMs = 86'400'000;
  // Shifts to the server's wall clock to find how far into the day it is. From 17:00 the next line
  // takes off 17 hours, adds a whole day and subtracts 5 s, so start moves on by 6 h 59 min 55 s
  // to 23:59:55.
  const int64_t wall = start + 9 * 3'600'000;
  start = start - wall % dayMs + dayMs - 5'000;
  TimeControl::SetServerTime(start);
  TimeControl::Update();
  // The end is three days away, so only the change of date can be reported and the refresh count
  // must stay at 0.
  RefreshIn(LobbyEventButton::STATE::Enabled, start + 3 * dayMs);
  // Ten seconds of frames cross midnight after about five, leaving several seconds in which a
  // second report would show up.
  Frames(600);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(refreshes, 0);
}

}  // namespace
}  // namespace gn
