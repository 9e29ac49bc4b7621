// The league week's end on the player's road, headless on the manual clock
// against the stand-in server run as its own process with its test clock: a
// returning player holding a jump-up ticket plays a weekly song and the
// day's nova song; then both clocks move to one second past the week's end
// and the player comes back to the lobby from the inventory. The
// lobby's chain shows the week's final ranking, offers the jump-up (taken
// with the ticket), shows the promotion and delivers the week's reward, and
// then the nova week's ranking and its reward. The server then holds the new
// class, one taken claim per league, the ticket spent and the client's
// balances; a second arrival asks for nothing more and grants nothing twice.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "features/account/player/user_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/league_control.h"
#include "features/league/league_result_popups.h"
#include "features/league/lobby_league_view.h"
#include "features/league/nova/nova_league_popups.h"
#include "features/lobby/lobby_scene.h"
#include "features/lobby/lobby_view.h"
#include "features/reward/reward_popup.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "play/session/game_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class LeagueWeekEndRoad : public integration::LobbyRoad {
 protected:
  LeagueWeekEndRoad() : LobbyRoad("gn_league_week_end") {
    serverFlags_ = {"--test-clock"};
    frameBudget_ = kFrameLimit * 20;
  }

  static bool InTheLobbysWait() {
    return SceneControl::SceneId() == SCENE_TYPE::Lobby && SceneControl::SceneInstance() &&
           SceneControl::SceneInstance()->State() == static_cast<int32_t>(LobbyScene::STATE::WaitDone) &&
           Popup::Focused() == nullptr;
  }
  static SelectMusicScene* Selection() { return dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance()); }
  bool ToTheSelection() {
    if (!Until(InTheLobbysWait) || !Then("tap LobbyScene/Canvas/BtnReady")) return false;
    return Until([] {
      return Selection() && Selection()->View() &&
             Selection()->State() == static_cast<int32_t>(SelectMusicScene::STATE::WaitDone) &&
             !Selection()->View()->IsTouchLockActive() && Popup::Focused() == nullptr;
    });
  }
  // From the lobby to the inventory and back: the lobby opens again.
  bool ThroughTheInventory() {
    return Until(InTheLobbysWait) && Then(R"(
tap LobbyScene/Canvas/WithEventButton/BtnInventory
wait InventoryScene/Canvas/BtnBack 2400
frames 30
tap InventoryScene/Canvas/BtnBack
)");
  }
  bool PlayFromTheSelection() {
    return Tap(*Selection()->View()->BtnStart()->gameObject()) && PlayEveryNoteToTheResult(false) &&
           ThroughTheResultToTheLobby();
  }
  // The kind of a popup the chain shows, for its screenshot's name.
  static std::string KindOf(Popup* p) {
    if (dynamic_cast<LeagueRankingPopup*>(p)) return "league_ranking";
    if (dynamic_cast<LeagueJumpUpPopup*>(p)) return "jump_up_offer";
    if (dynamic_cast<LeagueJumpUpUsePopup*>(p)) return "jump_up_use";
    if (dynamic_cast<LeagueResultPopup*>(p)) return "league_result";
    if (dynamic_cast<NovaLeagueRankingPopup*>(p)) return "nova_ranking";
    if (dynamic_cast<RewardPopup*>(p)) return "reward";
    return "other";
  }
  // Frames pass with OK pressed on each popup on top once it has settled (a
  // touch-locked one again until it takes it), the first of each kind
  // photographed, until the lobby's chain has reached its wait.
  bool ThroughTheChain() {
    Popup* last = nullptr;
    int settled = 0;
    return Until([&] {
      if (InTheLobbysWait()) return true;
      Popup* top = Popup::Focused();
      if (top == nullptr || !top->IsStarted()) return false;
      if (top != last) {
        last = top;
        settled = 0;
      }
      ++settled;
      if (settled == 30) {
        const std::string kind = KindOf(top);
        seen_.push_back(kind);
        if (shot_.insert(kind).second)
          engine::Host::Script()->Parse("shot " + std::to_string(10 + shot_.size()) + "_" + kind + ".png", nullptr);
      }
      if (settled % 60 == 40) top->OnClick(top->BtnOK().gameObject.get());
      return false;
    });
  }
  int Seen(const std::string& kind) const { return static_cast<int>(std::count(seen_.begin(), seen_.end(), kind)); }
  // The server's clock set, and the game's moved with it.
  void BothClocksAt(int64_t ms) {
    httplib::Client http("127.0.0.1", server_->port());
    auto set = http.Post(("/test/clock?set=" + std::to_string(ms)).c_str());
    ASSERT_TRUE(set);
    ASSERT_EQ(set->status, 200);
    TimeControl::SetServerTime(ms);
    ASSERT_TRUE(Then("frames 2"));
  }
  std::optional<int64_t> Wallet(const char* kind) const {
    return ServerInt((std::string("SELECT amount FROM wallet WHERE owner = ? AND kind = '") + kind + "'").c_str(),
                     {UserControl::ObjectID()});
  }

  std::vector<std::string> seen_;
  std::set<std::string> shot_;
};

