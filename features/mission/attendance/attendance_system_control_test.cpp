// The attendance state: the day items of an answer, today's take on the
// server's calendar date, the month names, what Close keeps, and the three
// calls against the stand-in server on loopback (both clocks set together).

#include "content/tool/content_builder.h"
#include "features/mission/attendance/attendance_system_control.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "client/client.h"
#include "data/asset/asset_test_support.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/card_book/card_book_control.h"
#include "features/mission/attendance/attendance_assist.h"
#include "features/store/catalogue/catalogue_test_support.h"

namespace gn {
namespace {

const std::string kMaster = content::DefaultSourceFolder();

// An unreadable file fails the test but does not stop it; the caller goes on with an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "not readable: " << path;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The rows of one month, days 1 to `days`, one item each.
std::string MonthRows(int month, std::initializer_list<int> days) {
  // The opening bracket is the first character, so a size above 1 means a row is already there and
  // a comma is due. Codes are month * 100 + day: day 5 of January gets 105. An empty day list
  // gives "[]".
  std::string rows = "[";
  for (int day : days) {
    if (rows.size() > 1) rows += ",";
    rows += R"({"code":)" + std::to_string(month * 100 + day) + R"(,"years":2019,"months":)" + std::to_string(month) +
            R"(,"days":)" + std::to_string(day) + R"(,"iconType1":0,"icon1":211,"quantity1":5})";
  }
  return rows + "]";
}

// Each test runs a new player against the local server, with the attendance state open and the
// clocks on 30 January 2027. The helpers turn the callback calls into plain ones by running engine
// frames until the answer is in.
class AttendanceSystemControlTest : public assettest::LoaderTest {
 protected:
  AttendanceSystemControlTest() { masterFolder_ = kMaster; }
  void SetUp() override {
    LoaderTest::SetUp();
    std::filesystem::create_directories(Remote() + "/master");
    std::filesystem::create_directories(Remote() + "/server");
    std::ofstream(Remote() + "/master/card_pack_rewards.json")
        << R"({"normal":[60,30,9,1,0],"premium":[0,50,35,13,2],"material":[100,0,0,0,0]})";
    std::ofstream(Remote() + "/server/attendance.json") << ReadText(std::string(kMaster) + "/../server/attendance.json");
    Client::ResetForTests();
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    // The codes reach the callers, as the shell's routing passes them on.
    Client::registExceptionHandler([](const Client::Handle& h) {
      if (h->request.callback) h->request.callback(h);
    });
    // Ten minutes before midnight on the 30th: "today" is day 30, and a test crosses into day 31
    // with one more At.
    At(2027, 1, 30, 23, 50);
    player_ = server_->State().CreatePlayer();
    UserControl::Open(test::PlayerInDisplayLanguage());  // opens the attendance state
    Client::SetUserObjectID(player_.objectId);
    Client::SetAccessToken(player_.accessToken);
  }
  // The controls and tables closed here are static and would otherwise carry their rows and player
  // into the next test.
  void TearDown() override {
    AttendanceControl::Close();
    ComebackAttendanceControl::Close();
    Storage<int16_t, AttendanceData>::Close();
    Storage<int16_t, ComebackAttendanceData>::Close();
    CardBookControl::Close();
    UserControl::Close();
    Client::SetIsComebackAttendance(false);
    Client::ResetForTests();
    TimeControl::Reset();
    LoaderTest::TearDown();
  }
  // Both clocks at a server wall time.
  void At(int y, int mo, int d, int h = 12, int mi = 0) {
    // The server's clock decides which day a take is written to, and the client's decides which
    // day IsTakeReward looks up, so both get the same instant.
    const int64_t ms = storetest::ServerMs(DateTime(y, mo, d, h, mi));
    server_->Clock().Set(ms);
    storetest::SetNow(ms);
  }
  void OpenRows(const std::string& rows) {
    // Closing the table first lets one test open several row sets in turn; AttendanceControl is
    // opened again afterwards to work from the new rows.
    Storage<int16_t, AttendanceData>::Close();
    ASSERT_TRUE(storetest::OpenTable<AttendanceData>("AttendanceData", rows));
    AttendanceControl::Open();
  }
  // Answers arrive while frames run, so this loop drives them, for up to 5000 frames with a 200
  // microsecond sleep each, which is at least one second. The assertion on a timeout leaves only
  // Await itself; the calling test goes on.
  template <class Start>
  void Await(Start start) {
    bool finished = false;
    start([&finished] { finished = true; });
    for (int frame = 0; frame < 5000 && !finished; ++frame) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(finished);
  }
  int32_t Code(const std::function<void(AttendanceSystemControl::CodeCallback)>& call) {
    // The code stays 0 if no answer comes, so a comparison with 1000 or -1000 fails as well.
    int32_t code = 0;
    Await([&](auto done) {
      call([&, done](int32_t c) {
        code = c;
        done();
      });
    });
    return code;
  }
  // Takes today's reward with the tag "attendanceReward" and returns the code; the full list is
  // copied out only when the caller passes a place for it.
  int32_t Check(AttendanceSystemControl::ProvideDataList* list = nullptr) {
    int32_t code = 0;
    Await([&](auto done) {
      AttendanceSystemControl::CheckAttendance(
          [&, done](int32_t c, const AttendanceSystemControl::ProvideDataList& l) {
            code = c;
            if (list) *list = l;
            done();
          },
          "attendanceReward");
    });
    return code;
  }

