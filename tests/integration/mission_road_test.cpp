// The daily and weekly missions on the player's road, headless on the manual
// clock against the stand-in server run as its own process with its test
// clock (the game's and the server's clocks moved together): a returning
// player opens the mission popup from the lobby's button on a Saturday at
// 22:00 (the daily tab, its rows, the countdown to 02:00); the go button of
// the song-clear mission opens the music selection on its song; a cleared
// play of it pushes the reached state with the completion's answer, the
// lobby's mark lights, the popup shows the receive button; the claim pays
// once, shows the reward popups and moves the row last; a second claim is
// refused. Past 02:00 the lobby reloads once and the new day's missions come;
// past Monday 02:00 the new week's; five weekly claims complete the weekly
// all-clear. The server's instances and balances are read from its database
// after each step. Screenshots go to road_shots/<test name>/ in the build
// folder.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "client/client.h"
#include "client/model/event_records.h"
#include "engine/core/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/lobby/lobby_view.h"
#include "features/mission/mission_assist.h"
#include "features/mission/mission_control.h"
#include "features/mission/mission_popup.h"
#include "foundation/time_extension.h"
#include "play/session/game_control.h"
#include "tests/integration/lobby_road.h"
#include "tests/integration/test_clock.h"

namespace gn {
namespace {

using Type = MissionControl::EVENT_TYPE;

class MissionRoad : public integration::LobbyRoad {
 protected:
  MissionRoad() : LobbyRoad("gn_mission_road") {
    logFolder_ = integration::FreshFolder("gn_mission_calls_");
    serverFlags_ = {"--test-clock", "--call-log", (logFolder_ / "calls.log").string()};
    frameBudget_ = kFrameLimit * 4;  // a play, two roll-overs and six claims in one start
  }
  ~MissionRoad() override { std::filesystem::remove_all(logFolder_); }

