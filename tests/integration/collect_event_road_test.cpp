// The collect event on the player's road, headless on the manual clock
// against the stand-in server run as its own process with its test clock
// (both clocks moved together): a returning player with tickets and
// diamonds held on the server opens the music selection, which shows the
// ticket button; a standard play with a finger on every note, the collect
// notes included, earns the tickets the result shows; the ticket button
// opens the box popup; a normal box is confirmed and opened; the free
// premium box opens at a touch and the popup cools down; four hours later
// it is free again; a premium box for diamonds; the day's cap reached; past
// midnight one reload and the free box back; and past the event's item end
// a box asked for gets notice 71 and the popup closes. After every opening
// the server's rows and balances equal the game's.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <type_traits>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "data/locale_popup_control.h"
#include "engine/host/input_script.h"
#include "engine/input/input.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/card_book/card_get_popup.h"
#include "features/mission/event/collect_event_assist.h"
#include "features/mission/event/collect_event_control.h"
#include "features/mission/event/collect_event_popup.h"
#include "features/mission/event/event_management_control.h"
#include "features/result/result_scene.h"
#include "features/result/result_view.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "foundation/time_extension.h"
#include "play/session/game_control.h"
#include "tests/integration/lobby_road.h"
#include "tests/integration/test_clock.h"

namespace gn {
namespace {

constexpr int64_t kEvent = 21;        // the sample's running collect event
constexpr int64_t kMinuteMs = 60'000;
constexpr int64_t kHourMs = 60 * kMinuteMs;

class CollectEventRoad : public integration::LobbyRoad {
 protected:
  CollectEventRoad() : LobbyRoad("gn_collect_event") {
    logFolder_ = integration::FreshFolder("gn_collect_event_log_");
    frameBudget_ = kFrameLimit * 8;
    serverFlags_ = {"--test-clock", "--card-seed", "7", "--call-log", (logFolder_ / "calls.log").string()};
  }
  ~CollectEventRoad() override { std::filesystem::remove_all(logFolder_); }

  // How many calls of "class/method" the server's call log holds.
  int Calls(const std::string& name) const { return integration::CallsIn(logFolder_ / "calls.log", name); }
  int64_t ServerNow() const { return integration::ServerClockNow(server_->port()); }
  // Both clocks at a time of the server in milliseconds.
  void BothClocksAt(int64_t ms) { integration::BothClocksAt(server_->port(), ms); }
  // Milliseconds of a wall time of the server (UTC+9).
  static int64_t ServerMs(DateTime wall) { return integration::ServerMs(wall); }

  int64_t Owner() const { return ServerInt("SELECT MAX(object_id) FROM player").value_or(0); }
  int64_t ServerTickets() const {
    return ServerInt("SELECT tickets FROM collect_event_state WHERE owner = ? AND event = ?", {Owner(), kEvent})
        .value_or(0);
  }
  int64_t ServerDiamonds() const {
    return ServerInt("SELECT COALESCE(SUM(amount), 0) FROM wallet WHERE owner = ? AND kind IN ('diamond', 'freeDiamond')",
                     {Owner()})
        .value_or(0);
  }
  int64_t Openings(int64_t type) const {
    return ServerInt("SELECT COUNT(*) FROM collect_event_opening WHERE owner = ? AND event = ? AND type = ?",
                     {Owner(), kEvent, type})
        .value_or(0);
  }
  int64_t OpeningsPaid(const char* column) const {
    const std::string sql = std::string("SELECT COALESCE(SUM(") + column +
                            "), 0) FROM collect_event_opening WHERE owner = ? AND event = ?";
    return ServerInt(sql.c_str(), {Owner(), kEvent}).value_or(0);
  }
  // The game and the server agree on the tickets, the premium count and the diamonds.
  void ExpectBothSidesAgree(const char* where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(CollectEventControl::TicketCount(), ServerTickets());
    EXPECT_EQ(UserControl::Diamond(), ServerDiamonds());
    // The server's count is of its current day (UTC+9): a row of an earlier day reads 0.
    const int64_t day = (ServerNow() + 9 * kHourMs) / (24 * kHourMs);
    EXPECT_EQ(CollectEventControl::PremiumBoxOpenCount(),
              ServerInt("SELECT CASE WHEN premium_day = ? THEN premium_count ELSE 0 END FROM collect_event_state"
                        " WHERE owner = ? AND event = ?",
                        {day, Owner(), kEvent})
                  .value_or(0));
  }