  devserver::PlayerRow player_;
};

TEST_F(AttendanceSystemControlTest, AnAnswerGivesTheDaysOfTheMonthsRows) {
  const struct {
    const char* name;
    std::string rows;
    int items;            // days 1 to this have an item
    std::vector<int> rowless;
  } cases[] = {
      {"30 rows: day31 ignored", MonthRows(1, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                               16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}),
       30, {}},
      {"rows for days 1, 2 and 5", MonthRows(1, {1, 2, 5}), 5, {3, 4}},
      {"no rows", "[]", 0, {}},
  };
  AttendanceInfo info;
  info.day3 = true;
  // Day 31 is flagged on purpose: with rows up to day 30, or fewer, Find(31) must still give null.
  info.day31 = true;
  info.consecutiveCount = 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenRows(c.rows);
    AttendanceSystemControl::OpenList(info);
    EXPECT_EQ(AttendanceSystemControl::ConsecutiveCount(), 4);
    for (int day = 1; day <= 31; ++day) {
      const auto* item = AttendanceSystemControl::Find(day);
      // This has to be an ASSERT, because the lines below dereference the item when one is
      // expected.
      ASSERT_EQ(item != nullptr, day <= c.items) << day;
      if (item == nullptr) continue;
      // In the case with rows 1, 2 and 5, day 3 is taken and yet has no row, which shows that the
      // flag is kept without Data.
      EXPECT_EQ(item->IsTakeReward, day == 3) << day;
      const bool rowless = std::find(c.rowless.begin(), c.rowless.end(), day) != c.rowless.end();
      EXPECT_EQ(item->Data == nullptr, rowless) << day;
    }
  }
}

