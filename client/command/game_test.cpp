/*
 * Checks the play commands in both directions: the parameters each one sends, and what its answer
 * leaves in the client, the ticket count, the record table and the callback's arguments. Most
 * tests serve a canned answer for a service and method, send the command and run until the
 * callback has set a flag. The callbacks write to locals by reference, so a test must wait for the
 * answer before those locals go out of scope.
 */
#include "client/command/game.h"

#include "client/command/command_test_support.h"
#include "client/response_code.h"

namespace gn {
namespace {

using test::CommandTest;

// Pairs each row's name with a call and the exact parameter array expected. 77 and "tok-1" are the
// user fields at the front of each array.
TEST_F(CommandTest, GameCommandsSendWhatTheirRowsFix) {
  ServerNoticeControl::Open();  // the store keeps a version only while open
  // 40000 is above the 16-bit maximum of 32767, so the starts must show it as -25536.
  ServerNoticeControl::SetServerNoticeVersion(40000);
  // No start is answered here, so the id is set by hand; the completions below must carry 1234
  // right after the user fields.
  Client::SetSessionID(1234);
  auto none = [](const Client::Handle&) {};
  // The first stageComplete call uses a different number for each count, so swapped fields would
  // show. It also covers the widths: score 900000 stays whole, combo 40000 wraps, and the card id
  // 9000000000 needs 64 bits.
  WalkTable(
      Game::Table(),
      {
          // The notice version travels in a 16-bit slot.
          {"stageStart", [] { return Game::stageStart(nullptr, 101, 2); }, R"([77,"tok-1",101,2,-25536])"},
          {"rehearsalStageStart", [] { return Game::rehearsalStageStart(nullptr, 101, 1); },
           R"([77,"tok-1",101,1,-25536])"},
          {"glintnovaLeagueStart", [&] { return Game::glintnovaLeagueStart(none, 70000, 0); },
           R"([77,"tok-1",70000,0,-25536])"},
          {"arenaLeagueStart", [] { return Game::arenaLeagueStart(nullptr, 7, 1); }, R"([77,"tok-1",7,1,-25536])"},
          {"stageComplete",
           [] { return Game::stageComplete(nullptr, 900000, 1, 2, 3, 4, 40000, 9000000000, true, 6, 7, 8, 9); },
           R"([77,"tok-1",1234,900000,1,2,3,4,-25536,9000000000,true,6,7,8,9])"},
          {"rehearsalStageComplete",
           [] { return Game::rehearsalStageComplete(nullptr, 5, 0, 0, 0, 0, 0, 1, false, 0, 0, 0, 0); },
           R"([77,"tok-1",1234,5,0,0,0,0,0,1,false,0,0,0,0])"},
          {"arenaStageComplete", [] { return Game::arenaStageComplete(nullptr, 5, 0, 0, 0, 0, 0, 1, false, 3, 0, 0, 0); },
           R"([77,"tok-1",1234,5,0,0,0,0,0,1,false,3,0,0,0])"},
          {"glintnovaLeagueComplete",
           [] { return Game::glintnovaLeagueComplete(nullptr, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13); },
           R"([77,"tok-1",1234,10,1,2,3,4,5,6,7,8,9,10,11,12,13])"},
          {"tutorialStepComplete", [] { return Game::tutorialStepComplete(nullptr, 3); }, R"([77,"tok-1",3])"},
          {"getStageStatus", [] { return Game::getStageStatus(nullptr); }, R"([77,"tok-1"])"},
          {"giveUpChallenge", [&] { return Game::giveUpChallenge(none); }, R"([77,"tok-1"])"},
          {"provideRewardAgain", [] { return Game::provideRewardAgain(nullptr, 9000000000); },
           R"([77,"tok-1",9000000000])"},
          {"getFavorites", [] { return Game::getFavorites(nullptr); }, R"([77,"tok-1"])"},
          {"setFavorites", [&] { return Game::setFavorites(none, {}, {}, {}, {}); },
           R"([77,"tok-1","[]","[]","[]","[]"])"},
          {"setFavorites", [&] { return Game::setFavorites(none, {1, 2}, {3}, {}, {-4}); },
           R"([77,"tok-1","[1,2]","[3]","[]","[-4]"])"},
          {"getMyRecords", [] { return Game::getMyRecords(nullptr, 12, "2026"); }, R"([77,"tok-1",12,"2026"])"},
          {"getMyWorldRecords", [] { return Game::getMyWorldRecords(nullptr, 12, 3); }, R"([77,"tok-1",12,3])"},
      });
}

TEST_F(CommandTest, StartAnswerKeepsTheLowBitsOfThePlayId) {
  // A count other than 0, so that the reset by the start answer can be seen.
  Client::SetStarNoteCount(9);
  // 0x1_8000_0001: the low 32 bits read as signed are -2147483647.
  Serve("Game", "stageStart", 1000,
        R"({"musicID":6442450945,"yearMonth":202612,"version":4,"challenge":null,
            "simpleNotice":[{"code":1,"commentEN":"hi"},{"code":2}]})");
  bool called = false;
  Game::Notices notices;
  int32_t version = 0, yearMonth = 0;
  Game::stageStart(
      [&](const Client::Handle&, const Game::Notices& n, int32_t v, int32_t ym) {
        called = true;
        notices = n;
        version = v;
        yearMonth = ym;
      },
      1, 0);
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_EQ(Client::sessionID(), -2147483647);
  EXPECT_EQ(Client::starNoteCount(), 0);
  ASSERT_TRUE(notices);
  ASSERT_EQ(notices->size(), 2u);
  EXPECT_EQ((*notices)[0].commentEN, "hi");
  EXPECT_EQ(version, 4);
  EXPECT_EQ(yearMonth, 202612);

