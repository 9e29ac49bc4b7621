// LeagueControl::GetRank against the stand-in server: a new guest's week
// (the lowest class, its own row at the top of twenty slots, the week's end
// from the server) announced on the league key before the emblem key, and a
// failed fetch that leaves the loaded week as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/command/account.h"
#include "client/command/command_test_support.h"
#include "devserver/command_rows.h"
#include "devserver/player_state.h"
#include "features/account/player/user_control.h"
#include "features/league/league_control.h"
#include "foundation/broadcast_keys.h"

namespace gn {
namespace {

// The league week and the account live in static state that outlasts a test, so TearDown closes
// both before the base fixture shuts down.
class LeagueServerTest : public test::CommandTest {
 protected:
  void TearDown() override {
    LeagueControl::Close();
    UserControl::Close();
    CommandTest::TearDown();
  }
  // The lambdas capture locals by reference, so each wait has to finish before the function moves
  // on.
  void LogInAsNewGuest() {
    std::optional<Authentication> auth;
    bool created = false;
    Account::createAuthentication([&](const Client::Handle&, const std::optional<Authentication>& a) {
      // Set even when no authentication came, so a refused request ends the wait and fails at the
      // check on auth.
      created = true;
      auth = a;
    });
    ASSERT_TRUE(RunUntil([&] { return created; }));
    ASSERT_TRUE(auth);
    Client::SetUserObjectID(auth->userObjectID);
    Client::SetAccessToken("");
    bool loggedIn = false;
    Account::login([&](const Client::Handle&, const std::optional<Player>& player, DateTime,
                       std::optional<int64_t>) {
                     loggedIn = true;
                     if (player) UserControl::Open(*player);
                   },
                   AuthProvider::GUEST, auth->userID, auth->localPassword, "1.0", Channel::ANDROID, false, false,
                   false);
    ASSERT_TRUE(RunUntil([&] { return loggedIn; }));
  }
  // ASSERT macros need a void function, so a missing answer is recorded with EXPECT and returned
  // as 0, which matches neither code the tests look for.
  int32_t GetRank() {
    std::optional<int32_t> code;
    LeagueControl::GetRank([&](int32_t c) { code = c; });
    EXPECT_TRUE(RunUntil([&] { return code.has_value(); }));
    return code.value_or(0);
  }
};

// Both handlers write to one list, which is what makes the order between the two keys visible.
struct KeyLog {
  std::vector<std::string> heard;
  void League(const BroadcastArray&) { heard.push_back("league"); }
  void Emblem(const BroadcastArray&) { heard.push_back("emblem"); }
};

TEST_F(LeagueServerTest, ANewGuestsWeekIsLoadedAndAnnouncedLeagueFirst) {
  LogInAsNewGuest();
  KeyLog keys;
  // Added after the login, so only what the fetch announces is recorded. The receivers hold the
  // address of keys and are removed before it goes out of scope.
  StringArrayTunnel::Add(BroadcastKey::kAccountUserLeague, StringArrayTunnel::Receiver::Of<&KeyLog::League>(&keys));
  StringArrayTunnel::Add(BroadcastKey::kAccountUserEmblem, StringArrayTunnel::Receiver::Of<&KeyLog::Emblem>(&keys));
  EXPECT_EQ(GetRank(), 1000);
  StringArrayTunnel::Remove(BroadcastKey::kAccountUserLeague, StringArrayTunnel::Receiver::Of<&KeyLog::League>(&keys));
  StringArrayTunnel::Remove(BroadcastKey::kAccountUserEmblem, StringArrayTunnel::Receiver::Of<&KeyLog::Emblem>(&keys));
  EXPECT_EQ(keys.heard, (std::vector<std::string>{"league", "emblem"}));
  EXPECT_EQ(LeagueControl::LeagueClass(), LeagueWeeklyClass::CLASS_B1);
  EXPECT_EQ(LeagueControl::RankingList().size(), 20u);
  ASSERT_NE(LeagueControl::MyRanking(), nullptr);
  // Ranks count from zero, so 0 is the top slot.
  EXPECT_EQ(LeagueControl::MyRanking()->Rank, 0);
  const int64_t now = server_.State().Now();
  // The end is measured from the server's own clock: the week's start plus 604800000 milliseconds.
  EXPECT_EQ(LeagueControl::EndTimeMs(), devserver::LeagueWeekStartMs(now) + 7LL * 24 * 3600 * 1000);
}

TEST_F(LeagueServerTest, AFailedFetchLeavesTheWeekAsItWas) {
  LogInAsNewGuest();
  ASSERT_EQ(GetRank(), 1000);
  // Holding the row lets the later comparison work by identity: another Open would have laid out
  // new row objects.
  const auto mine = LeagueControl::MyRanking();
  const int64_t end = LeagueControl::EndTimeMs();
  RouteFailuresToCallers();
  // From here getRank answers -1000, and the failure branch returns before Open is reached.
  Serve("LeagueWeekly", "getRank", -1000);
  EXPECT_EQ(GetRank(), -1000);
  EXPECT_TRUE(LeagueControl::IsOpened());
  EXPECT_EQ(LeagueControl::MyRanking(), mine);
  EXPECT_EQ(LeagueControl::EndTimeMs(), end);
  EXPECT_EQ(LeagueControl::RankingList().size(), 20u);
}

}  // namespace
}  // namespace gn
