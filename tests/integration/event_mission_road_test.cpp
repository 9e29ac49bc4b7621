// The event missions on the player's road, headless on the manual clock
// against the stand-in server run as its own process with its test clock
// (both clocks moved together): the lobby's event button lists the running
// events; the mission event's popup shows its missions on the all tab and
// by group; a mission's go link opens the music selection; a cleared play
// counts it on both sides and the lobby's button marks it; the collect
// event's row opens the box popup; and with the clocks past an event's end
// its open popup closes and the list drops it. The counted mission's
// receive button claims it: the reward popups, the reset, and a second
// claim forced by the test refused with notice 6058; every reward is paid
// once (the server's instances and balances equal the game's).
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "client/client.h"
#include "features/account/player/user_control.h"
#include "features/lobby/lobby_scene.h"
#include "features/lobby/lobby_view.h"
#include "features/mission/event/collect_event_assist.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "features/mission/event/collect_event_popup.h"
#include "features/mission/event/event_management_assist.h"
#include "features/mission/event/event_management_control.h"
#include "features/mission/event/event_mission_assist.h"
#include "features/mission/event/event_mission_control.h"
#include "features/mission/event/mission_event_detail_popup.h"
#include "features/mission/event/mission_event_popup.h"
#include "features/mission/mission_popup.h"
#include "tests/integration/lobby_road.h"
#include "tests/integration/test_clock.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/graphic.h"
#include "engine/net/web_request.h"

namespace gn {
namespace {

constexpr int16_t kMissionEvent = 31;  // the sample's long mission event
constexpr int16_t kEndingEvent = 32;   // the one that ends a day after the content is built
constexpr int64_t kFirstMission = 1;   // one cleared play, a rhythm point reward

class EventMissionRoad : public integration::LobbyRoad {
 protected:
  EventMissionRoad() : LobbyRoad("gn_event_mission") {
    frameBudget_ = kFrameLimit * 6;
    logFolder_ = integration::FreshFolder("gn_event_mission_calls_");
    serverFlags_ = {"--test-clock", "--call-log", (logFolder_ / "calls.log").string()};
  }
  ~EventMissionRoad() override { std::filesystem::remove_all(logFolder_); }