  // A second start replaces the id; a completion sends the one held.
  Serve("Arena", "stageStart", 1000, R"({"musicID":77})");
  // Cleared before the second call; otherwise RunUntil would be satisfied at once by the first
  // answer.
  called = false;
  Game::arenaLeagueStart([&](const Client::Handle&, const Game::Notices&, int32_t, int32_t) { called = true; }, 1, 0);
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_EQ(Client::sessionID(), 77);
  // Only the request matters here, so there is no callback to wait for; the test waits for Idle
  // and then inspects the last parameters. The 77 after the token is the id from the arena start,
  // although this completion goes to the standard mode.
  Game::stageComplete(nullptr, 1, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Last().params, R"([77,"tok-1",77,1,0,0,0,0,0,0,false,0,0,0,0])");
}

// The nova start has its own answer type, so it is tested apart from the other starts: here the
// star note count comes from the server.
TEST_F(CommandTest, NovaStartSetsThePlayIdAndCoinNotes) {
  Serve("NovaLeague", "vintreStageStart", 1000, R"({"musicID":321,"vintreCoinAppear":6})");
  bool called = false;
  Game::glintnovaLeagueStart([&](const Client::Handle&) { called = true; }, 2, 1);
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_EQ(Client::sessionID(), 321);
  EXPECT_EQ(Client::starNoteCount(), 6);

  // A failed start keeps both.
  RouteFailuresToCallers();
  // This answer has an error code and no result, so the values 321 and 6 checked below can only
  // come from the first start.
  Serve("NovaLeague", "vintreStageStart", ResponseCode::NOT_EQUAL_NOVALEAGUE_DAY);
  called = false;
  Game::glintnovaLeagueStart([&](const Client::Handle&) { called = true; }, 2, 1);
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_EQ(Client::sessionID(), 321);
  EXPECT_EQ(Client::starNoteCount(), 6);
}

// What a completion callback received. The -1 defaults differ from the 0 that a failed answer
// passes, so a value that was never written stands out.
struct CompletionSeen {
  bool called = false;
  std::optional<Challenge> challenge;
  int64_t transactionID = -1;
  Game::Grants grants;
  int32_t count = -1;
  int32_t code = 0;
};

// Overwrites the whole struct in member order, so no field survives from an earlier call. It keeps
// a reference, so seen must outlive the answer.
Game::StageCompleteDelegate Record(CompletionSeen& seen) {
  return [&seen](const Client::Handle& h, const std::optional<Challenge>& c, int64_t t, const Game::Grants& g,
                 int32_t n) {
    seen = {true, c, t, g, n, h->code()};
  };
}

// In the first case the clear reward's 9 is skipped and the first matching tag gives 2; the later
// 5 is neither used nor added. The second case differs only in letter case and gives 0.
TEST_F(CommandTest, CompletionAnswerCountsTheFirstLeagueGift) {
  CollectEventControl::SetTicketCount(8);
  // (reward list, ticket count) -> (gift count, ticket count after).
  const struct {
    const char* reward;
    int32_t tickets;
    int32_t count;
    int32_t ticketsAfter;
  } cases[] = {
      {R"([{"tag":"clearReward","item":1,"quantity":9},{"tag":"x.leagueGiftHeadPhone","item":5,"quantity":2},
           {"tag":"leagueGiftHeadPhone","item":5,"quantity":5}])",
       3, 2, 3},
      {R"([{"tag":"LEAGUEGIFTHEADPHONE","item":5,"quantity":3}])", 0, 0, 3},
      {"[]", -1, 0, 3},
  };
  // The ticket count carries over from case to case, so their order matters: the first replaces 8
  // with 3, then 0 and -1 must both leave 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reward);
    Serve("Game", "stageComplete", 1000,
          std::string(R"({"challenge":{"musicID":4,"remainingCount":2},"transactionID":9000000000,"ticketCount":)") +
              std::to_string(c.tickets) + R"(,"reward":)" + c.reward + "}");
    CompletionSeen seen;
    Game::stageComplete(Record(seen), 1, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return seen.called; }));
    ASSERT_TRUE(seen.challenge);
    EXPECT_EQ(seen.challenge->musicID, 4);
    EXPECT_EQ(seen.transactionID, 9000000000);
    ASSERT_TRUE(seen.grants);
    EXPECT_EQ(seen.count, c.count);
    EXPECT_EQ(CollectEventControl::TicketCount(), c.ticketsAfter);
  }
}