  // How many calls of "class/method" the server's call log holds.
  int Calls(const std::string& name) const { return integration::CallsIn(logFolder_ / "calls.log", name); }
  static int64_t ServerMs(DateTime wall) { return integration::ServerMs(wall); }
  // Both clocks at a wall time of the server (UTC+9).
  void BothClocksAt(DateTime wall) { integration::BothClocksAt(server_->port(), integration::ServerMs(wall)); }
  LobbyView* Lobby() const {
    engine::GameObject* root = engine::GameObject::Find("LobbyScene");
    return root ? root->GetComponent<LobbyView>() : nullptr;
  }
  // The lobby's mission button of the layout shown.
  engine::GameObject* MissionButton() const {
    for (const char* path : {"LobbyScene/Canvas/WithEventButton/BtnMission", "LobbyScene/Canvas/WithOutEventButton/BtnMission"})
      if (engine::GameObject* b = engine::GameObject::Find(path); b && b->activeInHierarchy()) return b;
    return nullptr;
  }
  bool OpenThePopup() {
    engine::GameObject* button = MissionButton();
    if (button == nullptr || !Tap(*button)) return false;
    return Until([] {
      MissionPopup* p = MissionAssist::ShownPopup();
      return p != nullptr && p->IsStarted() && Popup::Focused() == p;
    });
  }
  // Frames pass, OK pressed on every popup above the mission popup, until
  // the mission popup is on top again.
  bool ThroughThePopupsBackToTheMissions(int* pressed = nullptr) {
    int settled = 0;
    Popup* last = nullptr;
    return Until([&] {
      Popup* top = Popup::Focused();
      if (top != nullptr && top == MissionAssist::ShownPopup() && top->IsStarted() && settled >= 0) return true;
      if (top == nullptr || top == MissionAssist::ShownPopup() || !top->IsStarted()) return false;
      if (top != last) {
        last = top;
        settled = 0;
      }
      if (++settled == 20) {
        if (pressed) ++*pressed;
        top->OnClick(top->BtnOK().gameObject.get());
        last = nullptr;
      }
      return false;
    });
  }
  // The list's entry of a mission code; none when not listed.
  static const MissionControl::Data* Entry(Type type, int16_t code) {
    const auto* list = MissionControl::GetDisplayList(type);
    if (list == nullptr) return nullptr;
    for (const auto& d : *list)
      if (d.info.code == code) return &d;
    return nullptr;
  }
  static int Index(Type type, int16_t code) {
    const auto* list = MissionControl::GetDisplayList(type);
    if (list == nullptr) return -1;
    for (size_t i = 0; i < list->size(); ++i)
      if ((*list)[i].info.code == code) return static_cast<int>(i);
    return -1;
  }
  static std::string RemainText() {
    MissionPopup* p = MissionAssist::ShownPopup();
    return p && p->remainTime ? std::string(p->remainTime->text()) : std::string();
  }
  int64_t ServerBalance(const std::string& kind) const {
    const std::string sql = "SELECT amount FROM wallet WHERE owner = ? AND kind = '" + kind + "'";
    return ServerInt(sql.c_str(), {UserControl::ObjectID()}).value_or(0);
  }
  // The server's instances of the player's current list, in progressId order.
  std::vector<int64_t> ServerProgressIds(int category) const {
    std::vector<int64_t> ids;
    for (int64_t offset = 0;; ++offset) {
      const auto id = ServerInt(
          "SELECT progress_id FROM mission_instance WHERE object_id = ? AND category = ? AND period_start = "
          "(SELECT MAX(period_start) FROM mission_instance WHERE object_id = ?1 AND category = ?2) "
          "ORDER BY progress_id LIMIT 1 OFFSET ?",
          {UserControl::ObjectID(), category, offset});
      if (!id) break;
      ids.push_back(*id);
    }
    return ids;
  }
  static std::vector<int64_t> ClientProgressIds(Type type) {
    std::vector<int64_t> ids;
    if (const auto* list = MissionControl::GetDisplayList(type))
      for (const auto& d : *list) ids.push_back(d.info.progressId);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  std::optional<int64_t> StatusOf(int64_t progressId) const {
    return ServerInt("SELECT status FROM mission_instance WHERE progress_id = ?", {progressId});
  }
  // Claims through the popup's receive button of the shown tab's row of
  // `code`; true once the reward popups were passed and the popup is back.
  bool ClaimRow(Type type, int16_t code, int* popups = nullptr) {
    MissionPopup* popup = MissionAssist::ShownPopup();
    const int index = Index(type, code);
    if (popup == nullptr || index < 0 || static_cast<size_t>(index) >= popup->Items().size()) return false;
    engine::Transform* take = popup->Items()[static_cast<size_t>(index)]->transform()->Find("Status1/Receipt");
    if (take == nullptr || !take->gameObject()->activeInHierarchy()) return false;
    if (!Tap(*take->gameObject())) return false;
    // The claim's answer first: until it comes the mission popup stays in
    // front, and the reward popups open after it.
    if (!Until([&] {
          const MissionControl::Data* entry = Entry(type, code);
          return entry != nullptr && entry->info.status == 2 && !Client::instance().isWork();
        }))
      return false;
    return ThroughThePopupsBackToTheMissions(popups);
  }

  std::filesystem::path logFolder_;
};

TEST_F(MissionRoad, MissionsAdvanceWithThePushedProgressPayOnceAndRollOverAtTwo) {
  // Saturday 9 January 2027, 22:00 server time.
  BothClocksAt(DateTime(2027, 1, 9, 22, 0));
  ASSERT_FALSE(HasFatalFailure());
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t owner = UserControl::ObjectID();
  ASSERT_TRUE(Until([] { return MissionControl::GetDisplayList(Type::Daily) != nullptr; })) << Where();
  EXPECT_EQ(ServerProgressIds(0), ClientProgressIds(Type::Daily)) << "the lobby holds the server's daily instances";
  EXPECT_EQ(ServerProgressIds(1), ClientProgressIds(Type::Weekly));
  EXPECT_EQ(ServerProgressIds(0).size(), 6u);
  EXPECT_EQ(ServerProgressIds(1).size(), 7u);

  // The popup from the lobby's button: the daily tab, one row per mission,
  // four hours to 02:00.
  ASSERT_TRUE(OpenThePopup()) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 01_daily.png")) << Where();
  MissionPopup* popup = MissionAssist::ShownPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->ToggleIndex(), 0);
  EXPECT_EQ(popup->Items().size(), MissionControl::GetDisplayList(Type::Daily)->size());
  EXPECT_EQ(RemainText().substr(0, 3), "03:") << RemainText();

