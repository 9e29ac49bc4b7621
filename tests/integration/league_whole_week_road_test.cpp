// Most of a league week of the three sample members, headless on the
// manual clock against the stand-in server run as its own process with its
// test clock, each member with a game folder of its own (one game runs at a
// time, so every arrival is a start from the title): on a Monday the three
// arrive and share one group of the lowest class (filled out on the
// client); they play on several days, both clocks moved a day between,
// weekly and nova songs (nova on several days); at every arrival the
// lobby's countdown reads the server's week end and the lobby's chain shows
// one gift popup per gift the server held for the member (photographed),
// leaving none on the server. Screenshots go to road_shots/<test name>/ in
// the build folder.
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
      if (settled % 60 == 50) {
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
  void Clocks(int64_t ms) {
    integration::BothClocksAt(server_->port(), ms);
    ASSERT_FALSE(HasFatalFailure());
  }

  std::vector<Member> members_;
  std::vector<std::string> seen_, gifts_;
  std::vector<int16_t> hiddenPlays_;
  std::set<std::string> shot_;
};

TEST_F(LeagueWholeWeekRoad, ThreeMembersShareAGroupAndPlayOnSeveralDaysTakingTheirGifts) {
  members_ = {{"Yuna", "yuna@example.com", "deck1234", gameData_},
              {"Rika", "rika@example.com", "rename12", integration::FreshFolder("gn_league_week_rika_")},
              {"Rin", "rin@example.com", "gift1234", integration::FreshFolder("gn_league_week_rin_")}};
  Member& yuna = members_[0];
  Member& rika = members_[1];
  Member& rin = members_[2];
  // The next Monday, 10:00 on the server's wall clock (UTC+9).
  const int64_t now = integration::ServerClockNow(server_->port());
  const int64_t zone = 9 * kHourMs;
  const int64_t days = (now + zone) / kDayMs;
  const int64_t weekStart = (days + 7 - (days + 3) % 7) * kDayMs - zone;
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
    if (&m == &yuna) {
      ServerExec("INSERT OR REPLACE INTO held_item (owner, kind, code, count) SELECT object_id, 25, 1, 1 FROM player "
                 "WHERE user_id = 'yuna@example.com'");  // her jump-up ticket
    }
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

  // Wednesday: Yuna clears the same song, at least as well and later, and
  // passes Rika.
  Clocks(weekStart + 2 * kDayMs + 10 * kHourMs);
  ASSERT_TRUE(Arrive(yuna)) << Where();
  CountdownReadsTheServer(weekStart);
  ASSERT_TRUE(Play(10)) << Where();

  // Thursday: Rika's arrival takes the gift naming Yuna; she plays the
  // day's nova song.
  Clocks(weekStart + 3 * kDayMs + 10 * kHourMs);
  ASSERT_TRUE(Arrive(rika)) << Where();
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

}  // namespace
}  // namespace gn
