// The sample members: seeded once with their address, password and cards,
// past the tutorial; a broken record stores nothing.

#include "devserver/sample_players.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/rankings.h"
#include "devserver/wallet.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only

// Gives each test a folder of its own, removed afterwards, and starts servers on it. Servers
// started within one test share the same data folder, which is how the tests look at what an
// earlier start left behind.
class SamplePlayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("gn_sample_players_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::unique_ptr<DevServer> Server(const std::string& players, bool withMaster = true) {
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    config.dataFolder = (folder_ / "data").string();
    // The card check needs this folder: without master data any card code is accepted, and the
    // unknown card case below would not throw.
    if (withMaster) config.masterFolder = GN_CONTENT_DATA_DIR;
    config.playersFile = players;
    return std::make_unique<DevServer>(config);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const auto path = folder_ / name;
    // The temporary stream is closed at the end of this statement, so the text is fully written
    // before a server reads the file.
    std::ofstream(path) << text;
    return path.string();
  }
  std::filesystem::path folder_;
};

TEST_F(SamplePlayersTest, TheSampleMemberLogsInWithItsDeckAndIsSeededOnce) {
  const std::string sample = std::string(GN_CONTENT_DATA_DIR) + "/../players/players.json";
  // Kept outside the loop so the second start can be compared with the first: a member seeded
  // again would come back with another id.
  int64_t id = 0;
  for (int start = 0; start < 2; ++start) {  // the second start finds the seed done
    // The server is destroyed at the end of each pass, before the next one opens the same data
    // folder.
    auto server = Server(sample);
    std::optional<PlayerRow> row;
    ASSERT_EQ(server->State().CheckLogin("yuna@example.com", "deck1234", &row), CredentialCheck::Ok);
    // One character more than the right password, so a check that compared only the beginning
    // would be caught.
    EXPECT_EQ(server->State().CheckLogin("yuna@example.com", "deck12345"), CredentialCheck::WrongCredential);
    ASSERT_TRUE(row);
    if (start == 0) id = row->objectId;
    EXPECT_EQ(row->objectId, id);
    EXPECT_EQ(row->nickname, "Yuna");
    EXPECT_EQ(row->provider, 1);
    EXPECT_TRUE(row->accountMade);
    EXPECT_EQ(row->tutorialStep, 1);
    const auto cards = server->Cards().Cards(id);
    // Has to stop the test on a mismatch, since the loop below indexes `want` by the number of
    // cards and an eleventh would read past its end.
    ASSERT_EQ(cards.size(), 10u);
    struct Want {
      int32_t card, grade, level, score, energy;
      bool equip, lock;
    };
    // Compared by position, so the order in which the cards come back is checked too. The last two
    // are the only ones not equipped, and only card 342 is locked.
    const Want want[] = {{312, 1, 3, 38, 35, true, false}, {322, 2, 5, 62, 60, true, false},
                         {332, 2, 2, 55, 53, true, false}, {342, 3, 4, 80, 77, true, true},
                         {352, 2, 1, 53, 51, true, false}, {111, 0, 1, 12, 10, true, false},
                         {121, 1, 2, 33, 31, true, false},  {132, 0, 1, 11, 12, true, false},
                         {311, 0, 1, 12, 9, false, false},
                         {9001, 0, 1, 10, 8, false, false}};
    for (size_t i = 0; i < cards.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(cards[i].cardId, want[i].card);
      EXPECT_EQ(cards[i].grade, want[i].grade);
      EXPECT_EQ(cards[i].level, want[i].level);
      EXPECT_EQ(cards[i].score, want[i].score);
      EXPECT_EQ(cards[i].energy, want[i].energy);
      EXPECT_EQ(cards[i].isEquip, want[i].equip);
      EXPECT_EQ(cards[i].isLock, want[i].lock);
    }
    // Her rankings show the leader card of her earlier plays (card 342), as
    // before any play of this week.
    const PlayerLook look = server->Plays().Look(id);
    // The grade and level are those of card 342 in the table above, which shows that all three
    // leader fields come from the marked card.
    EXPECT_EQ(look.leaderCardId, std::optional<int32_t>(342));
    EXPECT_EQ(look.leaderGrade, 3);
    EXPECT_EQ(look.leaderLevel, 4);
    // The second member holds the nickname ticket the file gives her; the
    // first none.
    std::optional<PlayerRow> rika;
    ASSERT_EQ(server->State().CheckLogin("rika@example.com", "rename12", &rika), CredentialCheck::Ok);
    ASSERT_TRUE(rika);
    EXPECT_EQ(rika->language, 1);
    // Still 1 on the second start, so the ticket is not given twice.
    EXPECT_EQ(Wallet(server->State().db()).Get(rika->objectId, "nicknameChanger"), 1);
    EXPECT_EQ(Wallet(server->State().db()).Get(id, "nicknameChanger"), 0);
    EXPECT_FALSE(server->Plays().Look(rika->objectId).leaderCardId) << "no card marked as hers";
  }
}

TEST_F(SamplePlayersTest, ABrokenFileStoresNothing) {
  // Each text breaks one rule: the outer type, a required field, the catalogue, the grade limit of
  // 4, the lowest level of 1, the type of a number or the ticket count. In the last case the first
  // player is valid and already written when the second fails, so it tests the rollback.
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"not an array", R"({"nickname":"A"})"},
      {"no password", R"([{"nickname":"A","email":"a@example.com"}])"},
      {"unknown card", R"([{"nickname":"A","email":"a@example.com","password":"p","cards":[{"card":999}]}])"},
      {"grade 5", R"([{"nickname":"A","email":"a@example.com","password":"p","cards":[{"card":311,"grade":5}]}])"},
      {"level 0", R"([{"nickname":"A","email":"a@example.com","password":"p","cards":[{"card":311,"level":0}]}])"},
      {"text level", R"([{"nickname":"A","email":"a@example.com","password":"p","cards":[{"card":311,"level":"1"}]}])"},
      {"negative tickets", R"([{"nickname":"A","email":"a@example.com","password":"p","nicknameChanger":-1}])"},
      {"second player broken",
       R"([{"nickname":"A","email":"a@example.com","password":"p","cards":[{"card":311}]},{"nickname":"B"}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins without data, so nothing left by the case before can change its result.
    std::filesystem::remove_all(folder_ / "data");
    // The seeding error comes out of the server's constructor, so no server from this start is
    // left when the folder is opened again.
    EXPECT_THROW(Server(Write("players.json", c.text)), std::runtime_error);
    // The same folder started without the file: no player and no card of the broken seed.
    auto server = Server("");
    // Every case that gives an address uses this one, so a single lookup serves them all.
    EXPECT_FALSE(server->State().FindByUserId("a@example.com"));
  }
}

}  // namespace
}  // namespace gn::devserver