  template <class T>
  static T* Opened() {
    for (Popup* p : Popup::Opened())
      if (auto* t = dynamic_cast<T*>(p); t && t->IsOpened()) return t;
    return nullptr;
  }
  static CollectEventPopup* Box() { return CollectEventAssist::ShownPopup(); }
  static bool BoxShown() {
    CollectEventPopup* box = Box();
    return box != nullptr && box->gameObject()->activeInHierarchy() && Popup::Focused() == box;
  }
  // The popup on top that is neither the box popup nor the opening one
  // (a notice, a confirmation, a reward popup).
  static Popup* TopNotice() {
    Popup* top = Popup::Focused();
    if (top == nullptr || dynamic_cast<CollectEventPopup*>(top) || dynamic_cast<CollectEventOpenPopup*>(top))
      return nullptr;
    return top->IsStarted() ? top : nullptr;
  }
  static std::string PopupMessage(int32_t code) {
    const auto* record = LocalePopupControl::Find(code);
    return record ? record->GetMessage(0) : std::string();
  }
  // A touch on one of the box popup's open buttons (0 normal, 1 free, 2 tickets, 3 diamonds).
  bool TapOpen(int index) {
    CollectEventPopup* box = Box();
    return box != nullptr && Tap(*box->openButtons[static_cast<size_t>(index)]->gameObject());
  }
  // The notice or confirmation on top, its OK touched.
  bool TapNoticeOk() {
    if (!Within(2400, [] { return TopNotice() != nullptr; })) return false;
    return Then("frames 20") && Then("tap Contents/BtnOk");
  }
  // The opening popup's box opened (a premium box at a touch), shown
  // mid-way, then every reward popup answered OK until the box popup is
  // back on top.
  bool ThroughTheOpening(const std::string& shot, bool touch) {
    if (!Within(2400, [] { return Opened<CollectEventOpenPopup>() != nullptr; })) return false;
    if (!Then("frames 20")) return false;
    CollectEventOpenPopup* opening = Opened<CollectEventOpenPopup>();
    if (touch) {
      EXPECT_EQ(opening->CurrentAnim(), CollectEventOpenPopup::AnimType::Idle) << "a premium box waits for a touch";
      if (!Then("shot " + shot + "_idle.png")) return false;
      engine::Input::InjectTouchDown(9, {960, 540});
      engine::Host::Step();
      engine::Input::InjectTouchUp(9, {960, 540});
      if (!Then("frames 20")) return false;
    }
    if (Opened<CollectEventOpenPopup>() != nullptr) {
      EXPECT_EQ(Opened<CollectEventOpenPopup>()->CurrentAnim(), CollectEventOpenPopup::AnimType::Open);
      if (!Then("shot " + shot + ".png")) return false;
    }
    bool rewardsShot = false;
    int settled = 0;
    Popup* last = nullptr;
    return Within(2400, [&] {
      if (BoxShown() && Opened<CollectEventOpenPopup>() == nullptr) return true;
      Popup* top = TopNotice();
      if (top == nullptr) return false;
      if (top != last) {
        last = top;
        settled = 0;
      }
      if (++settled == 30) {
        if (!rewardsShot) {
          rewardsShot = true;
          engine::Host::Script()->Parse("shot " + shot + "_rewards.png", nullptr);
          Run();
        }
        top->OnOk();
        last = nullptr;
      }
      return false;
    }) && ThroughAnyReveal();
  }
  // A card pack or card among the rewards is revealed once the box popup is
  // back on top: answered by touches as a player does (the sealed pack or
  // card once its prompt shows, then each group's OK once its cards are in),
  // until the box popup has stayed on top a second.
  bool ThroughAnyReveal() {
    int onTop = 0, sinceTouch = 0;
    return Within(4800, [&] {
      auto* reveal = dynamic_cast<CardGetPopup*>(Popup::Focused());
      if (reveal == nullptr || !reveal->IsStarted()) {
        onTop = BoxShown() ? onTop + 1 : 0;
        return onTop >= 60;
      }
      onTop = 0;
      if (++sinceTouch < 20) return false;
      engine::GameObject* target = nullptr;
      auto sealed = [&](const auto& view) {
        if (view.root && view.root->activeInHierarchy() && view.state == std::remove_cvref_t<decltype(view.state)>::Loop &&
            view.fadeEndsAt < 0 && view.touchLabel && !view.touchLabel->text().empty() && view.button.gameObject)
          target = view.button.gameObject.get();
      };
      sealed(reveal->openCardOne);
      sealed(reveal->openCardPackNormal);
      sealed(reveal->openCardPackPremium);
      const AppearCardGroupView* group = reveal->CurrentGroup();
      if (!target && group && group->IsDone() && group->btnOk.gameObject && group->btnOk.gameObject->activeInHierarchy())
        target = group->btnOk.gameObject.get();
      const auto at = target ? engine::InputScript::ScreenCentre(*target) : std::nullopt;
      if (!at) return false;
      engine::Input::InjectTouchDown(9, *at);
      engine::Host::Step();
      engine::Input::InjectTouchUp(9, *at);
      sinceTouch = 0;
      return false;
    });
  }

