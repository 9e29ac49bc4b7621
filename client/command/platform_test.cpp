/*
 * Checks the requests and the answers of the league, platform and KelmaCmd commands. One test
 * walks the three tables and compares the parameters sent; the others serve a chosen code and
 * result, issue the command and wait until its callback has run. They look at what the callback
 * received and at the state left behind, namely the asset version and the stored preference. Since
 * that state outlives a single call, the tests set it first, and some rounds depend on their
 * order.
 */
#include "client/command/platform.h"

#include "client/command/command_test_support.h"
#include "client/response_code.h"
#include "engine/device/preferences.h"

namespace gn {
namespace {

using test::CommandTest;

TEST_F(CommandTest, LeaguePlatformAndEditionCommandsSendWhatTheirRowsFix) {
  // Gives the -1 case something to resolve to: it must send 12, while an explicit 30 goes out as
  // it is.
  Client::SetAssetVersion(12);
  auto none = [](const Client::Handle&) {};
  WalkTable(LeagueWeekly::Table(),
            {
                {"getRank", [] { return LeagueWeekly::getRank(nullptr); }, R"([77,"tok-1"])"},
                {"getWeeklyReward", [] { return LeagueWeekly::getWeeklyReward(nullptr); }, R"([77,"tok-1"])"},
                {"takeLeagueGiftAll", [] { return LeagueWeekly::takeLeagueGiftAll(nullptr); }, R"([77,"tok-1"])"},
                {"jumpUp", [&] { return LeagueWeekly::jumpUp(none); }, R"([77,"tok-1"])"},
            });
  // getTimestamp appears twice to show that the argument, true or false, decides the ignore-asset
  // flag. For checkAuthData the arguments A and B must arrive as B, A, because the user key
  // travels first.
  WalkTable(Platform::Table(),
            {
                {"getTimestamp", [] { return Platform::getTimestamp(nullptr, true); }, "[]", true},
                {"getTimestamp", [] { return Platform::getTimestamp(nullptr, false); }, "[]", false},
                {"checkAssetBundle", [] { return Platform::checkAssetBundle(nullptr, -1); }, "[12]"},
                {"checkAssetBundle", [] { return Platform::checkAssetBundle(nullptr, 30); }, "[30]"},
                {"getClientIP", [] { return Platform::getClientIP(nullptr); }, "[]"},
                {"getRegion", [] { return Platform::getRegion(nullptr); }, "[]"},
                {"checkAuthData", [] { return Platform::checkAuthData(nullptr, "A", "B"); }, R"(["B","A"])"},
            });
  WalkTable(KelmaCmd::Table(),
            {
                {"takeURLSchemeReward", [&] { return KelmaCmd::takeURLSchemeReward(none, "host"); },
                 R"([77,"tok-1","host"])"},
                {"storeUserAgreedAt", [&] { return KelmaCmd::storeUserAgreedAt(none, 1767225600000); },
                 R"([77,"tok-1",1767225600000])"},
            });
}

// The refusing round has to come first: it must leave 12 in place, and only then does the
// accepting round move the version to 13. In reverse order a refusal could not be told from an
// acceptance.
TEST_F(CommandTest, AssetListIsTakenOnlyWhenAccepted) {
  Client::SetAssetVersion(12);
  Serve("Platform", "checkAssetBundle", 1000, R"({"version":13,"context":{"MusicData":{"file":"7","version":2}}})");
  // (accept) -> asset version after.
  for (auto [accept, after] : {std::pair{false, 12}, std::pair{true, 13}}) {
    bool called = false;
    std::optional<AssetContext> got;
    // The init-capture copies accept out of the structured binding, which a lambda could not
    // capture directly before C++20.
    Platform::checkAssetBundle(
        [&, accept = accept](const Client::Handle&, const std::optional<AssetContext>& list) {
          called = true;
          got = list;
          return accept;
        },
        -1);
    ASSERT_TRUE(RunUntil([&] { return called; }));
    // Stops the test here if no list came, since the next check dereferences it. The list is
    // handed over in the refusing round as well.
    ASSERT_TRUE(got);
    EXPECT_EQ(got->context.at("MusicData").file, "7");
    EXPECT_EQ(Client::assetVersion(), after);
  }
  // Accepting an answer without a list changes nothing.
  Serve("Platform", "checkAssetBundle", 1000, "null");
  bool called = false;
  Platform::checkAssetBundle(
      [&](const Client::Handle&, const std::optional<AssetContext>& list) {
        called = true;
        EXPECT_FALSE(list);
        return true;
      },
      -1);
  ASSERT_TRUE(RunUntil([&] { return called; }));
  // Still the 13 left by the accepting round above.
  EXPECT_EQ(Client::assetVersion(), 13);
}

TEST_F(CommandTest, RegionAnswerNeverStallsTheBoot) {
  RouteFailuresToCallers();
  // (code, result) -> region, streaming flag, code seen.
  const struct {
    int32_t code;
    const char* result;
    const char* region;
    bool streaming;
    int32_t seen;
  } cases[] = {
      {1000, R"({"region":"JP","isStreaming":true})", "JP", true, 1000},
      {1000, R"({"region":"JP"})", "KR", false, ResponseCode::EXCEPT},
      {1000, R"({"region":5,"isStreaming":true})", "KR", false, ResponseCode::EXCEPT},
      {1000, "null", "KR", false, ResponseCode::EXCEPT},
      {-1008, R"({"region":"JP","isStreaming":true})", "KR", false, -1008},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    Serve("Platform", "getRegion", c.code, c.result);
    bool called = false;
    std::string region;
    // Starts as the opposite of the expected value, so the check fails unless the callback really
    // sets it.
    bool streaming = !c.streaming;
    int32_t seen = 0;
    Platform::getRegion([&](const Client::Handle& h, const std::string& r, bool s) {
      called = true;
      region = r;
      streaming = s;
      seen = h->code();
    });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_EQ(region, c.region);
    EXPECT_EQ(streaming, c.streaming);
    EXPECT_EQ(seen, c.seen);
  }
}

TEST_F(CommandTest, SingleValueAnswersOfThePlatform) {
  RouteFailuresToCallers();
  // (result) -> server time; client address; auth-data check.
  const struct {
    int32_t code;
    const char* result;
    int64_t time;
    const char* address;
    bool auth;
  } cases[] = {
      {1000, "1767225600000", 1767225600000, "", false},
      {1000, "200", 200, "", true},
      {1000, "201", 201, "", false},
      {1000, R"("10.0.0.1")", 0, "10.0.0.1", false},
      {-1000, "200", 0, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    Serve("Platform", "getTimestamp", c.code, c.result);
    Serve("Platform", "getClientIP", c.code, c.result);
    Serve("Platform", "checkAuthData", c.code, c.result);
    int calls = 0;
    // None of the three starting values is ever expected, so a default such as 0 or an empty
    // address has to come from the callback.
    int64_t time = -1;
    std::string address = "?";
    bool auth = !c.auth;
    Platform::getTimestamp(
        [&](const Client::Handle&, int64_t t) {
          ++calls;
          time = t;
        },
        false);
    Platform::getClientIP([&](const Client::Handle&, const std::string& a) {
      ++calls;
      address = a;
    });
    Platform::checkAuthData(
        [&](const Client::Handle&, bool ok) {
          ++calls;
          auth = ok;
        },
        "A", "B");
    // The three calls are queued together, so the wait ends only when each has called back; their
    // order does not matter.
    ASSERT_TRUE(RunUntil([&] { return calls == 3; }));
    EXPECT_EQ(time, c.time);
    EXPECT_EQ(address, c.address);
    EXPECT_EQ(auth, c.auth);
  }
}

TEST_F(CommandTest, TermsTimeIsSentAgainUntilTheServerTookIt) {
  RouteFailuresToCallers();
  // Pairs the answer code with the flag expected afterwards: the failure keeps 1, the success
  // turns it to 0.
  for (auto [code, flag] : {std::pair{-1000, 1}, std::pair{1000, 0}}) {
    // Set again in each round, so that the round's own answer decides the final value.
    engine::Preferences::SetInt("updatepolicyserver", 1);
    Serve("KelmaCmd", "storeUserAgreedAt", code);
    bool called = false;
    KelmaCmd::storeUserAgreedAt([&](const Client::Handle&) { called = true; }, 5);
    ASSERT_TRUE(RunUntil([&] { return called; }));
    // A missing preference would read as 0 here, so the failing round, which expects 1, also shows
    // that the key was not removed.
    EXPECT_EQ(engine::Preferences::GetInt("updatepolicyserver", 0), flag);
  }
}

TEST_F(CommandTest, LeagueAnswersNeedTheirKindOfResult) {
  Serve("LeagueWeekly", "getRank", 1000, R"({"leagueClass":3,"endAt":5,"ranking":[{"objectID":1}]})");
  // An object where the command requires an array: the call itself succeeds, and the reading turns
  // it into a failure.
  Serve("LeagueWeekly", "takeLeagueGiftAll", 1000, R"({"senderID":1})");
  int calls = 0;
  std::optional<LeagueWeeklyInfo> info;
  int32_t giftCode = 0;
  // Starts as true so that only a callback without a list can make it false.
  bool gifts = true;
  LeagueWeekly::getRank([&](const Client::Handle&, const std::optional<LeagueWeeklyInfo>& i) {
    ++calls;
    info = i;
  });
  LeagueWeekly::takeLeagueGiftAll(
      [&](const Client::Handle& h, const std::optional<std::vector<std::shared_ptr<GiveSendHeadphone>>>& g) {
        ++calls;
        gifts = g.has_value();
        giftCode = h->code();
      });
  ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
  // An unset record would make the next line invalid to evaluate, so the test stops here in that
  // case.
  ASSERT_TRUE(info);
  // The 3 in the served JSON must arrive as this enum value, so renumbering the enum would show up
  // here.
  EXPECT_EQ(info->leagueClass, LeagueWeeklyClass::CLASS_S1);
  EXPECT_FALSE(gifts);
  EXPECT_EQ(giftCode, ResponseCode::EXCEPT);
}

}  // namespace
}  // namespace gn
