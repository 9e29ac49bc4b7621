// A league week of the three sample members, headless on the manual clock
// against the stand-in server run as its own process with its test clock,
// each member with a game folder of its own (one game runs at a time, so
// every arrival is a start from the title). The week: on a Monday the three
// arrive and share one group of the lowest class (filled out on the
// client); they play on several days, both clocks moved a day between,
// weekly and nova songs (nova on several days), Yuna passing Rika, whose
// next arrival shows the one gift naming her; at every arrival the lobby's
// countdown reads the server's week end and the chain shows one gift popup
// per gift the server held. The week's end (on a week whose plays stand in
// the server's database): each member's lobby at Monday 00:00:01 shows the
// final ranking, the jump-up offer (taken with Yuna's ticket), the class
// change, the rewards and the nova week's ranking, once. Screenshots go to
// road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "content/tool/content_builder.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/card_book/card_get_popup.h"
#include "features/league/headphone_popups.h"
#include "features/league/league_control.h"
#include "features/league/league_result_popups.h"
#include "features/league/nova/nova_league_popups.h"
#include "features/lobby/lobby_scene.h"
#include "features/reward/reward_popup.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "play/session/game_control.h"
#include "tests/integration/lobby_road.h"
#include "tests/integration/test_clock.h"

namespace gn {
namespace {

constexpr int64_t kHourMs = 60LL * 60 * 1000;
constexpr int64_t kDayMs = 24 * kHourMs;

struct Member {
  std::string nickname, email, password;
  std::filesystem::path folder;
  int64_t id = -1;
};

class LeagueWholeWeekRoad : public integration::LobbyRoad {
 protected:
  LeagueWholeWeekRoad() : LobbyRoad("gn_league_week") {
    serverFlags_ = {"--test-clock", "--players", content::DefaultSourceFolder() + "/../players/players.json"};
    frameBudget_ = kFrameLimit * 3;  // per start: an arrival and up to two plays
  }
  void TearDown() override {
    LobbyRoad::TearDown();
    for (auto& m : members_)
      if (m.folder != gameData_) std::filesystem::remove_all(m.folder);
  }

  static bool InTheLobbysWait() {
    return SceneControl::SceneId() == SCENE_TYPE::Lobby && SceneControl::SceneInstance() &&
           SceneControl::SceneInstance()->State() == static_cast<int32_t>(LobbyScene::STATE::WaitDone) &&
           Popup::Focused() == nullptr;
  }
  static std::string KindOf(Popup* p) {
    if (dynamic_cast<TakeHeadphonePopup*>(p)) return "gift";
    if (dynamic_cast<LeagueRankingPopup*>(p)) return "league_ranking";
    if (dynamic_cast<LeagueJumpUpPopup*>(p)) return "jump_up_offer";
    if (dynamic_cast<LeagueJumpUpUsePopup*>(p)) return "jump_up_use";
    if (dynamic_cast<LeagueResultPopup*>(p)) return "league_result";
    if (dynamic_cast<NovaLeagueRankingPopup*>(p)) return "nova_ranking";
    if (dynamic_cast<RewardPopup*>(p)) return "reward";
    if (dynamic_cast<CardGetPopup*>(p)) return "reveal";
    return "other";
  }