TEST_F(LeagueWeekEndRoad, TheWeeksEndShowsTheRankingTakesTheJumpUpPromotesRewardsAndPaysTheNovaWeekOnce) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  // The sample player's jump-up ticket, granted earlier.
  ServerExec("INSERT OR REPLACE INTO held_item (owner, kind, code, count) SELECT object_id, 25, 1, 1 FROM player");
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  const int64_t me = UserControl::ObjectID();
  const int64_t end = LeagueControl::EndTimeMs();
  ASSERT_GT(end, TimeControl::CurrentTimeMs());
  const int64_t startClass = ServerInt("SELECT league_class FROM league_player WHERE object_id = ?", {me}).value_or(-1);

  // A weekly play of a song of the list, as the returning road picks it.
  ASSERT_TRUE(ToTheSelection()) << Where();
  ASSERT_TRUE(Then("tap SelectMusicScene/SlotView/Scroller/Viewport/Content/10\nframes 60")) << Where();
  ASSERT_TRUE(PlayFromTheSelection()) << Where();
  // The day's nova song, free.
  ASSERT_TRUE(Until(InTheLobbysWait)) << Where();
  ASSERT_TRUE(Then("tap League/Toggle\nframes 30")) << Where();
  ASSERT_TRUE(GameControl::IsGlintnovaLeague());
  ASSERT_TRUE(ToTheSelection()) << Where();
  ASSERT_TRUE(PlayFromTheSelection()) << Where();
  ASSERT_TRUE(Until(InTheLobbysWait)) << Where();
  ASSERT_TRUE(Then("tap League/Toggle\nframes 30\nshot 01_lobby_before_the_end.png")) << Where();
  ASSERT_FALSE(GameControl::IsGlintnovaLeague());
  EXPECT_EQ(UserControl::FindJumpUpTicketCount(), 1);

  // Both clocks two minutes before the week's end (the days between pass:
  // the session is renewed on the way back to the lobby), then one second
  // past it; each time the player comes back to the lobby from the inventory.
  BothClocksAt(end - 120'000);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(ThroughTheInventory()) << Where();
  ASSERT_TRUE(ThroughTheChain()) << Where();
  EXPECT_EQ(LeagueControl::EndTimeMs(), end) << "the lobby's countdown reads the server's week end";
  EXPECT_EQ(Seen("league_ranking") + Seen("nova_ranking"), 0) << "nothing before the end";
  seen_.clear();
  BothClocksAt(end + 1000);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(ThroughTheInventory()) << Where();
  ASSERT_TRUE(ThroughTheChain()) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 30_lobby_new_week.png")) << Where();
  EXPECT_EQ(Seen("league_ranking"), 1);
  EXPECT_EQ(Seen("jump_up_offer"), 1);
  EXPECT_EQ(Seen("jump_up_use"), 1);
  EXPECT_EQ(Seen("league_result"), 1);
  EXPECT_EQ(Seen("nova_ranking"), 1);
  EXPECT_GE(Seen("reward"), 2) << "the week's and the nova week's rewards";

  // The server: the class promoted and jumped, one taken claim per league,
  // the ticket spent, the balances the client's.
  const auto claimed = ServerInt("SELECT jumped_class FROM league_claim WHERE object_id = ?", {me});
  ASSERT_TRUE(claimed.has_value());
  EXPECT_GT(*claimed, startClass + 1) << "promoted, then a class more";
  EXPECT_EQ(ServerInt("SELECT league_class FROM league_player WHERE object_id = ?", {me}), claimed);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM league_claim WHERE object_id = ? AND taken = 1 AND jumped = 1", {me}), 1);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM nova_claim WHERE object_id = ? AND taken = 1", {me}), 1);
  EXPECT_EQ(ServerInt("SELECT SUM(count) FROM held_item WHERE owner = ? AND kind = 25", {me}), 0) << "the ticket spent";
  EXPECT_EQ(UserControl::FindJumpUpTicketCount(), 0);
  EXPECT_EQ(Wallet("freeDiamond").value_or(0), UserControl::FreeDiamond());
  EXPECT_EQ(Wallet("diamond").value_or(0), UserControl::PaidDiamond());
  EXPECT_EQ(Wallet("freeRhythmPoint").value_or(0) + Wallet("rhythmPoint").value_or(0), UserControl::RhythmPoint());
  EXPECT_GT(LeagueControl::EndTimeMs(), end) << "the new week's end";
  // The new week's group in the panel: the jumped class, the server's new
  // group as the real rows, the player's week not yet played.
  EXPECT_EQ(static_cast<int64_t>(LeagueControl::LeagueClass()), *claimed);
  if (engine::GameObject* root = engine::GameObject::Find("LobbyScene")) {
    LobbyView* view = root->GetComponent<LobbyView>();
    ASSERT_TRUE(view && view->leagueView && view->leagueView->leagueClass);
    EXPECT_EQ(view->leagueView->leagueClass->Index(), *claimed);
    EXPECT_EQ(view->leagueView->RowCount(), LeagueControl::MaxCount);
  } else {
    ADD_FAILURE() << "no lobby";
  }
  const auto newWeek = ServerInt("SELECT MAX(week_start) FROM league_member WHERE object_id = ?", {me});
  ASSERT_TRUE(newWeek.has_value());
  EXPECT_GT(*newWeek + 7LL * 24 * 60 * 60 * 1000, end) << "a group of the new week";
  EXPECT_EQ(ServerInt("SELECT league_class FROM league_member WHERE object_id = ? AND week_start = ?", {me, *newWeek}),
            claimed);
  std::set<int64_t> serverGroup, clientGroup;
  for (int64_t offset = 0;; ++offset) {
    const auto id = ServerInt(
        "SELECT m.object_id FROM league_member m JOIN league_member me ON me.object_id = ? AND me.week_start = ? AND "
        "m.week_start = me.week_start AND m.league_class = me.league_class AND m.group_no = me.group_no "
        "ORDER BY m.object_id LIMIT 1 OFFSET ?",
        {me, *newWeek, offset});
    if (!id) break;
    serverGroup.insert(*id);
  }
  for (const auto& row : LeagueControl::RankingList())
    if (row && row->User && row->User->ObjectID() != -1) clientGroup.insert(row->User->ObjectID());
  EXPECT_EQ(clientGroup, serverGroup);
  ASSERT_NE(LeagueControl::MyRanking(), nullptr);
  EXPECT_EQ(LeagueControl::MyRanking()->Score, 0) << "nothing played in the new week";
  const int64_t free = UserControl::FreeDiamond();

  // A second arrival: nothing more is shown, claimed or granted.
  seen_.clear();
  ASSERT_TRUE(ThroughTheInventory()) << Where();
  ASSERT_TRUE(ThroughTheChain()) << Where();
  EXPECT_EQ(Seen("league_ranking") + Seen("nova_ranking") + Seen("reward") + Seen("league_result"), 0);
  EXPECT_EQ(UserControl::FreeDiamond(), free);
  EXPECT_EQ(Wallet("freeDiamond").value_or(0), free);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM league_claim WHERE object_id = ?", {me}), 1);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM nova_claim WHERE object_id = ?", {me}), 1);
}

}  // namespace
}  // namespace gn
