/*
 * Checks the mission commands from both ends: the parameters each one sends, and what its callback
 * receives for a given answer code and result. The first test passes null callbacks and looks at
 * the requests alone. The second serves one answer per case, runs the matching command and
 * compares the number of calls and the list size.
 */
#include "client/command/mission.h"

#include "client/command/command_test_support.h"
#include "client/response_code.h"

namespace gn {
namespace {

using test::CommandTest;

TEST_F(CommandTest, MissionCommandsSendWhatTheirRowsFix) {
  // The expected arrays start with the user id and token that WithUser puts in front. Cut to 32
  // bits, 5000000000 would travel as 705032704, so the last entry catches a narrowed progress id.
  WalkTable(Mission::Table(),
            {
                {"getMissionList", [] { return Mission::getMissionList(nullptr); }, R"([77,"tok-1"])"},
                {"getEventMissionList", [] { return Mission::getEventMissionList(nullptr); }, R"([77,"tok-1"])"},
                // The progress id travels in 64 bits, never cut.
                {"getMissionReward", [] { return Mission::getMissionReward(nullptr, 5000000000); },
                 R"([77,"tok-1",5000000000])"},
            });
}

TEST_F(CommandTest, MissionAnswersAreReadOnceAndOnlyOnSuccess) {
  RouteFailuresToCallers();
  // The cases separate an empty list (count 0) from no list at all (no count). Both failing codes
  // come with well-formed results, which must still be ignored.
  const struct {
    const char* method;
    int32_t code;
    const char* result;
    std::optional<size_t> count;  // none: no list
  } cases[] = {
      {"getMissionList", 1000, R"([{"code":1,"category":1,"progressId":9,"conditionScript":{"group":3}},{"code":2}])", 2},
      {"getMissionList", 1000, "[]", 0},
      {"getMissionList", 1000, "null", std::nullopt},
      {"getMissionList", -1000, "[]", std::nullopt},
      {"getEventMissionList", 1000, R"([{"code":1,"category":2,"eventCode":4}])", 1},
      {"getMissionReward", 1000, R"({"reward":[{"item":1,"quantity":10},{"item":2,"quantity":1}]})", 2},
      {"getMissionReward", 1000, "{}", 0},  // a claim with no grants
      {"getMissionReward", 1000, "null", std::nullopt},
      {"getMissionReward", -13002, R"({"reward":[{"item":1,"quantity":10}]})", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.result);
    Serve("Mission", c.method, c.code, c.result);
    int calls = 0;
    std::optional<size_t> count;
    // The list parameter is generic because mission lists and reward lists have different element
    // types.
    auto take = [&](const Client::Handle&, const auto& list) {
      ++calls;
      if (list) count = list->size();
    };
    if (std::string(c.method) == "getMissionReward")
      Mission::getMissionReward(take, 1);
    else if (std::string(c.method) == "getMissionList")
      Mission::getMissionList(take);
    else
      Mission::getEventMissionList(take);
    // The callback writes to locals of this iteration, so the call has to finish before they are
    // read or go out of scope.
    ASSERT_TRUE(Idle());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(count, c.count);
  }
}

}  // namespace
}  // namespace gn