  // The member's arrival: the game started on its folder (logging in on the
  // first), then the lobby's chain to its wait, each popup answered OK once
  // it has settled (the jump-up offer declined with X unless `jumpUp`), the
  // first of each league kind of the arrival photographed.
  bool Arrive(Member& m, bool jumpUp = false) {
    engine::Host::Stop();
    gameData_ = m.folder;
    const int64_t waiting = GiftsFor(m.id).value_or(-1);
    Start("to_title.txt");
    if (ThroughTheChain(m, jumpUp)) {
      // One popup per gift the server held for the member, each naming a
      // member of the group; none left on the server.
      EXPECT_EQ(static_cast<int64_t>(gifts_.size()), waiting) << m.nickname;
      for (const auto& giver : gifts_)
        EXPECT_TRUE(giver == "Yuna" || giver == "Rika" || giver == "Rin") << m.nickname << " <- " << giver;
      EXPECT_EQ(GiftsFor(m.id), 0) << m.nickname;
      return true;
    }
    engine::Host::Script()->Parse("shot 99_" + m.nickname + "_stuck.png\nframes 2", nullptr);
    Run();
    return false;
  }
  // The member's first start on its new device: the login, up to its
  // notice (the lobby is not reached, so no league call is made).
  bool LogIn(Member& m) {
    engine::Host::Stop();
    gameData_ = m.folder;
    Start("member_login_start.txt");
    const bool in = Run() && Then("tap InputBase/Input0\ntype " + m.email + "\nsubmit\nframes 2\ntap InputBase/Input1\n"
                                  "frames 2\ntype " + m.password + "\nsubmit\nframes 2\ntap Contents/BtnOk\n"
                                  "wait MessageBase/Message0 1200\nframes 10");
    m.id = UserControl::ObjectID();
    // The first-visit helps count as seen, as for the roads' new guests.
    for (const char* topic : {"League", "Music", "Card", "CardBook", "Message", "Store", "NovaLeague", "NovaMusic"})
      engine::Preferences::SetString(std::string("help_full_") + topic, "True");
    engine::Preferences::Save();
    engine::Host::Stop();
    return in;
  }
  bool ThroughTheChain(Member& m, bool jumpUp) {
    seen_.clear();
    gifts_.clear();
    std::string error;
    if (!engine::Host::Script()->Parse("frames 8000", &error)) return false;
    Popup* last = nullptr;
    int settled = 0;
    std::optional<engine::Vector2> touch;
    const int64_t until = engine::Host::FramesRun() + 8000;
    return Run([&] {
      if (InTheLobbysWait()) return true;
      if (engine::Host::FramesRun() > until) return true;
      Popup* top = Popup::Focused();
      if (top == nullptr || !top->IsStarted()) return false;
      if (top != last) last = top, settled = 0;
      if (++settled == 40) {
        const std::string kind = KindOf(top);
        seen_.push_back(kind);
        if (auto* gift = dynamic_cast<TakeHeadphonePopup*>(top)) gifts_.push_back(gift->nickname->text());
        if (kind != "other" && shot_.insert(m.nickname + kind).second)
          engine::Host::Script()->Parse("shot " + std::to_string(10 + shot_.size()) + "_" + m.nickname + "_" + kind + ".png",
                                        nullptr);
      }
      if (touch) {
        engine::Input::InjectTouchUp(9, *touch);
        touch.reset();
      }
      if (settled % 60 == 50 && dynamic_cast<CardGetPopup*>(top)) {
        // A reveal moves on by a touch on its laid-out cards' OK once it
        // shows, else on the sealed pack or card.
        engine::GameObject* target = top->gameObject();
        for (engine::Transform* t : top->gameObject()->GetComponentsInChildren<engine::Transform>())
          if (t->gameObject()->name() == "BtnOk" && t->gameObject()->activeInHierarchy()) target = t->gameObject();
        if ((touch = engine::InputScript::ScreenCentre(*target))) engine::Input::InjectTouchDown(9, *touch);
      } else if (settled % 60 == 50) {
        if (KindOf(top) == "jump_up_offer" && !jumpUp) top->OnX();
        else if (top->BtnOK().gameObject) top->OnClick(top->BtnOK().gameObject.get());
        else top->OnOk();
      }
      return false;
    }) && InTheLobbysWait();
  }

  static SelectMusicScene* Selection() { return dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance()); }
  // From the lobby's wait a cleared play (of the selection's slot, or of
  // the day's nova song) and back to the lobby through the result, its
  // popups answered.
  bool Play(int slot, bool nova = false) {
    if (!Until(InTheLobbysWait)) return false;
    if (nova && (!Then("tap League/Toggle\nframes 30") || !GameControl::IsGlintnovaLeague())) return false;
    if (!Then("tap LobbyScene/Canvas/BtnReady") || !Until([] {
          return Selection() && Selection()->View() &&
                 Selection()->State() == static_cast<int32_t>(SelectMusicScene::STATE::WaitDone) &&
                 !Selection()->View()->IsTouchLockActive() && Popup::Focused() == nullptr;
        }))
      return false;
    const std::string cell = "SelectMusicScene/SlotView/Scroller/Viewport/Content/" + std::to_string(slot);
    if (!nova && !Then("wait " + cell + " 900\nframes 60\ntap " + cell + "\nframes 60"))
      return false;
    if (!Tap(*Selection()->View()->BtnStart()->gameObject()) || !PlayEveryNoteToTheResult(false)) return false;
    // A play scoring high enough draws a hidden game after the result: it is
    // played through too, and its result leads to the lobby.
    for (int hidden = 0;; ++hidden) {
      if (ThroughTheResultToTheLobby([&] {
            auto* result = dynamic_cast<ResultScene*>(SceneControl::SceneInstance());
            if (result == nullptr || !Tap(*result->View()->btnLobby->gameObject())) return false;
            return Until([] {
              const SCENE_TYPE scene = SceneControl::SceneId();
              if (scene == SCENE_TYPE::Lobby || scene == SCENE_TYPE::IngameLoading) return true;
              if (Popup* top = Popup::Focused(); top && top->IsStarted()) top->OnOk();
              return false;
            });
          }))
        return true;
      if (hidden == 2 || SceneControl::SceneId() != SCENE_TYPE::IngameLoading || !PlayEveryNoteToTheResult(false))
        return false;
      hiddenPlays_.push_back(GameControl::SelectedMusicCode());
    }
  }

