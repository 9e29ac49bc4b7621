// The stand-in server's attendance rows against the sample master data, on a
// set server clock: one take per server day (UTC+9), the consecutive count
// across day, gap and month ends, the milestone grant, the comeback
// attendance a long absence starts, and every grant paid exactly once.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "QRSTUVWXYZABCDEF";
constexpr int64_t kHour = 3'600'000, kDay = 24 * kHour;

// Unix ms of a server wall time (UTC+9).
int64_t ServerTime(int y, int m, int d, int hour = 0, int minute = 0) {
  // Days from civil (proleptic Gregorian).
  y -= m <= 2;
  // Division rounds toward zero, so a negative year is shifted by 399 first to land in the era
  // below it.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Months count from March here (January is 10, February 11), which puts the leap day at the end
  // of the year and lets one formula serve all months.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days lie between 1 March of year 0 and 1
  // January 1970. For 30 January 2027 the shifted year is 2026, so era 5, yoe 26, doy 335, doe
  // 9831, and the result is day 20848.
  const int64_t days = era * 146097 + doe - 719468;
  // Taking nine hours off turns the wall time into UTC: 23:50 on the 30th becomes 14:50 UTC.
  return days * kDay + hour * kHour + minute * 60'000 - 9 * kHour;
}

// Gives each test its own server, content folder and player. Requests go sealed through
// HandleGame, while Grants and Balance read the database directly, so a test compares what an
// answer claims with what was stored.
class AttendanceRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    root_ = std::filesystem::temp_directory_path() / ("gn_attendance_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "content" / "master");
    std::filesystem::create_directories(root_ / "content" / "server");
    // Each list holds the weights of grades 0 to 4 for one pack kind. The unnamed stream closes at
    // the end of the statement, so the file is complete before the server starts.
    std::ofstream(root_ / "content" / "master" / "card_pack_rewards.json")
        << R"({"normal":[60,30,9,1,0],"premium":[0,50,35,13,2],"material":[100,0,0,0,0]})";
    std::filesystem::copy_file(std::filesystem::path(GN_CONTENT_DATA_DIR) / ".." / "server" / "attendance.json",
                               root_ / "content" / "server" / "attendance.json");
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    // Post parses the reply body as JSON directly, so answers must come back unencrypted; requests
    // are sealed all the same.
    config.encryptAnswers = false;
    config.contentFolder = (root_ / "content").string();
    config.masterFolder = GN_CONTENT_DATA_DIR;
    // A fixed seed makes the card draws repeat from run to run.
    config.cardSeed = 7;
    server_ = std::make_unique<DevServer>(config);
    // The clock is set before the player is created. No player exists yet, so At stops after the
    // clock and renews no token.
    At(ServerTime(2027, 1, 30, 23, 50));
    me_ = server_->State().CreatePlayer();
  }
  void TearDown() override {
    // The server goes first because its content folder lies under the root removed next.
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  // Moves the clock; the player's token is renewed, as the client does daily.
  void At(int64_t ms) {
    server_->Clock().Set(ms);
    if (me_.objectId == 0) return;
    // The new token is kept in me_ because Call puts it into each request.
    me_.accessToken = server_->State().IssueNextAccessToken(me_.objectId);
    server_->State().ApplyNextAccessToken(me_.objectId);
  }
  rapidjson::Document Post(const std::string& clazz, const std::string& method, const std::string& params) {
    // The names are pasted in unescaped, and params must already be the text of a JSON array.
    const std::string envelope =
        R"({"class":")" + clazz + R"(","method":")" + method + R"(","params":)" + params + "}";
    DevServer::Reply reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    // EXPECT, not ASSERT: the ASSERT macros return without a value, which a function returning a
    // document cannot do.
    EXPECT_TRUE(doc.IsObject()) << reply.body;
    return doc;
  }
  rapidjson::Document Call(const std::string& method) {
    return Post("Attendance", method, "[" + std::to_string(me_.objectId) + ",\"" + me_.accessToken + "\"]");
  }
  // Logs in with the guest credential; whether the answer pushed the comeback.
  bool LoginPushesComeback() {
    rapidjson::Document answer =
        Post("Account", "login", "[0,\"" + me_.userId + "\",\"" + me_.localPassword + "\",2,\"1.0\",false]");
    EXPECT_EQ(answer["code"].GetInt(), 1000);
    bool pushed = false;
    // The member is optional, so its absence counts as no push.
    if (answer.HasMember("invoke"))
      for (const auto& i : answer["invoke"].GetArray())
        if (std::string(i["method"].GetString()) == "comebackAttendanceAvailable") pushed = true;
    return pushed;
  }
  int64_t Grants(const std::string& tag) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(server_->State().db(), "SELECT COUNT(*) FROM attendance_grant WHERE owner = ? AND tag = ?", -1,
                       &s, nullptr);
    sqlite3_bind_int64(s, 1, me_.objectId);
    sqlite3_bind_text(s, 2, tag.c_str(), -1, SQLITE_TRANSIENT);
    // A query that yields no row gives -1, so a failed statement cannot pass for a count of zero.
    const int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
  }
  int64_t Balance(const char* kind) { return Wallet(server_->State().db()).Get(me_.objectId, kind); }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  PlayerRow me_;
};

