// The attendance on the player's road, headless on the manual clock against
// the stand-in server run as its own process: a player whose last login the
// server dates eight days back logs in; the lobby's chain shows the day's
// calendar and then the comeback strip with day 1 to take; a touch on day 1
// pays it. With the server's clock a day on, the next login shows the new
// day's calendar and day 2 of the strip; day 2's reward popups closed after
// midnight run the flow again, and day 3 is taken. After each, the server's grant rows
// and balances agree with the game's; a second take forced on that day and a
// comeback call past the seventh day pay nothing.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <httplib.h>
#include <sqlite3.h>

#include <fstream>
#include <optional>

#include "app/ui/popup.h"
#include "client/client.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "features/account/player/user_control.h"
#include "app/shell/time_control.h"
#include "foundation/time_extension.h"
#include "features/mission/attendance/attendance_assist.h"
#include "features/mission/attendance/attendance_popup.h"
#include "features/mission/attendance/attendance_system_control.h"
#include "features/mission/attendance/comeback_attendance_popup.h"
#include "tests/integration/lobby_road.h"
#include "tests/integration/test_clock.h"

namespace gn {
namespace {

class AttendanceRoad : public integration::LobbyRoad {
 protected:
  AttendanceRoad() : LobbyRoad("gn_attendance") {}

  static ComebackAttendancePopup* Strip() {
    for (Popup* p : Popup::Opened())
      if (auto* strip = dynamic_cast<ComebackAttendancePopup*>(p); strip && strip->IsOpened()) return strip;
    return nullptr;
  }
  // The server's record of the player's last login moved back by `days`.
  void AwayFor(int days) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((serverData_ / "devserver.db").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    const std::string sql =
        "UPDATE attendance_login SET last_login = last_login - " + std::to_string(days * 86'400'000LL);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);
  }
  // The server started again on its port with its test clock, moved a day on.
  void NextServerDay() {
    const int port = server_->port();
    server_.reset();
    server_ = std::make_unique<integration::DevServerProcess>(
        serverData_, serverData_ / "content",
        std::vector<std::string>{"--master", content::DefaultSourceFolder(), "--port", std::to_string(port),
                                 "--test-clock"});
    ASSERT_EQ(server_->port(), port);
    AdvanceServerClock(1);
  }
  // The stand-in server started again on its port with its test clock.
  void WithTestClock() {
    const int port = server_->port();
    server_.reset();
    server_ = std::make_unique<integration::DevServerProcess>(
        serverData_, serverData_ / "content",
        std::vector<std::string>{"--master", content::DefaultSourceFolder(), "--port", std::to_string(port),
                                 "--test-clock", "--call-log", (serverData_ / "calls.log").string()});
    ASSERT_EQ(server_->port(), port);
  }
  // How many calls of "class/method" the server's call log holds.
  int Calls(const std::string& name) const { return integration::CallsIn(serverData_ / "calls.log", name); }
  // Milliseconds of a wall time of the server (UTC+9).
  static int64_t ServerMs(DateTime wall) { return integration::ServerMs(wall); }
  // Both clocks at a wall time of the server.
  void BothClocksAt(DateTime wall) { integration::BothClocksAt(server_->port(), integration::ServerMs(wall)); }
  static AttendancePopup* Calendar() {
    for (Popup* p : Popup::Opened())
      if (auto* cal = dynamic_cast<AttendancePopup*>(p); cal && cal->IsOpened()) return cal;
    return nullptr;
  }
  // OK on the calendar, then through its popups until it is shown again with
  // today's reward handled and touches unlocked.
  bool PressCalendarOk(const std::function<bool(AttendancePopup&)>& done) {
    AttendancePopup* cal = Calendar();
    if (cal == nullptr) return false;
    cal->OnClick(cal->BtnOK().gameObject.get());
    return PressThrough([&] {
      AttendancePopup* c = Calendar();
      return c != nullptr && Popup::Focused() == c && !c->IsTouchLocked() && done(*c);
    });
  }
  void AdvanceServerClock(int days) {
    httplib::Client http("127.0.0.1", server_->port());
    auto moved = http.Post(("/test/clock?advance=" + std::to_string(days * 86'400'000LL)).c_str());
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->status, 200);
  }
  // Frames pass, OK pressed on every other popup on top (a few frames after
  // it opened), until `done`.
  bool PressThrough(const std::function<bool()>& done, bool calendarToo = false) {
    int settled = 0;
    Popup* last = nullptr;
    return Until([&] {
      if (done()) return true;
      Popup* top = Popup::Focused();
      if (top == nullptr || dynamic_cast<ComebackAttendancePopup*>(top) ||
          (!calendarToo && dynamic_cast<AttendancePopup*>(top)) ||
          !top->IsStarted())
        return false;
      if (top != last) {
        last = top;
        settled = 0;
      }
      if (++settled == 20) {
        top->OnClick(top->BtnOK().gameObject.get());
        last = nullptr;
      }
      return false;
    });
  }
};