  // The server's week end the lobby's countdown reads.
  void CountdownReadsTheServer(int64_t weekStart) {
    EXPECT_EQ(LeagueControl::EndTimeMs(), weekStart + 7 * kDayMs) << "the lobby's countdown";
  }
  std::optional<int64_t> GiftsFor(int64_t receiver) const {
    return ServerInt("SELECT COUNT(*) FROM league_gift WHERE receiver = ?", {receiver});
  }
  int64_t Wallet(int64_t owner, const char* kind) const {
    return ServerInt((std::string("SELECT amount FROM wallet WHERE owner = ? AND kind = '") + kind + "'").c_str(),
                     {owner})
        .value_or(0);
  }
  void Clocks(int64_t ms) {
    integration::BothClocksAt(server_->port(), ms);
    ASSERT_FALSE(HasFatalFailure());
  }

  void SampleMembers() {
    members_ = {{"Yuna", "yuna@example.com", "deck1234", gameData_},
                {"Rika", "rika@example.com", "rename12", integration::FreshFolder("gn_league_week_rika_")},
                {"Rin", "rin@example.com", "gift1234", integration::FreshFolder("gn_league_week_rin_")}};
  }
  // The start of the next week, Monday 00:00 on the server's wall clock (UTC+9).
  int64_t NextMonday() const {
    const int64_t now = integration::ServerClockNow(server_->port());
    const int64_t zone = 9 * kHourMs;
    const int64_t days = (now + zone) / kDayMs;
    return (days + 7 - (days + 3) % 7) * kDayMs - zone;
  }