  // Until, giving up after `frames` frames.
  bool Within(int frames, const std::function<bool()>& done) {
    const int64_t until = engine::Host::FramesRun() + frames;
    return Until([&] { return done() || engine::Host::FramesRun() >= until; }) && done();
  }

  std::filesystem::path logFolder_;
};

TEST_F(CollectEventRoad, PlaysEarnTicketsThatOpenNormalAndPremiumBoxesEachPaidOnce) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());

  // The day's start: both clocks at a server wall time early enough that
  // four hours later is still the same date.
  const DateTime wall = TimeExtension::MsToDateTime(ServerNow());
  DateTime start = wall;
  if (wall.Hour() < 1) start = DateTime(wall.Year(), wall.Month(), wall.Day(), 10, 0);
  if (wall.Hour() >= 19) start = DateTime(wall.Year(), wall.Month(), wall.Day(), 10, 0).AddDays(1);
  BothClocksAt(ServerMs(start));

  // The player holds 500 tickets and 200 free diamonds on the server.
  const int64_t owner = ServerInt("SELECT MAX(object_id) FROM player").value_or(0);
  ASSERT_GT(owner, 0);
  const std::string id = std::to_string(owner);
  ServerExec(("INSERT INTO collect_event_state (owner, event, tickets) VALUES (" + id + ", 21, 500)"
              " ON CONFLICT (owner, event) DO UPDATE SET tickets = 500")
                 .c_str());
  ServerExec(("INSERT INTO wallet (owner, kind, amount) VALUES (" + id + ", 'freeDiamond', 200)"
              " ON CONFLICT (owner, kind) DO UPDATE SET amount = 200")
                 .c_str());

  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  ASSERT_EQ(UserControl::ObjectID(), owner);
  ASSERT_TRUE(CollectEventControl::IsItemCollectTime());
  EXPECT_EQ(CollectEventControl::TicketCount(), 500) << "the login fetched the event's state";
  ExpectBothSidesAgree("after the login");