TEST_F(AttendanceRoad, APlayerBackAfterEightDaysTakesComebackDayOneAndTheServerAgrees) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  AwayFor(8);
  ASSERT_FALSE(HasFatalFailure());
  Start("attendance_comeback.txt");
  ASSERT_TRUE(Run()) << Where();
  // The day's calendar is taken on the way; then the chain reaches the strip.
  ASSERT_TRUE(PressThrough([] { return Strip() != nullptr && Strip()->IsStarted(); }, true)) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 01_comeback_day1.png")) << Where();
  ComebackAttendancePopup* strip = Strip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->ItemView(0)->Mask(), ComebackItemView::MASK::Today);
  for (int i = 1; i < ComebackAttendancePopup::kDays; ++i) {
    EXPECT_EQ(strip->ItemView(i)->Mask(), ComebackItemView::MASK::None) << i;
    EXPECT_FALSE(strip->ItemView(i)->Interactable()) << i;
  }
  EXPECT_FLOAT_EQ(strip->ContentX(), 0);
  const int64_t owner = UserControl::ObjectID();
  // The server took the day's reward with its answer, once.
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag = 'comebackAttendance-1'", {owner}),
            1);
  EXPECT_EQ(ServerInt("SELECT taken FROM comeback_attendance WHERE owner = ?", {owner}), 1);

  // A touch on day 1 shows its reward; the chain goes on to the lobby.
  ASSERT_TRUE(Then("tap Content/Day1\nframes 30\nshot 02_comeback_reward.png")) << Where();
  ASSERT_TRUE(PressThrough([] { return Strip() == nullptr && !Client::isComebackAttendance(); }, true)) << Where();
  ASSERT_TRUE(PressThrough([] { return SceneControl::SceneId() == SCENE_TYPE::Lobby && Popup::Focused() == nullptr; },
                           true))
      << Where();
  ASSERT_TRUE(Then("frames 60\nshot 03_lobby.png")) << Where();
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag LIKE 'comebackAttendance-%'", {owner}),
            1);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag = 'attendanceReward'", {owner}), 1);
  // The lobby's start chain may still be bringing the player state in.
  EXPECT_TRUE(Until([&] {
    return ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeDiamond'", {owner}) ==
           std::optional<int64_t>(UserControl::FreeDiamond());
  })) << "client and server agree on the free diamonds: " << UserControl::FreeDiamond();

  // The next server day: the day's calendar again, then day 2 of the strip, day 1 checked.
  engine::Host::Stop();
  NextServerDay();
  ASSERT_FALSE(HasFatalFailure());
  Start("attendance_comeback.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_TRUE(PressThrough([] { return Strip() != nullptr && Strip()->IsStarted(); }, true)) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 04_comeback_day2.png")) << Where();
  strip = Strip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->ItemView(0)->Mask(), ComebackItemView::MASK::Check);
  EXPECT_FLOAT_EQ(strip->ItemView(0)->NameAlpha(), 0.5f);
  EXPECT_EQ(strip->ItemView(1)->Mask(), ComebackItemView::MASK::Today);
  EXPECT_TRUE(strip->ItemView(1)->Interactable());
  // A second take of the day's calendar forced while the strip is open is
  // refused and pays nothing.
  int32_t again = 0;
  AttendanceSystemControl::CheckAttendance([&](int32_t code, const auto&) { again = code; }, "attendanceReward");
  ASSERT_TRUE(Until([&] { return again != 0; })) << Where();
  EXPECT_EQ(again, -12009);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag = 'attendanceReward'", {owner}), 2);

  // Day 2 touched; its reward popups are closed after midnight on both
  // clocks, so the flow runs again and the strip shows day 3 to take.
  ASSERT_TRUE(Then("tap Content/Day2\nframes 30")) << Where();
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag = 'comebackAttendance-2'", {owner}),
            1);
  {
    constexpr int64_t kDay = 86'400'000, kWallOffset = 9 * 3'600'000LL;
    const int64_t now = integration::ServerClockNow(server_->port());
    integration::BothClocksAt(server_->port(), now - (now + kWallOffset) % kDay + kDay + 60'000);
  }
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(PressThrough([] {
    ComebackAttendancePopup* s = Strip();
    return s != nullptr && s->IsStarted() && s->ItemView(2)->Mask() == ComebackItemView::MASK::Today;
  })) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 05_comeback_day3_after_midnight.png")) << Where();
  strip = Strip();
  EXPECT_EQ(strip->ItemView(1)->Mask(), ComebackItemView::MASK::Check);
  EXPECT_TRUE(Client::isComebackAttendance());
  ASSERT_TRUE(Then("tap Content/Day3\nframes 30")) << Where();
  ASSERT_TRUE(PressThrough([] { return SceneControl::SceneId() == SCENE_TYPE::Lobby && Strip() == nullptr &&
                                       Popup::Focused() == nullptr && !Client::isComebackAttendance(); },
                           true))
      << Where();
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag = 'comebackAttendance-2'", {owner}),
            1);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag = 'comebackAttendance-3'", {owner}),
            1);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag LIKE 'comebackAttendance-%'", {owner}),
            3);
  EXPECT_EQ(ServerInt("SELECT taken FROM comeback_attendance WHERE owner = ?", {owner}), 7);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag = 'attendanceReward'", {owner}), 2);
  EXPECT_EQ(ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeRhythmPoint'", {owner}),
            UserControl::FreeRhythmPoint())
      << "day 2 pays rhythm points";
  EXPECT_EQ(ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeDiamond'", {owner}),
            UserControl::FreeDiamond());

  // The day after the seventh (five days on from day 3; no login since the
  // one of day 2): the call answers no status and pays nothing.
  // The access token stays in force over the five days: this call is about
  // the comeback status, not the token's renewal, which lobby requests
  // racing it would otherwise bring in.
  ServerExec(("UPDATE player SET token_expires_at = token_expires_at + " + std::to_string(6 * 86'400'000LL) +
              " WHERE object_id = " + std::to_string(owner))
                 .c_str());
  AdvanceServerClock(5);
  ASSERT_FALSE(HasFatalFailure());
  Client::SetIsComebackAttendance(true);
  int32_t late = 0;
  AttendanceSystemControl::ComebackAttendanceGetAndTake([&](int32_t code) { late = code; });
  ASSERT_TRUE(Until([&] { return late != 0; })) << Where();
  EXPECT_EQ(late, 1000);
  EXPECT_FALSE(AttendanceSystemControl::ComebackItem().has_value());
  Client::SetIsComebackAttendance(false);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag LIKE 'comebackAttendance-%'", {owner}),
            3);
}