  std::vector<Member> members_;
  std::vector<std::string> seen_, gifts_;
  std::vector<int16_t> hiddenPlays_;
  std::set<std::string> shot_;
};

TEST_F(LeagueWholeWeekRoad, ThreeMembersShareAGroupAndPlayOnSeveralDaysTakingTheirGifts) {
  SampleMembers();
  Member& yuna = members_[0];
  Member& rika = members_[1];
  Member& rin = members_[2];
  const int64_t weekStart = NextMonday();
  // The logins (at the server's own time) reach the title's league call:
  // the members are taken out of that week's groups again, so that their
  // league begins on the Monday.
  for (auto& m : members_) ASSERT_TRUE(LogIn(m)) << m.nickname << ": " << Where();
  ServerExec("DELETE FROM league_member; DELETE FROM league_player");
  Clocks(weekStart + 10 * kHourMs);

  // Monday: the three arrive and share one group of the lowest class;
  // Rika clears a song. (Each start's first weekly play takes the song at
  // the same place of the fresh list; equal scores rank the later first.)
  for (auto& m : members_) {
    ASSERT_TRUE(Arrive(m)) << m.nickname << ": " << Where();
    EXPECT_EQ(m.id, UserControl::ObjectID());
    CountdownReadsTheServer(weekStart);
    EXPECT_EQ(LeagueControl::LeagueClass(), LeagueWeeklyClass::CLASS_B1) << m.nickname;
    if (&m == &rika) {
      ASSERT_TRUE(Play(10)) << Where();
    }
  }
  EXPECT_EQ(ServerInt("SELECT COUNT(DISTINCT group_no) FROM league_member WHERE week_start = ? AND league_class = 0 "
                      "AND object_id IN (?, ?, ?)",
                      {weekStart, yuna.id, rika.id, rin.id}),
            1)
      << "one group";
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM league_member WHERE week_start = ?", {weekStart}), 3);
  {
    int real = 0;
    for (const auto& row : LeagueControl::RankingList())
      if (row && row->User && row->User->ObjectID() != -1) ++real;
    EXPECT_EQ(real, 3);
    EXPECT_EQ(static_cast<int>(LeagueControl::RankingList().size()), LeagueControl::MaxCount) << "fillers on the client";
  }
  ASSERT_TRUE(Then("frames 30\nshot 01_monday_group.png")) << Where();

  // Wednesday: Yuna clears the same song and, in a later start, the one
  // before it: two songs count more than Rika's one, whatever the cards
  // added, so she passes Rika.
  Clocks(weekStart + 2 * kDayMs + 10 * kHourMs);
  ASSERT_TRUE(Arrive(yuna)) << Where();
  CountdownReadsTheServer(weekStart);
  ASSERT_TRUE(Play(10)) << Where();
  Clocks(weekStart + 2 * kDayMs + 12 * kHourMs);
  ASSERT_TRUE(Arrive(yuna)) << Where();
  ASSERT_TRUE(Play(9)) << Where();
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM league_gift WHERE sender = ? AND receiver = ?", {yuna.id, rika.id}), 1)
      << "Yuna passed Rika";

  // Thursday: Rika's arrival takes the one gift, naming Yuna; she plays
  // the day's nova song.
  Clocks(weekStart + 3 * kDayMs + 10 * kHourMs);
  ASSERT_TRUE(Arrive(rika)) << Where();
  EXPECT_EQ(gifts_, std::vector<std::string>{"Yuna"});
  CountdownReadsTheServer(weekStart);
  ASSERT_TRUE(Play(0, true)) << Where();

  // Friday: Rin clears the weekly song and the day's nova song; Saturday
  // Yuna the day's nova song.
  Clocks(weekStart + 4 * kDayMs + 10 * kHourMs);
  ASSERT_TRUE(Arrive(rin)) << Where();
  CountdownReadsTheServer(weekStart);
  ASSERT_TRUE(Play(10)) << Where();
  ASSERT_TRUE(Play(0, true)) << Where();
  Clocks(weekStart + 5 * kDayMs + 10 * kHourMs);
  ASSERT_TRUE(Arrive(yuna)) << Where();
  CountdownReadsTheServer(weekStart);
  ASSERT_TRUE(Play(0, true)) << Where();
  EXPECT_GE(ServerInt("SELECT COUNT(DISTINCT day) FROM nova_day WHERE week_start = ? AND play_count > 0", {weekStart})
                .value_or(0),
            2)
      << "nova plays on several days";
}

// The week's end of the three, on a week whose plays stand in the server's
// database (one group of the lowest class; Yuna first, then Rin, then Rika;
// nova plays on two days).
TEST_F(LeagueWholeWeekRoad, AtTheWeeksEndEachMemberSeesTheRankingClassChangeAndRewardsOnce) {
  SampleMembers();
  Member& yuna = members_[0];
  const int64_t weekStart = NextMonday();
  for (auto& m : members_) ASSERT_TRUE(LogIn(m)) << m.nickname << ": " << Where();
  std::string week = "DELETE FROM league_member; DELETE FROM league_player;";
  const int64_t weekly[] = {160000, 60000, 90000}, nova[] = {70000, 30000, 50000};
  for (size_t i = 0; i < members_.size(); ++i) {
    const std::string id = std::to_string(members_[i].id), start = std::to_string(weekStart);
    week += "INSERT INTO league_player VALUES (" + id + ", 0);INSERT INTO league_member VALUES (" + start + ", " + id +
            ", 0, 0);INSERT INTO play (object_id, music_id, difficult, score, miss, good, perfect, super_perfect, "
            "grade, played_at) VALUES (" + id + ", 111, 0, " + std::to_string(weekly[i]) + ", 0, 0, 0, 42, 2, " +
            std::to_string(weekStart + 2 * kDayMs + static_cast<int64_t>(i) * kHourMs) + ");";
    for (int day : {2, 5})
      week += "INSERT INTO nova_day (object_id, week_start, day, music, score, play_count) VALUES (" + id + ", " +
              start + ", " + std::to_string(day) + ", 476, " + std::to_string(nova[i] / 2) + ", 1);";
  }
  // Yuna's jump-up ticket.
  week += "INSERT OR REPLACE INTO held_item (owner, kind, code, count) VALUES (" + std::to_string(yuna.id) + ", 25, 1, 1);";
  ServerExec(week.c_str());

  // The week's end, for each member in turn: in the lobby ten minutes before
  // it (the server's clock set back for the later members), then at Monday
  // 00:00:01 back in the lobby from the inventory, whose chain shows the
  // final ranking, offers the jump-up (Yuna takes it with her ticket, the
  // others decline), shows the class change and the week's reward, then the
  // nova week's ranking and reward. (A start from the title after the end
  // loads the new week at once and shows none of it.)
  const int64_t end = weekStart + 7 * kDayMs;
  for (auto& m : members_) {
    const bool jump = &m == &yuna;
    Clocks(end - 10 * 60 * 1000);
    ASSERT_TRUE(Arrive(m)) << m.nickname << ": " << Where();
    ASSERT_GT(LeagueControl::EndTimeMs(), TimeControl::CurrentTimeMs()) << m.nickname;
    Clocks(end + 1000);
    ASSERT_TRUE(Then("tap LobbyScene/Canvas/WithEventButton/BtnInventory\nwait InventoryScene/Canvas/BtnBack 2400\n"
                     "frames 30\ntap InventoryScene/Canvas/BtnBack"))
        << m.nickname << ": " << Where();
    ASSERT_TRUE(ThroughTheChain(m, jump)) << m.nickname << ": " << Where();
    auto seen = [&](const char* kind) { return std::count(seen_.begin(), seen_.end(), kind); };
    EXPECT_EQ(seen("league_ranking"), 1) << m.nickname;
    EXPECT_EQ(seen("jump_up_offer"), 1) << m.nickname;
    EXPECT_EQ(seen("jump_up_use"), jump ? 1 : 0) << m.nickname;
    EXPECT_EQ(seen("nova_ranking"), 1) << m.nickname;
    EXPECT_GE(seen("reward"), 2) << m.nickname << ": the week's and the nova week's rewards";
    // The server: one taken claim per league, the class the claim named
    // (jumped for Yuna), and the client's balances.
    const auto updated = ServerInt("SELECT update_class FROM league_claim WHERE object_id = ? AND week_start = ?",
                                   {m.id, weekStart});
    const auto jumped = ServerInt("SELECT jumped_class FROM league_claim WHERE object_id = ? AND week_start = ?",
                                  {m.id, weekStart});
    ASSERT_TRUE(updated && jumped) << m.nickname;
    const int64_t now = jump ? *jumped : *updated;
    EXPECT_EQ(seen("league_result"), now != 0 ? 1 : 0) << m.nickname << ": the class change shown";
    EXPECT_EQ(ServerInt("SELECT league_class FROM league_player WHERE object_id = ?", {m.id}), now) << m.nickname;
    EXPECT_EQ(static_cast<int64_t>(LeagueControl::LeagueClass()), now) << m.nickname << ": the new week's class";
    EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM league_claim WHERE object_id = ? AND taken = 1", {m.id}), 1) << m.nickname;
    EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM nova_claim WHERE object_id = ? AND taken = 1", {m.id}), 1) << m.nickname;
    EXPECT_EQ(ServerInt("SELECT league_class FROM league_member WHERE object_id = ? AND week_start = ?", {m.id, end}),
              now)
        << m.nickname << ": a group of the new week";
    EXPECT_GT(LeagueControl::EndTimeMs(), end) << m.nickname << ": the countdown reads the new week's end";
    if (jump) {
      EXPECT_GT(*jumped, *updated);
      EXPECT_EQ(ServerInt("SELECT SUM(count) FROM held_item WHERE owner = ? AND kind = 25", {m.id}), 0)
          << "the ticket spent";
      EXPECT_EQ(UserControl::FindJumpUpTicketCount(), 0);
    }
  }
  ASSERT_TRUE(Then("frames 30\nshot 40_new_week_group.png")) << Where();

  // A second arrival asks for nothing more and grants nothing twice; the
  // balances it loads are the server's, which the week's settlement raised
  // once. (The later members' logins before the end, on the clock set back,
  // loaded balances the settlement had already raised, so their devices
  // showed the week's grants twice until this reload.)
  Clocks(end + kHourMs);
  for (auto& m : members_) {
    ASSERT_TRUE(Arrive(m)) << m.nickname << ": " << Where();
    // (The new day's login reward may show; the week's popups do not.)
    for (const char* kind : {"league_ranking", "jump_up_offer", "league_result", "nova_ranking"})
      EXPECT_EQ(std::count(seen_.begin(), seen_.end(), kind), 0) << m.nickname << ": " << kind;
    EXPECT_EQ(Wallet(m.id, "freeDiamond"), UserControl::FreeDiamond()) << m.nickname;
    EXPECT_EQ(Wallet(m.id, "diamond"), UserControl::PaidDiamond()) << m.nickname;
    EXPECT_EQ(Wallet(m.id, "freeRhythmPoint") + Wallet(m.id, "rhythmPoint"), UserControl::RhythmPoint()) << m.nickname;
    EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM league_claim WHERE object_id = ? AND taken = 1", {m.id}), 1);
    EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM nova_claim WHERE object_id = ? AND taken = 1", {m.id}), 1);
  }
}

}  // namespace
}  // namespace gn