  // The music selection shows the ticket button with the tickets held.
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/BtnReady
wait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400
frames 60
tap SelectMusicScene/SlotView/Scroller/Viewport/Content/10
frames 60
wait SelectMusicScene/CollectEventButton 600
frames 30
shot 50_ticket_button.png
)")) << Where();
  {
    auto* scene = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->View()->eventButton);
    const auto* count = scene->View()->eventButton->gameObject()->GetComponent<CollectEventButton>();
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->count->text(), "+ 500");
  }

  // A standard play, a finger on every note: the collect notes hit earn
  // tickets, at most the difficulty's count; the result shows them.
  ASSERT_TRUE(PlayEveryNoteToTheResult()) << Where();
  const int32_t collected = GameControl::ResultsInstance().CollectCount;
  EXPECT_GT(collected, 0) << "the chart holds collect notes";
  ASSERT_TRUE(Within(2400, [] {
    auto* result = dynamic_cast<ResultScene*>(SceneControl::SceneInstance());
    return result && result->View() && result->View()->scoreView &&
           result->View()->scoreView->collectEvent->activeInHierarchy();
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 51_result_collect.png")) << Where();
  {
    auto* result = dynamic_cast<ResultScene*>(SceneControl::SceneInstance());
    EXPECT_EQ(result->View()->scoreView->collectCount->text(), "+ " + std::to_string(collected));
  }
  ASSERT_TRUE(ThroughTheResultToTheLobby()) << Where();
  EXPECT_EQ(ServerTickets(), 500 + collected) << "the server added the collect notes hit";
  ExpectBothSidesAgree("after the play");
  const int64_t ticketsAfterPlay = ServerTickets();

  // The ticket button opens the box popup: the tickets held, the normal box
  // and the free premium box.
  ASSERT_TRUE(Then(R"(
wait LobbyScene/Canvas/BtnReady 2400
frames 30
tap LobbyScene/Canvas/BtnReady
wait SelectMusicScene/CollectEventButton 2400
frames 60
tap SelectMusicScene/CollectEventButton
)")) << Where();
  ASSERT_TRUE(Within(1200, BoxShown)) << Where() << " opened " << Popup::OpenCount() << " assist "
                                       << CollectEventAssist::IsOpened() << " box " << (Box() != nullptr);
  ASSERT_TRUE(Then("frames 30\nshot 52_box_popup.png")) << Where();
  EXPECT_EQ(Box()->State(), CollectEventPopup::PremiumState::Free);
  EXPECT_EQ(Box()->totalTicket->text(), std::to_string(ticketsAfterPlay));

  // A normal box: the confirmation, the opening at once, the rewards.
  ASSERT_TRUE(TapOpen(0)) << Where();
  ASSERT_TRUE(Within(2400, [] { return TopNotice() != nullptr; })) << Where();
  EXPECT_EQ(TopNotice()->MessageString().empty(), false);
  ASSERT_TRUE(Then("frames 20\nshot 53_normal_confirm.png")) << Where();
  ASSERT_TRUE(Then("tap Contents/BtnOk")) << Where();
  ASSERT_TRUE(ThroughTheOpening("54_normal_opening", false)) << Where();
  EXPECT_EQ(Openings(5), 1);
  EXPECT_EQ(ServerTickets(), ticketsAfterPlay - 100);
  ExpectBothSidesAgree("after the normal box");

  // The free premium box opens without a confirmation, at a touch; the
  // popup then cools down with the time left.
  ASSERT_TRUE(TapOpen(1)) << Where();
  ASSERT_TRUE(ThroughTheOpening("55_premium_free_opening", true)) << Where();
  EXPECT_EQ(Openings(6), 1);
  ASSERT_TRUE(Then("frames 30\nshot 56_premium_cooling.png")) << Where();
  EXPECT_EQ(Box()->State(), CollectEventPopup::PremiumState::Cooling);
  EXPECT_FALSE(Box()->remainText->text().empty());
  ExpectBothSidesAgree("after the free box");

  // Four hours later both clocks agree the box is free again: the popup
  // redraws by itself, and the server opens it.
  BothClocksAt(ServerNow() + 4 * kHourMs + kMinuteMs);
  ASSERT_TRUE(Within(2400, [] { return Box() && Box()->State() == CollectEventPopup::PremiumState::Free; })) << Where();
  ASSERT_TRUE(TapOpen(1)) << Where();
  ASSERT_TRUE(ThroughTheOpening("57_premium_free_again", true)) << Where();
  EXPECT_EQ(Openings(6), 2);
  ExpectBothSidesAgree("after the second free box");

  // A premium box for diamonds: the tickets would pay too (confirmation 30);
  // the diamonds go down on both sides.
  const int32_t diamondsBefore = UserControl::Diamond();
  ASSERT_TRUE(TapOpen(3)) << Where();
  ASSERT_TRUE(Within(2400, [] { return TopNotice() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 20\nshot 58_diamond_confirm.png")) << Where();
  EXPECT_NE(TopNotice()->MessageString().find("50"), std::string::npos) << TopNotice()->MessageString();
  ASSERT_TRUE(Then("tap Contents/BtnOk")) << Where();
  ASSERT_TRUE(ThroughTheOpening("59_premium_diamond_opening", true)) << Where();
  EXPECT_EQ(Openings(8), 1);
  EXPECT_EQ(OpeningsPaid("diamonds"), 50);
  EXPECT_LT(UserControl::Diamond(), diamondsBefore + 1000);  // the box may hold diamonds
  ExpectBothSidesAgree("after the diamond box");

  // Three premium boxes today: the cap, with the ticket and diamond buttons
  // shown but not pressable.
  ASSERT_TRUE(Then("frames 30\nshot 60_premium_capped.png")) << Where();
  EXPECT_EQ(Box()->State(), CollectEventPopup::PremiumState::Capped);
  EXPECT_TRUE(Box()->openButtons[2]->gameObject()->activeInHierarchy());
  EXPECT_FALSE(Box()->openButtons[2]->interactable());
  EXPECT_TRUE(Box()->openButtons[3]->gameObject()->activeInHierarchy());
  EXPECT_FALSE(Box()->openButtons[3]->interactable());

  // Past midnight: one reload, the free box back, and no further request in
  // the frames after.
  const int infos = Calls("Promotion/getCollectEventInfo");
  const DateTime today = TimeExtension::MsToDateTime(ServerNow());
  BothClocksAt(ServerMs(DateTime(today.Year(), today.Month(), today.Day(), 0, 1).AddDays(1)));
  ASSERT_TRUE(Within(2400, [] { return Box() && Box()->State() == CollectEventPopup::PremiumState::Free; })) << Where();
  ASSERT_TRUE(Then("frames 180\nshot 61_next_day.png")) << Where();
  EXPECT_EQ(Calls("Promotion/getCollectEventInfo"), infos + 1) << "one reload per change of date";
  EXPECT_EQ(CollectEventControl::PremiumBoxOpenCount(), 0);
  ExpectBothSidesAgree("after midnight");

  // Past the event's item end, a box asked for: notice 71, then the popup
  // closes and nothing is opened.
  const int64_t openings = ServerInt("SELECT COUNT(*) FROM collect_event_opening WHERE owner = ?", {owner}).value_or(0);
  ASSERT_TRUE(TapOpen(0)) << Where();
  ASSERT_TRUE(Within(2400, [] { return TopNotice() != nullptr; })) << Where();
  const EventManagementControl::Data* open = EventManagementControl::GetOpenCollect();
  ASSERT_NE(open, nullptr);
  BothClocksAt(open->EventItemEndAt() + kMinuteMs);
  ASSERT_TRUE(Then("frames 10\ntap Contents/BtnOk")) << Where();
  ASSERT_TRUE(Within(2400, [] { return TopNotice() != nullptr; })) << Where();
  EXPECT_EQ(TopNotice()->MessageString(), PopupMessage(CollectEventAssist::kPopupNotCorrectDay));
  ASSERT_TRUE(Then("frames 20\nshot 62_event_over.png")) << Where();
  ASSERT_TRUE(TapNoticeOk()) << Where();
  ASSERT_TRUE(Within(2400, [] { return !CollectEventAssist::IsOpened() && Opened<CollectEventPopup>() == nullptr; }))
      << Where();
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM collect_event_opening WHERE owner = ?", {owner}).value_or(0), openings);

  // Every opening paid once: the tickets the server took are the tickets
  // the game lost, and one row per opening.
  EXPECT_EQ(Openings(5) + Openings(6) + Openings(7) + Openings(8), 4);
  EXPECT_EQ(OpeningsPaid("tickets"), 100);
  EXPECT_EQ(ServerTickets(), ticketsAfterPlay - 100);
  EXPECT_EQ(CollectEventControl::TicketCount(), ServerTickets());
  EXPECT_EQ(UserControl::Diamond(), ServerDiamonds());
}

TEST_F(CollectEventRoad, ARehearsalPlayDuringTheEventEarnsNoTickets) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(CollectEventControl::IsEvent());
  const int64_t before = ServerTickets();
  // The music selection in rehearsal (the day's caution ticked): the
  // ticket button hides, as rehearsals collect nothing.
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/BtnReady
wait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400
frames 60
tap SelectMusicScene/SlotView/Scroller/Viewport/Content/10
frames 60
tap SelectMusicScene/Rehearsal/Standard
frames 60
tap Contents/DayCheck/Box
frames 5
tap Contents/BtnOk
frames 90
shot 70_rehearsal_mode.png
tap SelectMusicScene/RehearsalStart
wait ConditionView/HUD/1 600
frames 30
tap Contents/BtnOk
)")) << Where();
  ASSERT_TRUE(GameControl::RehearsalModeState());
  EXPECT_FALSE(CollectEventControl::IsItemCollectTime());
  {
    auto* scene = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
    if (scene && scene->View() && scene->View()->eventButton) {
      EXPECT_FALSE(scene->View()->eventButton->gameObject()->activeInHierarchy());
    }
  }
  // The rehearsal play, a finger on every note, to its result.
  ASSERT_TRUE(Within(4800, [] { return dynamic_cast<IngameScene*>(SceneControl::SceneInstance()) != nullptr; }))
      << Where();
  const std::shared_ptr<IngameView> play = dynamic_cast<IngameScene*>(SceneControl::SceneInstance())->ViewPtr();
  ASSERT_TRUE(play);
  ASSERT_TRUE(Within(2400, [&] { return play->State == IngameView::STATE::Running; })) << Where();
  const std::vector<playtest::ScriptedTouch> touches = playtest::ScriptEveryNote(*play);
  size_t next = 0;
  ASSERT_TRUE(Within(12000, [&] {
    if (SceneControl::SceneId() == SCENE_TYPE::Result) return true;
    playtest::InjectScript(*play, touches, next, play->Sequencer->Sec(), 1.0f / 60);
    return false;
  })) << Where();
  ASSERT_TRUE(Then("frames 120\nshot 71_rehearsal_result.png")) << Where();
  EXPECT_EQ(GameControl::ResultsInstance().CollectCount, 0) << "a rehearsal places no collect notes";
  {
    auto* result = dynamic_cast<ResultScene*>(SceneControl::SceneInstance());
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->View()->scoreView->collectEvent->activeInHierarchy()) << "no collect line";
  }
  ASSERT_TRUE(ThroughTheResultToTheLobby()) << Where();
  EXPECT_EQ(ServerTickets(), before) << "the server added nothing";
  EXPECT_EQ(CollectEventControl::TicketCount(), ServerTickets());
}

}  // namespace
}  // namespace gn