  // How many calls of "class/method" the server's call log holds.
  int Calls(const std::string& name) const { return integration::CallsIn(logFolder_ / "calls.log", name); }
  // Presses OK on each popup above the mission popup, once it has settled,
  // until the mission popup is on top again; counts the popups passed.
  bool ThroughThePopupsBackToTheMissions(int* pressed = nullptr) {
    int settled = 0;
    Popup* last = nullptr;
    return Until([&] {
      Popup* top = Popup::Focused();
      if (top != nullptr && top == Missions() && top->IsStarted()) return true;
      if (top == nullptr || top == Missions() || !top->IsStarted()) return false;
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
  // A popup other than the mission popup on top and started.
  bool APopupAboveTheMissions() {
    return Until([] {
      return Popup::Focused() != nullptr && Popup::Focused() != Missions() && Popup::Focused()->IsStarted();
    });
  }
  // Which of a row's parts (GO, GET, CLEAR) show, as their status digits.
  static std::string RowShows(int64_t code) {
    MissionEventDetailPopup* pop = Missions();
    const int index = ItemIndex(code);
    if (pop == nullptr || index < 0 || static_cast<size_t>(index) >= pop->Items().size()) return "no row";
    std::string parts;
    for (int s = 0; s < 3; ++s)
      if (engine::Transform* t = pop->Items()[static_cast<size_t>(index)]->transform()->Find("Status" + std::to_string(s));
          t && t->gameObject()->activeInHierarchy())
        parts += std::to_string(s);
    return parts;
  }
  int64_t ServerClaimed() const {
    return ServerInt("SELECT COUNT(*) FROM mission_instance WHERE object_id = ? AND category = 2 AND status = 2",
                     {Owner()})
        .value_or(-1);
  }

  int64_t ServerNow() const { return integration::ServerClockNow(server_->port()); }
  // Both clocks at a time of the server in milliseconds.
  void BothClocksAt(int64_t ms) { integration::BothClocksAt(server_->port(), ms); }
  int64_t Owner() const { return UserControl::ObjectID(); }
  // The server's state of the first mission of the event (its instance row).
  std::optional<int64_t> MissionStatus(int64_t code) const {
    return ServerInt("SELECT status FROM mission_instance WHERE object_id = ? AND category = 2 AND code = ?",
                     {Owner(), code});
  }
  int64_t ServerRhythmPoints() const {
    return ServerInt("SELECT COALESCE(SUM(amount), 0) FROM wallet WHERE owner = ? AND kind IN ('rhythmPoint', "
                     "'freeRhythmPoint')",
                     {Owner()})
        .value_or(0);
  }
  static const EventMissionControl::Data* ClientMission(int64_t code) {
    const EventMissionControl::List* list = EventMissionControl::GetDisplayList(kMissionEvent);
    if (list == nullptr) return nullptr;
    for (const auto& d : *list)
      if (d.info.code == code) return &d;
    return nullptr;
  }
  // The index of the mission on the all tab (the display list's order).
  static int ItemIndex(int64_t code) {
    const EventMissionControl::List* list = EventMissionControl::GetDisplayList(kMissionEvent);
    if (list == nullptr) return -1;
    for (size_t i = 0; i < list->size(); ++i)
      if ((*list)[i].info.code == code) return static_cast<int>(i);
    return -1;
  }
  static MissionEventPopup* List() { return EventManagementAssist::ShownPopup(); }
  static MissionEventDetailPopup* Missions() { return EventMissionAssist::ShownPopup(); }
  static bool Shown(Popup* p) {
    return p != nullptr && p->IsOpened() && p->gameObject()->activeInHierarchy() && Popup::Focused() == p;
  }
  // Whether the condition holds within that many frames of the game's own:
  // frames spent waiting on the stand-in server or the CDN do not count, so
  // a slow answer on a loaded machine does not use the frames up.
  bool Within(int frames, const std::function<bool()>& done) {
    int own = 0;
    return Until([&] {
             if (done()) return true;
             if (!Client::instance().isWork() && engine::WebRequest::ActiveCount() == 0) ++own;
             return own >= frames;
           }) &&
           done();
  }
  // Whether a touch at the object's centre reaches it (nothing above it, inside the list's viewport).
  static bool Touchable(const engine::GameObject& object) {
    const auto at = engine::InputScript::ScreenCentre(object);
    if (!at) return false;
    engine::Graphic* top = engine::GraphicRaycaster::RaycastTop(*at);
    for (const engine::Transform* t = top ? top->gameObject()->transform() : nullptr; t; t = t->parent())
      if (t == object.transform()) return true;
    return false;
  }
  // The mission list dragged by a finger, a step at a time, until the object can be touched.
  bool ScrollIntoView(MissionEventDetailPopup& pop, const engine::GameObject& object) {
    for (int i = 0; i < 12 && !Touchable(object); ++i) {
      const auto from = engine::InputScript::ScreenCentre(*pop.listScroll->gameObject());
      const auto to = engine::InputScript::ScreenCentre(object);
      if (!from || !to) return false;
      const float dy = to->y < from->y ? 120.0f : -120.0f;  // screen y grows upwards
      engine::Input::InjectTouchDown(9, *from);
      engine::Host::Step();
      for (int f = 1; f <= 20; ++f) {
        engine::Input::InjectTouchMove(9, {from->x, from->y + dy * static_cast<float>(f) / 20});
        engine::Host::Step();
      }
      engine::Input::InjectTouchUp(9, {from->x, from->y + dy});
      if (!Then("frames 60")) return false;
    }
    if (Touchable(object)) return true;
    const auto at = engine::InputScript::ScreenCentre(object);
    engine::Graphic* top = at ? engine::GraphicRaycaster::RaycastTop(*at) : nullptr;
    std::string path;
    for (const engine::Transform* t = top ? top->gameObject()->transform() : nullptr; t; t = t->parent())
      path += t->gameObject()->name() + "<";
    ADD_FAILURE() << object.name() << " active " << object.activeInHierarchy() << " at " << (at ? at->y : -1)
                  << " covered by " << path;
    return false;
  }
  // A touch on a button of a mission's row on the open mission popup.
  bool TapMission(int64_t code, const char* button) {
    MissionEventDetailPopup* pop = Missions();
    const int index = ItemIndex(code);
    if (pop == nullptr || index < 0 || static_cast<size_t>(index) >= pop->Items().size()) return false;
    engine::Transform* target = pop->Items()[static_cast<size_t>(index)]->transform()->Find(button);
    if (target == nullptr || !ScrollIntoView(*pop, *target->gameObject())) return false;
    return target != nullptr && Tap(*target->gameObject());
  }
  // From the lobby: the event list, then the mission event's popup on its all tab.
  bool ToTheMissions(const std::string& shot = {}) {
    if (!Then("wait LobbyScene/Canvas/BtnReady 2400\nframes 30\ntap LobbyScene/Canvas/WithEventButton/BtnEvent\n"
              "wait Contents/Strip/Viewport/Content/0/Item 2400\nframes 60"))
      return false;
    if (!shot.empty() && !Then("shot " + shot)) return false;
    if (!Then("tap Contents/Strip/Viewport/Content/1/Item/Event/Go")) return false;
    return Within(2400, [] { return Shown(Missions()); }) && Then("frames 60");
  }

  std::filesystem::path logFolder_;
};

TEST_F(EventMissionRoad, EventMissionsCountPlaysShowByGroupAndEndWithTheirEvent) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  BothClocksAt(ServerNow());

  // The lobby's button lists the running events: the collect event and the
  // two mission events, each with its banner and count-down.
  ASSERT_TRUE(ToTheMissions("80_event_list.png")) << Where();
  ASSERT_EQ(EventManagementControl::DisplayList().size(), 3u);
  ASSERT_TRUE(Then("shot 81_missions_all.png")) << Where();
  EXPECT_EQ(EventMissionAssist::GroupCode(), 0) << "the all tab";
  ASSERT_EQ(MissionStatus(kFirstMission), 0) << "the server made the event's instances at the first call";
  ASSERT_NE(ClientMission(kFirstMission), nullptr);
  EXPECT_EQ(ClientMission(kFirstMission)->info.status, 0);

  // Group 2's tab: its missions only.
  ASSERT_TRUE(Then("tap Contents/TabScroll/Viewport/Content/2\nframes 60\nshot 82_missions_group2.png")) << Where();
  EXPECT_EQ(EventMissionAssist::GroupCode(), 2);
  ASSERT_TRUE(Then("tap Contents/TabScroll/Viewport/Content/0\nframes 60")) << Where();

  // The first mission's go link: the popups close and the music selection opens.
  ASSERT_TRUE(TapMission(kFirstMission, "Status0/Go")) << Where();
  ASSERT_TRUE(Within(2400, [] { return SceneControl::SceneId() == SCENE_TYPE::SelectMusic; }))
      << Where();
  EXPECT_FALSE(EventMissionAssist::IsOpened());
  EXPECT_FALSE(EventManagementAssist::IsOpened());
  ASSERT_TRUE(Then("wait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400\nframes 60")) << Where();

  // A cleared play counts it: claimable on the server and in the game, the
  // lobby's event button marked.
  ASSERT_TRUE(PlayEveryNoteToTheResult()) << Where();
  ASSERT_TRUE(ThroughTheResultToTheLobby()) << Where();
  ASSERT_TRUE(Within(2400, [] { return EventMissionControl::IsNew(kMissionEvent, 0); })) << Where();
  EXPECT_EQ(MissionStatus(kFirstMission), 1);
  EXPECT_EQ(ClientMission(kFirstMission)->info.status, 1);
  EXPECT_TRUE(EventMissionControl::IsNewLobby());
  {
    auto* lobby = dynamic_cast<LobbyScene*>(SceneControl::SceneInstance());
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(Within(600, [&] { return lobby->View()->eventButton->State() == LobbyEventButton::STATE::New; }));
    EXPECT_TRUE(lobby->View()->eventButton->mark->activeSelf());
  }
  ASSERT_TRUE(Then("frames 30\nshot 83_lobby_event_mark.png")) << Where();

  // The list again, the mission event's popup with the mission counted.
  const int64_t pointsBefore = ServerRhythmPoints();
  EXPECT_EQ(UserControl::RhythmPoint(), pointsBefore);
  ASSERT_TRUE(ToTheMissions()) << Where();
  ASSERT_TRUE(Then("shot 84_mission_counted.png")) << Where();
  EXPECT_EQ(RowShows(kFirstMission), "1") << "the receive button, nothing else";

  // The receive button claims it: the reward popups, then the reset shows it received.
  const int64_t reward = EventMissionDataControl::GetData(kFirstMission)->RewardQuantity();
  ASSERT_GT(reward, 0);
  EXPECT_EQ(ServerClaimed(), 0);
  const int lists = Calls("Mission/getEventMissionList");
  ASSERT_TRUE(TapMission(kFirstMission, "Status1/Receipt")) << Where();
  ASSERT_TRUE(APopupAboveTheMissions()) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 85_reward_popup.png")) << Where();
  int rewardPopups = 0;
  ASSERT_TRUE(ThroughThePopupsBackToTheMissions(&rewardPopups)) << Where();
  EXPECT_GE(rewardPopups, 1);
  ASSERT_TRUE(Until([&] {
    return Calls("Mission/getEventMissionList") == lists + 1 && ClientMission(kFirstMission) != nullptr &&
           ClientMission(kFirstMission)->info.status == 2 && RowShows(kFirstMission) == "2";
  })) << Where() << " the reset";
  ASSERT_TRUE(Then("frames 30\nshot 86_mission_received.png")) << Where();
  EXPECT_EQ(Calls("Mission/getMissionReward"), 1);
  EXPECT_EQ(MissionStatus(kFirstMission), 2);
  EXPECT_EQ(ServerClaimed(), 1);
  EXPECT_EQ(ServerRhythmPoints(), pointsBefore + reward) << "paid once";
  EXPECT_EQ(UserControl::RhythmPoint(), ServerRhythmPoints());
  EXPECT_FALSE(EventMissionControl::IsNew(kMissionEvent, 0));

  // A second claim forced by the test (the game's state made claimable
  // again, as a stale state would leave it): the server refuses it with
  // -13002, notice 6058 shows, the popup reloads; nothing more is paid.
  {
    MissionInfo stale = ClientMission(kFirstMission)->info;
    stale.status = 1;
    EventMissionControl::ChangeMissionInfo(stale);
    ASSERT_TRUE(Then("tap Contents/BtnBack")) << Where();
    ASSERT_TRUE(Within(1200, [] { return Shown(List()); })) << Where();
    ASSERT_TRUE(Then("frames 30\ntap Contents/Strip/Viewport/Content/1/Item/Event/Go")) << Where();
    ASSERT_TRUE(Within(2400, [] { return Shown(Missions()); }) && Then("frames 60")) << Where();
    EXPECT_EQ(RowShows(kFirstMission), "1");
    const int reloads = Calls("Mission/getEventMissionList");
    ASSERT_TRUE(TapMission(kFirstMission, "Status1/Receipt")) << Where();
    ASSERT_TRUE(APopupAboveTheMissions()) << Where();
    ASSERT_TRUE(Then("frames 20\nshot 87_not_exists.png")) << Where();
    EXPECT_EQ(Calls("Mission/getMissionReward"), 2);
    const LocalePopupControl::Data* notice = LocalePopupControl::Find(6058);
    ASSERT_NE(notice, nullptr);
    ASSERT_FALSE(notice->model().messages.empty());
    ASSERT_FALSE(Popup::Focused()->messageText.empty());
    ASSERT_TRUE(Popup::Focused()->messageText[0]);
    EXPECT_EQ(Popup::Focused()->messageText[0]->text(), LocaleControl::GetString(notice->model().messages[0]))
        << "notice 6058";
    ASSERT_TRUE(ThroughThePopupsBackToTheMissions()) << Where();
    ASSERT_TRUE(Until([&] {
      return Calls("Mission/getEventMissionList") == reloads + 1 && ClientMission(kFirstMission) != nullptr &&
             ClientMission(kFirstMission)->info.status == 2 && RowShows(kFirstMission) == "2";
    })) << Where() << " reloaded";
    EXPECT_EQ(ServerClaimed(), 1);
    EXPECT_EQ(ServerRhythmPoints(), pointsBefore + reward) << "nothing more paid";
    EXPECT_EQ(UserControl::RhythmPoint(), ServerRhythmPoints());
  }

  // OK closes the missions and the list shows again; the collect event's
  // row opens the box popup; its X closes it and the list.
  ASSERT_TRUE(Then("tap Contents/BtnBack")) << Where();
  ASSERT_TRUE(Within(1200, [] { return Shown(List()); })) << Where();
  ASSERT_TRUE(Then("frames 30\ntap Contents/Strip/Viewport/Content/0/Item/Event/Go")) << Where();
  ASSERT_TRUE(Within(2400, [] { return Shown(CollectEventAssist::ShownPopup()); })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 88_collect_from_the_list.png\ntap Contents/BtnX")) << Where();
  ASSERT_TRUE(Within(2400, [] {
    return !CollectEventAssist::IsOpened() && !EventManagementAssist::IsOpened() &&
           SceneControl::SceneId() == SCENE_TYPE::Lobby;
  })) << Where();

  // The ending event's popup open, both clocks past its end: the popup
  // closes and the list no longer holds it.
  ASSERT_TRUE(Then("frames 30\ntap LobbyScene/Canvas/WithEventButton/BtnEvent\nwait Contents/Strip/Viewport/Content/0/Item 2400\n"
                   "frames 60\ntap Contents/Strip/Viewport/Content/2/Item/Event/Go"))
      << Where();
  ASSERT_TRUE(Within(2400, [] { return Shown(Missions()); })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 89_ending_event.png")) << Where();
  const EventManagementControl::Data* ending = EventManagementControl::FindMission(kEndingEvent);
  ASSERT_NE(ending, nullptr);
  BothClocksAt(ending->EndAt() + 60'000);
  ASSERT_TRUE(Within(2400, [] { return !EventMissionAssist::IsOpened(); })) << Where() << " the popup closes at its end";
  // Closed without OK, the list closes as X too; opened again it lists the two running events.
  ASSERT_TRUE(Within(2400, [] { return !EventManagementAssist::IsOpened(); })) << Where();
  ASSERT_TRUE(Then("wait LobbyScene/Canvas/BtnReady 2400\nframes 30\ntap LobbyScene/Canvas/WithEventButton/BtnEvent\n"
                   "wait Contents/Strip/Viewport/Content/0/Item 2400\nframes 60\nshot 90_list_without_the_ended_event.png"))
      << Where();
  EXPECT_EQ(List()->gameObject()->transform()->Find("Contents/Strip/Viewport/Content/2"), nullptr) << "no third cell";
  EXPECT_EQ(EventManagementControl::DisplayList().size(), 2u);
  for (const EventManagementControl::Data* row : EventManagementControl::DisplayList())
    EXPECT_NE(row->EventCode(), kEndingEvent);
  EXPECT_EQ(ServerRhythmPoints(), pointsBefore + reward) << "the one claim paid once";
  EXPECT_EQ(UserControl::RhythmPoint(), ServerRhythmPoints());
  EXPECT_EQ(ServerClaimed(), 1);
}

}  // namespace
}  // namespace gn