TEST_F(AttendanceSystemControlTest, MonthNamesAndWhatCloseKeeps) {
  // 0 and 13 lie just outside the valid range and must give an empty text instead of reading past
  // the names.
  const std::pair<int, const char*> months[] = {{0, ""}, {1, "JANUARY"}, {12, "DECEMBER"}, {13, ""}};
  for (const auto& [month, text] : months) EXPECT_EQ(AttendanceSystemControl::GetMonthText(month), text) << month;

  // A single row for day 30 is enough: items 1 to 30 are made, and the clock from SetUp makes the
  // 30th today.
  OpenRows(MonthRows(1, {30}));
  AttendanceInfo info;
  info.consecutiveCount = 6;
  info.day30 = true;
  AttendanceSystemControl::OpenList(info);
  AttendanceSystemControl::SetLastOpenTime(TimeControl::CurrentTime());
  EXPECT_TRUE(AttendanceSystemControl::IsTakeReward());
  AttendanceSystemControl::Close();
  // The count outlives Close, while the look time and the days do not.
  EXPECT_EQ(AttendanceSystemControl::ConsecutiveCount(), 6);
  EXPECT_EQ(AttendanceSystemControl::LastOpenTime(), DateTime::DateNone);
  EXPECT_EQ(AttendanceSystemControl::Find(30), nullptr);
  EXPECT_FALSE(AttendanceSystemControl::IsTakeReward());
  // A closed control still answers 1000 and builds nothing.
  EXPECT_EQ(Code(AttendanceSystemControl::GetAttendanceInfo), 1000);
  EXPECT_EQ(AttendanceSystemControl::Find(30), nullptr);
}

TEST_F(AttendanceSystemControlTest, TodaysTakeFollowsTheServersCalendarDateAcrossMidnight) {
  OpenRows(ReadText(std::string(kMaster) + "/AttendanceData.json"));
  ASSERT_EQ(Code(AttendanceSystemControl::GetAttendanceInfo), 1000);
  // The player is new, so the server's first answer has no take for the 30th.
  EXPECT_FALSE(AttendanceSystemControl::IsTakeReward());
  AttendanceSystemControl::ProvideDataList list;
  ASSERT_EQ(Check(&list), 1000);
  ASSERT_EQ(list.size(), 1u);
  // The one grant carries the tag, so filtering by it loses nothing.
  EXPECT_EQ(AttendanceSystemControl::Grants(list, "attendanceReward").size(), 1u);
  EXPECT_FALSE(AttendanceSystemControl::IsTakeReward());  // until the state is read again
  ASSERT_EQ(Code(AttendanceSystemControl::GetAttendanceInfo), 1000);
  EXPECT_TRUE(AttendanceSystemControl::IsTakeReward());
  // A second take on the same server day is refused, and the server's own code reaches the caller
  // unchanged through CodeOf.
  EXPECT_EQ(Check(), -12009);

  At(2027, 1, 31, 0, 1);  // past midnight server time: the 31st's item
  // Nothing was fetched since the clocks moved: the map read on the 30th is still in use, and its
  // day 31 is untaken.
  EXPECT_FALSE(AttendanceSystemControl::IsTakeReward());
  ASSERT_EQ(Check(), 1000);
  ASSERT_EQ(Code(AttendanceSystemControl::GetAttendanceInfo), 1000);
  EXPECT_TRUE(AttendanceSystemControl::IsTakeReward());
  // The takes on the 30th and the 31st are consecutive, which gives 2.
  EXPECT_EQ(AttendanceSystemControl::ConsecutiveCount(), 2);
}