// On 30 January at 23:50 server time the calendar shows the 30th and takes
// it; still open past midnight, the first press shows the day-changed notice
// and the 31st is taken; past the month's end the month-changed notice and
// February's calendar, whose 1st is taken. Each day is paid once.
TEST_F(AttendanceRoad, TheCalendarOpenAcrossMidnightAndTheMonthsEndTakesEachDayOnce) {
  WithTestClock();
  ASSERT_FALSE(HasFatalFailure());
  BothClocksAt(DateTime(2027, 1, 30, 23, 30));
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  BothClocksAt(DateTime(2027, 1, 30, 23, 50));
  Start("attendance_comeback.txt");
  ASSERT_TRUE(Run()) << Where();
  AttendancePopup* cal = Calendar();
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(cal->FirstWeekday(), 5);  // 1 January 2027, a Friday
  EXPECT_EQ(cal->SelectedIndex(), 34);
  ASSERT_TRUE(PressCalendarOk([](AttendancePopup& c) { return c.IsReceive() && c.CellAt(34).mask != AttendancePopup::MASK::Today; }))
      << Where();
  ASSERT_TRUE(Then("frames 60\nshot 10_january_30_taken.png")) << Where();

  BothClocksAt(DateTime(2027, 1, 31, 0, 1));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(PressCalendarOk([](AttendancePopup& c) { return c.SelectedIndex() == 35; })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 11_january_31_today.png")) << Where();
  ASSERT_TRUE(PressCalendarOk([](AttendancePopup& c) { return c.IsReceive(); })) << Where();

  BothClocksAt(DateTime(2027, 2, 1, 0, 2));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(PressCalendarOk([](AttendancePopup& c) { return c.FirstWeekday() == 1 && c.SelectedIndex() == 1; }))
      << Where();
  ASSERT_TRUE(Then("frames 30\nshot 12_february.png")) << Where();
  ASSERT_TRUE(PressCalendarOk([](AttendancePopup& c) { return c.IsReceive(); })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 13_february_1_taken.png")) << Where();

  const int64_t owner = UserControl::ObjectID();
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag = 'attendanceReward'", {owner}), 3);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_day WHERE owner = ?", {owner}), 3);
  EXPECT_EQ(AttendanceSystemControl::ConsecutiveCount(), 1) << "a new month counts from 1";
  // Taken: OK closes the calendar and the chain goes on to the lobby.
  ASSERT_TRUE(PressThrough([] { return SceneControl::SceneId() == SCENE_TYPE::Lobby && Popup::Focused() == nullptr; },
                           true))
      << Where();
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag = 'attendanceReward'", {owner}), 3);
  EXPECT_EQ(ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeDiamond'", {owner}).value_or(0),
            UserControl::FreeDiamond());
  EXPECT_EQ(ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeRhythmPoint'", {owner}).value_or(0),
            UserControl::FreeRhythmPoint());

  // One lobby visit a day from the 2nd to the 7th: the 7th's take reaches
  // February's 7-day milestone, its marker's effect and its reward.
  for (int day = 2; day <= 7; ++day) {
    SCOPED_TRACE(day);
    engine::Host::Stop();
    BothClocksAt(DateTime(2027, 2, day, 12, 0));
    ASSERT_FALSE(HasFatalFailure());
    Start("attendance_comeback.txt");
    ASSERT_TRUE(Run()) << Where();
    ASSERT_TRUE(PressCalendarOk([](AttendancePopup& c) { return c.IsReceive(); })) << Where();
    if (day == 7) {
      AttendancePopup* last = Calendar();
      ASSERT_NE(last, nullptr);
      EXPECT_EQ(last->MarkerAt(0).state, AttendancePopup::MARKER_STATE::Checked);
      EXPECT_EQ(last->MarkerEffectStarts(0), 1);
      EXPECT_EQ(last->MarkerEffectStarts(1), 0);
      ASSERT_TRUE(Then("frames 60\nshot 14_february_7_milestone.png")) << Where();
    }
  }
  EXPECT_EQ(AttendanceSystemControl::ConsecutiveCount(), 7);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag = 'attendanceReward'", {owner}), 9);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag = 'attendanceConsecutiveReward'",
                      {owner}),
            1);
  ASSERT_TRUE(PressThrough([] { return SceneControl::SceneId() == SCENE_TYPE::Lobby && Popup::Focused() == nullptr; },
                           true))
      << Where();
  EXPECT_EQ(ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeDiamond'", {owner}).value_or(0),
            UserControl::FreeDiamond());

  // The day's step run again asks the server nothing, and the lobby's
  // attendance button shows the calendar without a call.
  const int infos = Calls("Attendance/getAttendanceInfo");
  const int takes = Calls("Attendance/checkAttendance");
  EXPECT_GT(infos, 0) << "the call log is kept";
  std::optional<bool> again;
  AttendanceAssist::Open(false, [&again](bool changed) { again = changed; });
  EXPECT_EQ(again, false);
  ASSERT_TRUE(Then("wait LobbyScene/Canvas/More/BtnMore 1200\nframes 30\ntap LobbyScene/Canvas/More/BtnMore\nframes 30\n"
                   "tap LobbyScene/Canvas/More/Opened/BtnAttendance\nwait Sheet/Background 600\nframes 30\n"
                   "shot 15_button_calendar.png"))
      << Where();
  EXPECT_NE(Calendar(), nullptr);
  EXPECT_EQ(Calls("Attendance/getAttendanceInfo"), infos);
  EXPECT_EQ(Calls("Attendance/checkAttendance"), takes);
}

}  // namespace
}  // namespace gn