  // The song-clear mission's go button opens the music selection on its song.
  const MissionControl::Data* songClear = Entry(Type::Daily, 2);
  ASSERT_NE(songClear, nullptr);
  ASSERT_TRUE(songClear->Conditions().Find("music").has_value()) << "the instance carries its own song";
  const int64_t song = *songClear->Conditions().Find("music");
  const int64_t songMission = songClear->info.progressId;
  EXPECT_EQ(StatusOf(songMission), 0);
  {
    const int index = Index(Type::Daily, 2);
    engine::Transform* go = popup->Items()[static_cast<size_t>(index)]->transform()->Find("Status0/Go");
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(Tap(*go->gameObject())) << Where();
  }
  ASSERT_TRUE(Until([] { return SceneControl::SceneId() == SCENE_TYPE::SelectMusic && MissionAssist::ShownPopup() == nullptr; }))
      << Where();
  ASSERT_TRUE(Then("wait SelectMusicScene/Start 2400\nframes 60\nshot 02_go_song.png")) << Where();
  EXPECT_EQ(GameControl::SelectedMusicCode(), song);

  // A cleared play of it: the completion's answer pushes the reached state.
  const int64_t diamonds = ServerBalance("freeDiamond");
  ASSERT_TRUE(PlayEveryNoteToTheResult()) << Where();
  ASSERT_TRUE(ThroughTheResultToTheLobby()) << Where();
  EXPECT_EQ(StatusOf(songMission), 1) << "the server counted the clear";
  ASSERT_NE(Entry(Type::Daily, 2), nullptr);
  EXPECT_EQ(Entry(Type::Daily, 2)->info.status, 1) << "the pushed state was taken";
  ASSERT_TRUE(Until([&] { return Lobby() && Lobby()->GetMissionMarkState(); })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 03_lobby_mark.png")) << Where();

  // The popup shows the target reached and the receive button.
  ASSERT_TRUE(OpenThePopup()) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 04_reached.png")) << Where();
  popup = MissionAssist::ShownPopup();
  {
    const int index = Index(Type::Daily, 2);
    ASSERT_GE(index, 0);
    engine::GameObject* row = popup->Items()[static_cast<size_t>(index)].get();
    EXPECT_TRUE(row->transform()->Find("Status1")->gameObject()->activeSelf());
    EXPECT_FALSE(row->transform()->Find("Status0")->gameObject()->activeSelf());
  }

  // The claim: the reward popups, the row received and last, paid once.
  {
    const int index = Index(Type::Daily, 2);
    engine::Transform* take = popup->Items()[static_cast<size_t>(index)]->transform()->Find("Status1/Receipt");
    ASSERT_NE(take, nullptr);
    ASSERT_TRUE(Tap(*take->gameObject())) << Where();
  }
  ASSERT_TRUE(Until([] { return Popup::Focused() != nullptr && Popup::Focused() != MissionAssist::ShownPopup() &&
                                Popup::Focused()->IsStarted(); }))
      << Where();
  ASSERT_TRUE(Then("frames 30\nshot 05_reward_popup.png")) << Where();
  int rewardPopups = 0;
  ASSERT_TRUE(ThroughThePopupsBackToTheMissions(&rewardPopups)) << Where();
  EXPECT_GE(rewardPopups, 1);
  ASSERT_TRUE(Then("frames 30\nshot 06_received_last.png")) << Where();
  EXPECT_EQ(StatusOf(songMission), 2);
  EXPECT_EQ(ServerBalance("freeDiamond"), diamonds + 10) << "mission 2 pays 10 diamonds, once";
  EXPECT_EQ(ServerBalance("freeDiamond"), UserControl::FreeDiamond());
  ASSERT_NE(Entry(Type::Daily, 2), nullptr);
  EXPECT_EQ(Entry(Type::Daily, 2)->info.status, 2);
  EXPECT_EQ(Index(Type::Daily, 2), static_cast<int>(MissionControl::GetDisplayList(Type::Daily)->size()) - 1)
      << "the received row moves last";

  // A second claim forced by the test (the game's row made claimable again,
  // as a stale state would leave it): the server refuses it, notice 6058
  // shows, and the popup reloads the server's lists; nothing is paid.
  {
    MissionInfo stale = Entry(Type::Daily, 2)->info;
    stale.status = 1;
    ASSERT_TRUE(MissionControl::ChangeMissionInfo(stale));
    MissionAssist::ShownPopup()->Close();
    ASSERT_TRUE(Until([] { return MissionAssist::ShownPopup() == nullptr && Popup::Focused() == nullptr; })) << Where();
    ASSERT_TRUE(OpenThePopup()) << Where();
    popup = MissionAssist::ShownPopup();
    // The row stands last, below the box: the list is scrolled to its end.
    engine::Transform* scroller = popup->transform()->Find("Contents/List/Scroller");
    ASSERT_NE(scroller, nullptr);
    scroller->gameObject()->GetComponent<engine::ScrollRect>()->SetVerticalNormalizedPosition(0);
    ASSERT_TRUE(Then("frames 10")) << Where();
    const int index = Index(Type::Daily, 2);
    engine::Transform* take = popup->Items()[static_cast<size_t>(index)]->transform()->Find("Status1/Receipt");
    ASSERT_NE(take, nullptr);
    const int reloads = Calls("Mission/getMissionList");
    ASSERT_TRUE(Tap(*take->gameObject())) << Where();
    ASSERT_TRUE(Until([] { return Popup::Focused() != nullptr && Popup::Focused() != MissionAssist::ShownPopup() &&
                                  Popup::Focused()->IsStarted(); }))
        << Where();
    ASSERT_TRUE(Then("frames 20\nshot 06b_not_exists.png")) << Where();
    EXPECT_EQ(Calls("Mission/getMissionReward"), 2);
    ASSERT_TRUE(ThroughThePopupsBackToTheMissions()) << Where();
    ASSERT_TRUE(Until([&] { return Calls("Mission/getMissionList") == reloads + 1 && Entry(Type::Daily, 2) &&
                                   Entry(Type::Daily, 2)->info.status == 2; }))
        << Where();
    EXPECT_EQ(ServerBalance("freeDiamond"), diamonds + 10);
    EXPECT_EQ(UserControl::FreeDiamond(), ServerBalance("freeDiamond"));
    EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM mission_instance WHERE object_id = ? AND status = 2", {owner}), 1);
  }

  // The weekly tab: the week's end, Monday 02:00, 28 hours on.
  popup = MissionAssist::ShownPopup();
  ASSERT_NE(popup, nullptr);
  popup->SelectTab(1);
  ASSERT_TRUE(Then("frames 30\nshot 07_weekly.png")) << Where();
  EXPECT_EQ(popup->Items().size(), MissionControl::GetDisplayList(Type::Weekly)->size());
  EXPECT_EQ(RemainText().substr(0, 3), "27:") << RemainText();
  popup->Close();
  ASSERT_TRUE(Until([] { return MissionAssist::ShownPopup() == nullptr && Popup::Focused() == nullptr; })) << Where();

  // Both clocks past 02:00: the lobby reloads once; the new day's missions.
  const std::vector<int64_t> oldDaily = ClientProgressIds(Type::Daily);
  const std::vector<int64_t> week = ClientProgressIds(Type::Weekly);
  const int lists = Calls("Mission/getMissionList");
  BothClocksAt(DateTime(2027, 1, 10, 2, 0, 5));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Until([&] { return Calls("Mission/getMissionList") > lists && ClientProgressIds(Type::Daily) != oldDaily; }))
      << Where();
  ASSERT_TRUE(Then("frames 120")) << Where();
  EXPECT_EQ(Calls("Mission/getMissionList"), lists + 1) << "one reload for the day's end";
  EXPECT_EQ(ClientProgressIds(Type::Daily), ServerProgressIds(0));
  EXPECT_EQ(ClientProgressIds(Type::Weekly), week) << "the week goes on";
  ASSERT_NE(Entry(Type::Daily, 2), nullptr);
  EXPECT_EQ(Entry(Type::Daily, 2)->info.status, 0) << "a fresh instance";
  ASSERT_TRUE(OpenThePopup()) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 08_new_day.png")) << Where();
  EXPECT_EQ(RemainText().substr(0, 3), "23:") << RemainText();
  MissionAssist::ShownPopup()->Close();
  ASSERT_TRUE(Until([] { return MissionAssist::ShownPopup() == nullptr && Popup::Focused() == nullptr; })) << Where();