TEST_F(AttendanceSystemControlTest, TheComebackCallAsksOnlyAfterTheAnnouncementAndKeepsTheStatus) {
  ASSERT_TRUE(storetest::OpenTable<ComebackAttendanceData>(
      "ComebackAttendanceData", ReadText(std::string(kMaster) + "/ComebackAttendanceData.json")));
  ComebackAttendanceControl::Open();
  // An unchanged request count proves that the refusal came from the client, without a call to the
  // server.
  const int before = server_->requestCount();
  EXPECT_EQ(Code(AttendanceSystemControl::ComebackAttendanceGetAndTake), -1000);
  EXPECT_EQ(server_->requestCount(), before);

  Client::SetIsComebackAttendance(true);
  // With the announcement set the call goes out; the answer has no status, so the result is OK and
  // the item stays empty.
  ASSERT_EQ(Code(AttendanceSystemControl::ComebackAttendanceGetAndTake), 1000);  // none running
  EXPECT_FALSE(AttendanceSystemControl::ComebackItem().has_value());

  // A comeback that began today (the server's row, as a login after an absence makes it).
  const int64_t today = storetest::ServerMs(DateTime(2027, 1, 30));
  // Nine hours are added before dividing by the milliseconds of a day, so the day number counts
  // days that begin at midnight in UTC+9. The end is seven days after midnight on 30 January,
  // which is 6 February 00:00, the EndTime expected below.
  const std::string insert = "INSERT INTO comeback_attendance VALUES (" + std::to_string(player_.objectId) + ", 1, " +
                             std::to_string((today + 9 * 3'600'000) / 86'400'000) + ", " +
                             std::to_string(today + 7 * 86'400'000LL) + ", 0)";
  ASSERT_EQ(sqlite3_exec(server_->State().db(), insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(Code(AttendanceSystemControl::ComebackAttendanceGetAndTake), 1000);
  const auto& item = AttendanceSystemControl::ComebackItem();
  ASSERT_TRUE(item.has_value());
  EXPECT_NE(item->Data, nullptr);
  // The call both reads and takes, so the first day is already marked as taken in the status it
  // returns.
  EXPECT_EQ(item->RewardList, (std::vector<bool>{true, false, false, false, false, false, false}));
  ASSERT_EQ(AttendanceSystemControl::Grants(item->ProvideList).size(), 1u);
  EXPECT_EQ(AttendanceSystemControl::Grants(item->ProvideList)[0].tag, "comebackAttendance-1");
  EXPECT_EQ(item->EndTime(), DateTime(2027, 2, 6));

  // The announcement flag is still set, so only the stored item's end time, passed by one minute,
  // can cause this refusal.
  At(2027, 2, 6, 0, 1);  // the period is over: nothing is asked
  const int after = server_->requestCount();
  EXPECT_EQ(Code(AttendanceSystemControl::ComebackAttendanceGetAndTake), -1000);
  EXPECT_EQ(server_->requestCount(), after);
}

TEST_F(AttendanceSystemControlTest, TheDailyFlowAsksOncePerServerDayAndCompletesEveryCaller) {
  OpenRows(ReadText(std::string(kMaster) + "/AttendanceData.json"));
  std::vector<std::string> calls;
  auto run = [&](const char* name) {
    // Each completion is logged as the run's name and its changed flag, so the list shows both the
    // order and the result.
    AttendanceAssist::Open(false, [&calls, name](bool changed) { calls.push_back(std::string(name) + (changed ? ":1" : ":0")); });
  };
  // A second opening while the first waits for the server completes the first with false.
  const int before = server_->requestCount();
  run("first");
  run("second");
  // The frames run inside the start function, and done is called even if completions are missing;
  // the comparison after it is what catches those.
  Await([&](auto done) {
    for (int i = 0; i < 5000 && calls.size() < 2; ++i) engine::Engine::RunFrame();
    done();
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"first:0", "second:0"}));  // the second run: the same date
  ASSERT_EQ(Check(), 1000);
  At(2027, 1, 31, 0, 5);  // a new server day: asked again, today untaken (no calendar template here)
  const int mid = server_->requestCount();
  run("third");
  Await([&](auto done) {
    for (int i = 0; i < 5000 && calls.size() < 3; ++i) engine::Engine::RunFrame();
    done();
  });
  EXPECT_EQ(calls.back(), "third:1");
  EXPECT_GT(server_->requestCount(), mid);
  const int after = server_->requestCount();
  run("fourth");  // the same day again: nothing asked
  // No frame runs between the call and this check, so the fourth run has to complete before Open
  // returns.
  EXPECT_EQ(calls.back(), "fourth:0");
  EXPECT_EQ(server_->requestCount(), after);
  EXPECT_GT(mid, before);
  // TearDown does not close AttendanceAssist, so the test that opens it does.
  AttendanceAssist::Close();
}

}  // namespace
}  // namespace gn
