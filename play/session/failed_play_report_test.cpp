// The failed-play report: its text (members, order, indentation, the dead
// time's 30-second sections, the anniversary rule), the report address from
// the settings, and one report posted to the stand-in server and kept there.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "client/test_support.h"
#include "devserver/fail_reports.h"
#include "devserver/player_state.h"
#include "play/session/failed_play_report.h"

namespace gn {
namespace {

// Every count differs, so a swapped judgement member would show in the text. The owner does not
// fit in 32 bits, and 95.9 seconds is 95 whole seconds, section 3.
FailedPlayReport::Values Sample() {
  FailedPlayReport::Values v;
  v.owner = 7000000001;
  v.musicID = 101;
  v.difficult = 2;
  v.sec = 95.9f;
  v.combo = 42;
  v.judgement = {3, 5, 60, 12};  // Miss, Good, Perfect, SuperPerfect
  v.total = 123456;
  v.anniversaryBonusValue = 0;
  v.surrender = 1;
  v.env = "DEV";
  return v;
}

// The whole text is compared, so a changed order, indent or trailing newline fails. "name" has no
// member in Values; ToJson supplies it. "good" is written before "miss" although the array holds
// Miss first.
TEST(FailedPlayReportTest, WritesTheMembersInOrderIndentedByTwoSpaces) {
  EXPECT_EQ(FailedPlayReport::ToJson(Sample()),
            "{\n"
            "  \"owner\": 7000000001,\n"
            "  \"name\": \"GNP\",\n"
            "  \"musicID\": 101,\n"
            "  \"difficult\": 2,\n"
            "  \"deadTime\": 3,\n"
            "  \"combo\": 42,\n"
            "  \"good\": 5,\n"
            "  \"miss\": 3,\n"
            "  \"perfect\": 60,\n"
            "  \"sPerfect\": 12,\n"
            "  \"score\": 123456,\n"
            "  \"surrender\": 1,\n"
            "  \"env\": \"DEV\"\n"
            "}");
}

// 29.9 and 59.99 sit just under a section's end: rounding instead of cutting would move them to
// sections 1 and 2.
TEST(FailedPlayReportTest, DeadTimeIsTheThirtySecondSectionOfWholeSeconds) {
  const struct {
    float sec;
    int32_t section;
  } rows[] = {{0.0f, 0}, {29.9f, 0}, {30.0f, 1}, {59.99f, 1}, {95.9f, 3}, {-0.5f, 0}};
  for (const auto& row : rows) EXPECT_EQ(FailedPlayReport::DeadTimeOf(row.sec), row.section) << row.sec;
}

// 3 percent of 1956 is 58.68, of which 58 is added: 2014. 10 percent of 99999 is 9999.9, so 9999
// is added and not 10000. The comma in the searched text keeps a longer number from matching.
TEST(FailedPlayReportTest, ScoreAddsTheWholePartOfTheAnniversaryBonus) {
  const struct {
    double bonus;
    int32_t total;
    const char* score;
  } rows[] = {{0, 123456, "\"score\": 123456,"}, {3, 1956, "\"score\": 2014,"}, {10, 99999, "\"score\": 109998,"}};
  for (const auto& row : rows) {
    auto v = Sample();
    v.anniversaryBonusValue = row.bonus;
    v.total = row.total;
    EXPECT_NE(FailedPlayReport::ToJson(v).find(row.score), std::string::npos) << row.bonus << " " << row.total;
  }
}

TEST(FailedPlayReportTest, TheAddressComesFromTheSettingAndDefaultsToHttps) {
  const struct {
    const char* host;
    const char* address;
  } rows[] = {{"reports.example.org", "https://reports.example.org/add"},
              {"https://reports.example.org/", "https://reports.example.org/add"},
              {"http://127.0.0.1:8080", "http://127.0.0.1:8080/add"}};
  // Each round overwrites the variable, so Address has to read it anew on every call. EXPECT lets
  // the loop go on after a mismatch, and the variable is still removed below.
  for (const auto& row : rows) {
    setenv(FailedPlayReport::kHostSetting, row.host, 1);
    EXPECT_EQ(FailedPlayReport::Address(), row.address) << row.host;
  }
  unsetenv(FailedPlayReport::kHostSetting);
}

class FailedPlayReportServerTest : public test::ClientTest {
 protected:
  // Runs even when an ASSERT ends the test early, so the host setting does not leak into later
  // tests.
  void TearDown() override {
    unsetenv(FailedPlayReport::kHostSetting);
    ClientTest::TearDown();
  }
};

TEST_F(FailedPlayReportServerTest, TheServerKeepsOneReportPerSend) {
  setenv(FailedPlayReport::kHostSetting, server_.BaseUrl().c_str(), 1);
  auto v = Sample();
  v.owner = server_.State().CreatePlayer().objectId;
  v.surrender = 0;
  FailedPlayReport::Send(v);
  ASSERT_TRUE(RunUntil([this] { return server_.Reports().Count() == 1; }));
  const auto row = server_.Reports().Last();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->owner, v.owner);
  EXPECT_EQ(row->deadTime, 3);
  EXPECT_EQ(row->surrender, 0);
  EXPECT_EQ(row->score, 123456);
  EXPECT_EQ(row->env, "DEV");
  // The further frames give a repeated post the chance to arrive; the count must still be 1.
  for (int i = 0; i < 50; ++i) engine_->RunFrames(1);
  EXPECT_EQ(server_.Reports().Count(), 1);
}

}  // namespace
}  // namespace gn