  // Past Monday 02:00: the new week's missions.
  BothClocksAt(DateTime(2027, 1, 11, 2, 0, 5));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Until([&] { return ClientProgressIds(Type::Weekly) != week; })) << Where();
  EXPECT_EQ(ClientProgressIds(Type::Weekly), ServerProgressIds(1));
  EXPECT_EQ(ClientProgressIds(Type::Daily), ServerProgressIds(0));

  // The league week ended at Monday 00:00: the lobby's week-end notice
  // sends the game back through the title; every popup on the way (the
  // notice, the day's calendar, the update notices) is answered until the
  // lobby is free again.
  {
    int settled = 0, answered = 0;
    Popup* last = nullptr;
    ASSERT_TRUE(Until([&] {
      Popup* top = Popup::Focused();
      if (top == nullptr) {
        const bool lobby = SceneControl::SceneId() == SCENE_TYPE::Lobby && MissionButton() != nullptr;
        settled = lobby ? settled + 1 : 0;
        return settled > 120;
      }
      settled = 0;
      if (top != last) {
        last = top;
        answered = 0;
      }
      if (top->IsStarted() && ++answered == 30) {
        top->OnClick(top->BtnOK().gameObject.get());
        last = nullptr;
      }
      return false;
    })) << Where();
  }