TEST_F(AttendanceRows, OneTakePerServerDayAcrossDayAndMonthEnds) {
  // 30 January 23:50 server time is still the 30th (14:50 UTC).
  rapidjson::Document take = Call("checkAttendance");
  ASSERT_EQ(take["code"].GetInt(), 1000);
  ASSERT_EQ(take["result"].Size(), 1u);
  EXPECT_STREQ(take["result"][0]["tag"].GetString(), "attendanceReward");
  EXPECT_EQ(take["result"][0]["item"].GetInt(), 9);  // the 30th's 50 diamonds (icon 211)
  EXPECT_EQ(Balance("freeDiamond"), 50);
  // The refusal has its own code, and the unchanged balance below shows that it paid nothing.
  EXPECT_EQ(Call("checkAttendance")["code"].GetInt(), -12009);  // a second take the same day
  EXPECT_EQ(Balance("freeDiamond"), 50);

  // The steps build on each other and on the take above, so their order matters. They sit around
  // server midnight: 00:05 on the 31st is 15:05 UTC on the 30th, the same UTC day as the first
  // take, so counting days in UTC would fail here.
  struct Step {
    int64_t at;
    int code;
    const char* flagDay;  // the day taken afterwards
    int consecutive;
  } steps[] = {
      {ServerTime(2027, 1, 31, 0, 5), 1000, "day31", 2},  // past midnight: the 31st, in a row
      {ServerTime(2027, 1, 31, 23, 59), -12009, "day31", 2},
      {ServerTime(2027, 2, 1, 0, 0), 1000, "day1", 1},  // a new month counts from 1
  };
  for (const Step& s : steps) {
    At(s.at);
    EXPECT_EQ(Call("checkAttendance")["code"].GetInt(), s.code) << s.flagDay;
    rapidjson::Document info = Call("getAttendanceInfo");
    EXPECT_TRUE(info["result"][s.flagDay].GetBool());
    EXPECT_EQ(info["result"]["consecutiveCount"].GetInt(), s.consecutive) << s.flagDay;
  }
  rapidjson::Document february = Call("getAttendanceInfo");
  EXPECT_FALSE(february["result"]["day30"].GetBool());  // January's days do not carry over
  EXPECT_EQ(february["result"]["replenishmentCount"].GetInt(), 0);
  // The 30th, the 31st and 1 February leave one row each; the two refused takes leave none.
  EXPECT_EQ(Grants("attendanceReward"), 3);
}

TEST_F(AttendanceRows, SevenDaysInARowEarnTheMilestoneOnceAndAGapRestartsTheCount) {
  const int64_t before = Balance("freeDiamond");
  for (int day = 1; day <= 7; ++day) {
    At(ServerTime(2027, 3, day, 12));
    rapidjson::Document take = Call("checkAttendance");
    ASSERT_EQ(take["code"].GetInt(), 1000);
    // The milestone arrives as a second entry behind the day's own reward, so the size of the
    // result tells whether it was paid.
    const bool milestone = take["result"].Size() == 2;
    EXPECT_EQ(milestone, day == 7) << day;
    if (milestone) {
      EXPECT_STREQ(take["result"][1]["tag"].GetString(), "attendanceConsecutiveReward");
      EXPECT_EQ(take["result"][1]["quantity"].GetInt(), 100);
    }
  }
  EXPECT_EQ(Grants("attendanceConsecutiveReward"), 1);
  // Days 1, 2, 4, 6, 7 pay 50 diamonds each, the milestone 100; 3 rhythm points, 5 headphones.
  EXPECT_EQ(Balance("freeDiamond") - before, 5 * 50 + 100);
  EXPECT_EQ(Balance("freeRhythmPoint"), 500);
  EXPECT_EQ(Balance("headphone"), 2);

  // The last take was on the 7th, so the 9th follows a gap of one day and the count starts again
  // at 1 instead of reaching 8.
  At(ServerTime(2027, 3, 9, 12));  // the 8th missed
  ASSERT_EQ(Call("checkAttendance")["code"].GetInt(), 1000);
  EXPECT_EQ(Call("getAttendanceInfo")["result"]["consecutiveCount"].GetInt(), 1);
}

