// The nova league's week on the stand-in server: seven kept songs and today's
// day, today's song changed at the change count's price in diamonds (free
// first), refused when short or in the week's last half hour, with nothing
// charged on a refusal.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <set>
#include <string>

#include "devserver/command_rows.h"
#include "devserver/dev_server.h"
#include "devserver/league_commands.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "QRSTUVWXYZABCDEF";
// A Wednesday inside a league week: the week began two days and 5 hours earlier.
constexpr int64_t kWeekStart = 1767538800000;  // a Monday 00:00 at UTC+9
constexpr int64_t kNow = kWeekStart + 2 * league::kDayMs + 5 * 3600 * 1000;

class NovaLeagueRows : public ::testing::Test {
 protected:
  NovaLeagueRows() : server_([] {
      DevServerConfig config;
      config.key = kKey;
      config.encryptAnswers = false;
      config.passwordIterations = 1000;
      config.masterFolder = GN_CONTENT_DATA_DIR;
      return config;
    }()) {
    server_.Clock().Set(kNow);
  }
  rapidjson::Document Post(const PlayerRow& who, const std::string& method) {
    const std::string params = "[" + std::to_string(who.objectId) + ",\"" + who.accessToken + "\"]";
    const std::string envelope = R"({"class":"NovaLeague","method":")" + method + R"(","params":)" + params + "}";
    rapidjson::Document doc;
    doc.Parse(server_.HandleGame(kIv, *SealBody(kKey, kIv, envelope)).body.c_str());
    return doc;
  }
  int64_t Balance(const std::string& kind) { return Wallet(server_.State().db()).Get(me_.objectId, kind); }
  void SetBalance(const std::string& kind, int64_t v) { Wallet(server_.State().db()).Set(me_.objectId, kind, v); }

  DevServer server_;
  PlayerRow me_ = server_.State().CreatePlayer();
  PlayerRow other_ = server_.State().CreatePlayer();
};

TEST_F(NovaLeagueRows, WeekIsKeptAndSharedWithTodaysDay) {
  ASSERT_EQ(LeagueWeekStartMs(kNow), kWeekStart);
  rapidjson::Document mine = Post(me_, "getWeekPlayMusic");
  ASSERT_EQ(mine["code"].GetInt(), 1000);
  EXPECT_EQ(mine["result"]["curday"].GetInt(), 3);
  const auto& list = mine["result"]["musicList"];
  ASSERT_EQ(list.Size(), 7u);
  std::set<int32_t> songs;
  for (const auto& d : list.GetArray()) {
    songs.insert(d["music"].GetInt());
    EXPECT_EQ(d["changeCount"].GetInt(), 0);
  }
  EXPECT_EQ(songs.size(), 7u);  // seven different songs
  // Only songs the list can start: the hidden calibration song is never drawn.
  EXPECT_EQ(songs.count(1004), 0u);

  rapidjson::Document again = Post(other_, "getWeekPlayMusic");
  for (rapidjson::SizeType i = 0; i < 7; ++i)
    EXPECT_EQ(again["result"]["musicList"][i]["music"].GetInt(), list[i]["music"].GetInt()) << i;
}

TEST_F(NovaLeagueRows, ChangeChargesTheStepPriceFreeDiamondsFirst) {
  rapidjson::Document week = Post(me_, "getWeekPlayMusic");
  std::set<int32_t> inWeek;
  for (const auto& d : week["result"]["musicList"].GetArray()) inWeek.insert(d["music"].GetInt());
  int32_t today = week["result"]["musicList"][2]["music"].GetInt();
  SetBalance("freeDiamond", 60);
  SetBalance("diamond", 500);

  // Prices 50, 100, 150; the last repeats.
  struct Step {
    int64_t freeAfter, paidAfter;
  };
  const Step steps[] = {{10, 500}, {0, 410}, {0, 260}, {0, 110}};
  int32_t changes = 0;
  for (const Step& s : steps) {
    rapidjson::Document changed = Post(me_, "changeMusic");
    ASSERT_EQ(changed["code"].GetInt(), 1000) << changes;
    EXPECT_EQ(changed["result"]["day"].GetInt(), 3);
    EXPECT_EQ(changed["result"]["changeCount"].GetInt(), ++changes);
    const int32_t song = changed["result"]["music"].GetInt();
    inWeek.erase(today);
    EXPECT_EQ(inWeek.count(song), 0u) << "a song already in the week: " << song;
    inWeek.insert(song);
    today = song;
    EXPECT_EQ(Balance("freeDiamond"), s.freeAfter) << changes;
    EXPECT_EQ(Balance("diamond"), s.paidAfter) << changes;
  }
  // The week answer now shows the changed song and count for today only.
  rapidjson::Document after = Post(me_, "getWeekPlayMusic");
  EXPECT_EQ(after["result"]["musicList"][2]["changeCount"].GetInt(), 4);
  EXPECT_EQ(after["result"]["musicList"][1]["changeCount"].GetInt(), 0);
  EXPECT_EQ(Post(other_, "getWeekPlayMusic")["result"]["musicList"][2]["changeCount"].GetInt(), 0);

  // 110 diamonds left for a price of 150: refused, nothing taken, nothing changed.
  EXPECT_EQ(Post(me_, "changeMusic")["code"].GetInt(), -6001);
  EXPECT_EQ(Balance("diamond"), 110);
  EXPECT_EQ(Post(me_, "getWeekPlayMusic")["result"]["musicList"][2]["changeCount"].GetInt(), 4);
}

TEST_F(NovaLeagueRows, ChangeRefusedInTheWeeksLastHalfHour) {
  SetBalance("diamond", 500);
  server_.Clock().Set(kWeekStart + league::kWeekMs - 20 * 60 * 1000);
  EXPECT_EQ(Post(me_, "changeMusic")["code"].GetInt(), -1000);
  EXPECT_EQ(Balance("diamond"), 500);
  server_.Clock().Set(kWeekStart + league::kWeekMs - 31 * 60 * 1000);
  EXPECT_EQ(Post(me_, "changeMusic")["code"].GetInt(), 1000);
  EXPECT_EQ(Balance("diamond"), 450);
}

}  // namespace
}  // namespace gn::devserver