  // Five weekly missions reached (their counts written by the test): five
  // claims through the popup complete the weekly all-clear.
  ServerExec(("UPDATE mission_instance SET status = 1, progress = target WHERE object_id = " + std::to_string(owner) +
              " AND category = 1 AND code IN (101, 102, 103, 104, 105) AND period_start = (SELECT MAX(period_start) "
              "FROM mission_instance WHERE category = 1)")
                 .c_str());
  bool reloaded = false;
  MissionAssist::GetMissionList([&] { reloaded = true; });
  int waited = 0;
  ASSERT_TRUE(Until([&] { return reloaded || ++waited > 900; })) << Where();
  if (!reloaded) Then("shot 99_stuck.png");
  ASSERT_TRUE(reloaded) << Where();
  const int64_t points = ServerBalance("freeRhythmPoint");
  const int64_t diamondsBefore = ServerBalance("freeDiamond");
  const int64_t clientPoints = UserControl::FreeRhythmPoint();
  const int64_t clientDiamonds = UserControl::FreeDiamond();
  ASSERT_TRUE(OpenThePopup()) << Where();
  MissionAssist::ShownPopup()->SelectTab(1);
  ASSERT_TRUE(Then("frames 30")) << Where();
  for (int16_t code : {101, 102, 103, 104, 105}) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(ClaimRow(Type::Weekly, code)) << Where();
    ASSERT_TRUE(Then("frames 20")) << Where();
  }
  ASSERT_TRUE(Then("frames 30\nshot 09_weekly_all_clear.png")) << Where();
  const MissionControl::Data* allClear = Entry(Type::Weekly, 107);
  ASSERT_NE(allClear, nullptr);
  EXPECT_EQ(StatusOf(allClear->info.progressId), 1) << "five claims reach the all-clear's 5";
  EXPECT_EQ(allClear->info.status, 1);
  EXPECT_TRUE(MissionControl::IsCompleted(Type::Weekly));
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM mission_instance WHERE object_id = ? AND category = 1 AND status = 2", {owner}),
            5);
  // 101, 102 and 105 pay rhythm points (10,000, 5,000, 3,000), 103 and 104 diamonds (30 each), once each.
  EXPECT_EQ(ServerBalance("freeRhythmPoint"), points + 18000);
  EXPECT_EQ(ServerBalance("freeDiamond"), diamondsBefore + 60);
  EXPECT_EQ(UserControl::FreeRhythmPoint() - clientPoints, 18000) << "the game shows what the server paid";
  EXPECT_EQ(UserControl::FreeDiamond() - clientDiamonds, 60);
}

}  // namespace
}  // namespace gn