TEST_F(CommandTest, CompletionAnswerFollowsThePlayMode) {
  // The nova league's answer is a bare list of grants, whatever command was sent.
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
  Serve("Game", "stageComplete", 1000, R"([{"tag":"leagueGiftHeadPhone","item":5,"quantity":4}])");
  CompletionSeen seen;
  Game::stageComplete(Record(seen), 1, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return seen.called; }));
  EXPECT_FALSE(seen.challenge);
  EXPECT_EQ(seen.transactionID, 0);
  ASSERT_TRUE(seen.grants);
  EXPECT_EQ(seen.count, 4);

  // In the calibration play the nova league does not count: an object is expected.
  GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::AutoSync);
  // Clears the called flag for the second wait. No new answer is served: the same array that was
  // valid above now fails, because an object is expected.
  seen = {};
  Game::stageComplete(Record(seen), 1, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return seen.called; }));
  EXPECT_FALSE(seen.grants);
  EXPECT_EQ(seen.code, ResponseCode::EXCEPT);
}

TEST_F(CommandTest, CompletionWithoutRewardOrAfterAFailureGivesEmptyResults) {
  RouteFailuresToCallers();
  // The cases all answer with 3 tickets, so finding 8 afterwards proves that none of them was
  // stored.
  CollectEventControl::SetTicketCount(8);
  // The first two answers succeed by code but have a missing or wrongly typed reward, so the
  // caller sees EXCEPT. The third has a well-formed body under a failure code: the body is ignored
  // and the code is passed on unchanged.
  const struct {
    int32_t code;
    const char* result;
    int32_t seen;
  } cases[] = {
      {1000, R"({"challenge":null,"transactionID":5,"ticketCount":3})", ResponseCode::EXCEPT},
      {1000, R"({"transactionID":5,"ticketCount":3,"reward":{}})", ResponseCode::EXCEPT},
      {ResponseCode::HAVE_REWARD, R"({"transactionID":5,"ticketCount":3,"reward":[]})", ResponseCode::HAVE_REWARD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    Serve("Game", "rehearsalStageComplete", c.code, c.result);
    CompletionSeen seen;
    Game::rehearsalStageComplete(Record(seen), 1, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return seen.called; }));
    EXPECT_FALSE(seen.challenge);
    EXPECT_EQ(seen.transactionID, 0);
    EXPECT_FALSE(seen.grants);
    EXPECT_EQ(seen.count, 0);
    EXPECT_EQ(seen.code, c.seen);
    EXPECT_EQ(CollectEventControl::TicketCount(), 8);
  }
}

TEST_F(CommandTest, StageStatusRefillsTheAccountRecordTable) {
  RouteFailuresToCallers();
  // Music 3 appears twice, with high scores 10 and 99, so the three rows must give two records.
  Serve("Game", "getStageStatus", 1000,
        R"({"musicList":[{"musicID":3,"highscore":10},{"musicID":5,"highscore":20},{"musicID":3,"highscore":99}],
            "challenge":{"musicID":5},"yearMonth":202612})");
  bool called = false;
  std::optional<Challenge> challenge;
  int32_t yearMonth = 0;
  // Serves both calls below. It overwrites challenge and yearMonth each time, so the empty values
  // checked after the failure come from the second callback and are not leftovers.
  auto record = [&](const Client::Handle&, const std::optional<Challenge>& c, int32_t ym) {
    called = true;
    challenge = c;
    yearMonth = ym;
  };
  Game::getStageStatus(record);
  ASSERT_TRUE(RunUntil([&] { return called; }));
  ASSERT_TRUE(challenge);
  EXPECT_EQ(yearMonth, 202612);
  const auto table = AccountTables::Records();
  ASSERT_EQ(table.Count(), 2u);
  EXPECT_EQ(table.Find(3)->highscore, 10) << "a repeated key keeps the first row";

  // A failure leaves the table as it was.
  Serve("Game", "getStageStatus", ResponseCode::NOT_EXIST_USER);
  called = false;
  Game::getStageStatus(record);
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_FALSE(challenge);
  EXPECT_EQ(yearMonth, 0);
  // Still the two rows of the first answer: the failed call passed empty values to its callback
  // without clearing the table.
  EXPECT_EQ(AccountTables::Records().Count(), 2u);

  // The table belongs to the account: logout closes it.
  AccountTables::Close();
  EXPECT_FALSE(AccountTables::Records().IsOpened());
  EXPECT_EQ(AccountTables::Records().Count(), 0u);
}

}  // namespace
}  // namespace gn
