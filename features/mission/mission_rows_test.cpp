/*
 * Checks the row texts and go actions without building a popup. Missions are loaded from JSON,
 * fetched by list and code through Entry, and passed straight to the MissionRows functions. The
 * expected strings depend on the tables and texts of the shared mission test support.
 */
#include "features/mission/mission_rows.h"

#include <gmock/gmock.h>

#include "features/mission/mission_test_support.h"

namespace gn {
namespace {

using missiontest::MissionTest;
using E = MissionControl::EVENT_TYPE;
using Go = MissionRows::GoAction::Kind;

// Returns a reference into the display list rather than a copy, so it should not be kept across a
// new load. An absent code throws, which fails the test with the code in the message.
const MissionControl::Data& Entry(E type, int16_t code) {
  for (const auto& d : *MissionControl::GetDisplayList(type))
    if (d.info.code == code) return d;
  throw std::logic_error("no mission " + std::to_string(code));
}

TEST(MissionRowsTextTest, ProgressIsSeparatedAndNotClamped) {
  EXPECT_EQ(MissionRows::ProgressText(7, 5), "7/5");
  EXPECT_EQ(MissionRows::ProgressText(10000, 10000), "10,000/10,000");
  // Seven digits need two separators, and a zero progress still prints its digit.
  EXPECT_EQ(MissionRows::ProgressText(0, 1234567), "0/1,234,567");
}

TEST_F(MissionTest, RowsDescribeTheirOwnConditionsAndGoWhereTheyPoint) {
  // The codes are chosen to reach the different branches: 11 and 12 are group clears, 13 a song
  // clear without a "music" key, 19 and 29 notice types, 14 and 17 plain ones without and with a
  // URI.
  ASSERT_EQ(Load(R"([
      {"code":11,"category":0,"progressId":1,"conditionScript":{"group":3,"difficult":2}},
      {"code":12,"category":0,"progressId":2,"conditionScript":{"group":5,"difficult":0}},
      {"code":13,"category":0,"progressId":3,"conditionScript":{"difficult":1}},
      {"code":19,"category":0,"progressId":4},
      {"code":14,"category":1,"progressId":5},
      {"code":17,"category":1,"progressId":6},
      {"code":29,"category":1,"progressId":7}])"),
            1000);
  EXPECT_EQ(MissionRows::DescribeCondition(Entry(E::Daily, 11)), "Clear Stars on HARD");
  // The pattern's own colon and spaces remain around the two empty names.
  EXPECT_EQ(MissionRows::DescribeCondition(Entry(E::Daily, 13)), ":  on NORMAL") << "no song -1: no names";
  EXPECT_EQ(MissionRows::DescribeCondition(Entry(E::Weekly, 14)), "Play 10000 times");

  const struct {
    E list;
    int16_t code;
    Go kind;
    std::string uri;
    int32_t popup;
  } go[] = {
      {E::Daily, 11, Go::OpenUri, "gn://selectmusic?group=3&difficult=2", 0},
      {E::Daily, 12, Go::OpenUri, "", 0},  // a group clear always goes, its empty text to the router
      {E::Daily, 13, Go::OpenUri, "gn://selectmusic?music=-1&difficult=1", 0},
      {E::Daily, 19, Go::Notice, "", 34},
      {E::Weekly, 14, Go::Nothing, "", 0},
      {E::Weekly, 17, Go::OpenUri, "gn://glintnova", 0},
      {E::Weekly, 29, Go::Notice, "", 37},
  };
  // The trace names the mission code, since a failure in the loop would otherwise not tell which
  // row it came from.
  for (const auto& c : go) {
    SCOPED_TRACE(c.code);
    const auto action = MissionRows::GoMission(Entry(c.list, c.code));
    EXPECT_EQ(action.kind, c.kind);
    EXPECT_EQ(action.uri, c.uri);
    EXPECT_EQ(action.popupCode, c.popup);
    // Opening a URI closes the popup; a notice or no action leaves it open.
    EXPECT_EQ(action.closesPopup, c.kind == Go::OpenUri);
  }
}

}  // namespace
}  // namespace gn