TEST_F(AttendanceRows, TheGiftBoxDayPaysItsEightItemsWithCardsDrawn) {
  At(ServerTime(2027, 4, 15, 9));
  rapidjson::Document take = Call("checkAttendance");
  ASSERT_EQ(take["code"].GetInt(), 1000);
  ASSERT_EQ(take["result"].Size(), 8u);
  EXPECT_EQ(take["result"][3]["item"].GetInt(), 17);  // the card
  // The context lists the cards drawn for this entry, here a single one.
  EXPECT_EQ(take["result"][3]["context"].Size(), 1u);
  EXPECT_EQ(take["result"][4]["item"].GetInt(), 0);  // the card pack
  // Grants are recorded per item, so one take leaves eight rows under the same tag.
  EXPECT_EQ(Grants("attendanceReward"), 8);
}

TEST_F(AttendanceRows, ALongAbsenceStartsASevenDayComebackPaidOncePerDay) {
  EXPECT_FALSE(LoginPushesComeback());  // the first login has nothing before it
  At(ServerTime(2027, 1, 30, 23, 50) + 6 * kDay);
  EXPECT_FALSE(LoginPushesComeback());  // six days away are not enough
  // Each login becomes the previous one for the next, so the eight days run from the login on 5
  // February, not from the first one.
  At(ServerTime(2027, 2, 5, 23, 50) + 8 * kDay);  // 13 February
  EXPECT_TRUE(LoginPushesComeback());

  // Each round is one server day: the first call takes the reward, the second finds nothing left,
  // and a login then pushes nothing. The next day's login pushes again until the seventh reward is
  // taken.
  for (int day = 1; day <= 7; ++day) {
    rapidjson::Document first = Call("comebackAttendanceGetAndTake");
    ASSERT_EQ(first["code"].GetInt(), 1000);
    ASSERT_EQ(first["result"]["take"].Size(), 1u) << day;
    EXPECT_EQ(std::string(first["result"]["take"][0]["tag"].GetString()),
              "comebackAttendance-" + std::to_string(day));
    EXPECT_TRUE(first["result"]["status"]["isTakeReward" + std::to_string(day)].GetBool());
    // The end is exclusive: seven days from the 13th cover the 13th to the 19th and end at 00:00
    // on the 20th.
    EXPECT_EQ(first["result"]["status"]["endAt"].GetInt64(), ServerTime(2027, 2, 20));
    rapidjson::Document again = Call("comebackAttendanceGetAndTake");
    EXPECT_EQ(again["result"]["take"].Size(), 0u) << day;  // taken already today
    EXPECT_FALSE(LoginPushesComeback()) << day;           // nothing untaken today
    At(server_->Clock().NowMs() + kDay);
    // After the seventh round the clock stands at 23:50 on the 20th, past the end, so no push is
    // expected.
    if (day < 7) {
      EXPECT_TRUE(LoginPushesComeback()) << day;
    }
  }
  rapidjson::Document over = Call("comebackAttendanceGetAndTake");
  EXPECT_EQ(over["code"].GetInt(), 1000);
  // A finished comeback is still a successful answer, but one without a status and with an empty
  // take.
  EXPECT_FALSE(over["result"].HasMember("status"));
  EXPECT_EQ(over["result"]["take"].Size(), 0u);
  for (int day = 1; day <= 7; ++day) EXPECT_EQ(Grants("comebackAttendance-" + std::to_string(day)), 1) << day;
}

TEST_F(AttendanceRows, ACallerWithoutItsTokenIsRefused) {
  rapidjson::Document answer =
      Post("Attendance", "checkAttendance", "[" + std::to_string(me_.objectId) + ",\"not-the-token\"]");
  // The test asks for a negative code without fixing which one.
  EXPECT_LT(answer["code"].GetInt(), 0);
  EXPECT_EQ(Balance("freeDiamond"), 0);
}

}  // namespace
}  // namespace gn::devserver
