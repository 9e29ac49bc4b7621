/*
 * Checks the arena and attendance calls against the in-process server, first what they send and
 * then what their callbacks receive. The sending test compares the posted parameters with a case
 * for each table row. The answer tests set a fixed reply with Serve, make the call and run the
 * client until the callback has come. Callbacks copy their arguments into captured locals, so the
 * checks have to follow that wait.
 */
#include "client/command/arena.h"

#include "client/command/command_test_support.h"
#include "client/response_code.h"

namespace gn {
namespace {

using test::CommandTest;

TEST_F(CommandTest, ArenaAndAttendanceCommandsSendWhatTheirRowsFix) {
  // The code 40001 goes out as -25535, which is 40001 - 65536: the value is cut to signed 16 bits,
  // so codes above 32767 wrap to negative numbers. The cases pass no callback, as the posted array
  // is what counts here.
  WalkTable(Arena::Table(),
            {
                {"enterArena", [] { return Arena::enterArena(nullptr, 40001); }, R"([77,"tok-1",-25535])"},
                {"getRank", [] { return Arena::getRank(nullptr); }, R"([77,"tok-1"])"},
                {"getArenaReward", [] { return Arena::getArenaReward(nullptr); }, R"([77,"tok-1"])"},
                {"getDailyMic", [] { return Arena::getDailyMic(nullptr); }, R"([77,"tok-1"])"},
                {"getArenaData", [] { return Arena::getArenaData(nullptr); }, R"([77,"tok-1"])"},
            });
  WalkTable(Attendance::Table(),
            {
                {"getAttendanceInfo", [] { return Attendance::getAttendanceInfo(nullptr); }, R"([77,"tok-1"])"},
                {"checkAttendance", [] { return Attendance::checkAttendance(nullptr); }, R"([77,"tok-1"])"},
                {"comebackAttendanceGetAndTake", [] { return Attendance::comebackAttendanceGetAndTake(nullptr); },
                 R"([77,"tok-1"])"},
            });
}

TEST_F(CommandTest, ArenaAnswers) {
  RouteFailuresToCallers();
  Serve("Arena", "enterArena", 1000, R"([{"tag":"enter","item":1,"quantity":1}])");
  Serve("Arena", "getArenaData", 1000, R"({"scoreList":[{"grade":1,"score":5}],"arenaEndAt":9000000000})");
  int calls = 0;
  // Starts as a present, empty list, so the later check for none passes only if the callback
  // really overwrote it.
  std::optional<std::vector<RecentProvide>> grants = std::vector<RecentProvide>{};
  Arena::ArenaBasicInfo info;
  Arena::enterArena(
      [&](const Client::Handle&, const std::optional<std::vector<RecentProvide>>& g) {
        ++calls;
        grants = g;
      },
      1);
  Arena::getArenaData([&](const Client::Handle&, const Arena::ArenaBasicInfo& i) {
    ++calls;
    info = i;
  });
  ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
  EXPECT_FALSE(grants) << "entering hands on no list, whatever the answer holds";
  ASSERT_TRUE(info.scoreList);
  // 9000000000 does not fit 32 bits, so this also shows that the end time is read as a 64-bit
  // number.
  EXPECT_EQ(info.arenaEndAt, 9000000000);
  EXPECT_FALSE(info.lastLeagueRank);

  // An empty object, a failure and an unreadable answer all give an empty record.
  for (auto [code, result] : {std::pair{1000, "{}"}, std::pair{-14015, "null"}, std::pair{1000, "[]"}}) {
    SCOPED_TRACE(result);
    Serve("Arena", "getArenaData", code, result);
    // A leftover value gives the absence check below its force: the record handed on must replace
    // info as a whole.
    info.arenaEndAt = 1;
    bool called = false;
    Arena::getArenaData([&](const Client::Handle&, const Arena::ArenaBasicInfo& i) {
      called = true;
      info = i;
    });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_FALSE(info.scoreList);
    EXPECT_FALSE(info.arenaEndAt);
    EXPECT_FALSE(info.isAvailableArena);
  }
}

TEST_F(CommandTest, ComebackAnswerHandsOnStatusThenGrants) {
  RouteFailuresToCallers();
  // (code, result) -> status present, grants present.
  const struct {
    int32_t code;
    const char* result;
    bool status;
    bool take;
  } cases[] = {
      {1000, R"({"status":{"comebackAttendanceID":3},"take":[{"tag":"t","item":1,"quantity":2}]})", true, true},
      {1000, "null", false, false},
      {-12009, R"({"status":{"comebackAttendanceID":3},"take":[]})", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // The third case serves a readable result under a failure code and still expects neither part,
    // so the payload counts only when the call succeeded.
    Serve("Attendance", "comebackAttendanceGetAndTake", c.code, c.result);
    // Both optionals start empty, which is also what two of the cases expect, so the flag is
    // needed to prove that the callback ran.
    bool called = false;
    std::optional<ComebackStatus> status;
    std::optional<std::vector<RecentProvide>> take;
    Attendance::comebackAttendanceGetAndTake([&](const Client::Handle&, const std::optional<ComebackStatus>& s,
                                                 const std::optional<std::vector<RecentProvide>>& t) {
      called = true;
      status = s;
      take = t;
    });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_EQ(status.has_value(), c.status);
    EXPECT_EQ(take.has_value(), c.take);
    if (c.status) {
      EXPECT_EQ(status->comebackAttendanceID, 3);
    }
  }
}

}  // namespace
}  // namespace gn
