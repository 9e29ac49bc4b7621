// Per-song rankings downloaded from the stand-in server on loopback: the
// address, the merge of the player's record, the cut, the kept ranking, the
// cache file and the refusal of malformed files.

#include "features/result/rankings/music_ranking_control.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/shell/network_control.h"
#include "app/shell/time_control.h"
#include "client/test_support.h"
#include "data/asset/asset_control.h"
#include "devserver/boot_routes.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/rankings.h"
#include "engine/core/test_support.h"
#include "engine/device/test_support.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using MRC = MusicRankingControl;
using Type = MRC::MusicRank::Type;
constexpr int16_t kSong = 1201;
constexpr int64_t kMe = 200;  // beyond the rivals the tests make

// Runs the rankings against a real local server. Rival and Play put plays on the server, MyRecord
// puts a record only into the client's table, and Load downloads and runs frames until the answer;
// comparing the sides shows what the client merged by itself.
class MusicRankingTest : public test::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    const std::string master = folder_.File("master");
    // The master files have to exist before the server is built with their folder, and the server
    // has to run before its address can go into the manifest.
    std::filesystem::create_directories(master);
    engine::devtest::WriteFile(master + "/MusicData.json", R"([{"code":1201},{"code":1202}])");
    engine::devtest::WriteFile(master + "/WorldRecordData.json", R"([{"code":3}])");
    auto config = ServerConfig();
    config.masterFolder = master;
    ranks_ = std::make_unique<devserver::DevServer>(config);
    ranks_->Start();
    NetworkControl::ReadManifest(true, devserver::ManifestText(ranks_->BaseUrl(), true), "");
    TimeControl::SetServerTime(1'800'000'000'000);
    TimeControl::Update();
    // OnAnswer looks up the own record only while this table is open; without it no test would see
    // a merged row.
    GameControl::RecordTable::Open(nullptr, [](const Record& r) { return r.musicID; }, "Storage");
    Player me = test::PlayerInDisplayLanguage();
    me.objectID = kMe;
    me.nickname = "me";
    UserControl::Open(me);
  }
  void TearDown() override {
    UserControl::Close();
    GameControl::RecordTable::Close();
    TimeControl::Reset();
    ranks_->Stop();
    ClientTest::TearDown();
  }
  // A rival on the server with a play of the song (all in event 3's window).
  int64_t Rival(const std::string& name, int32_t score, int64_t at) {
    const auto row = ranks_->State().CreatePlayer();
    ranks_->State().MakeAccount(row.objectId, name, 0);
    Play(row.objectId, score, at);
    return row.objectId;
  }
  void Play(int64_t objectId, int32_t score, int64_t at, int32_t music = kSong) {
    devserver::PlayRow play;
    play.objectId = objectId;
    play.musicId = music;
    play.score = score;
    play.playedAt = at;
    ranks_->Plays().AddPlay(play);
  }
  // The server never learns of this record, so a row with this score that the server was not given
  // must come from the client's merge.
  static void MyRecord(int32_t score, int64_t at) {
    auto record = std::make_shared<Record>();
    record->musicID = kSong;
    record->highscore = score;
    record->updatedAt = at;
    GameControl::RecordTable::Add(kSong, record);
  }
  // Loads and runs frames until the callback, or gives up.
  MRC::DataPtr Load(int16_t event, Type type) {
    MRC::DataPtr got;
    bool called = false;
    // The callback writes to locals by reference, so the frames below have to run before this
    // function returns.
    MRC::LoadRankData(kSong, event, true, type, [&](MRC::DataPtr d) { got = std::move(d), called = true; }, false);
    EXPECT_TRUE(RunUntil([&] { return called; }));
    // SaveCache waits for three frames; six leave room for it to finish, so a test may read or
    // remove the file straight after Load.
    for (int i = 0; i < 6; ++i) engine::Engine::RunFrame();  // the cache write's frames
    return got;
  }
  static std::vector<int32_t> Scores(const MRC::Data& data) {
    std::vector<int32_t> scores;
    for (const auto& row : data.List) scores.push_back(row->Score);
    return scores;
  }

  std::unique_ptr<devserver::DevServer> ranks_;
};

// The summary flag alone decides between the two file names. The expected time is taken once and
// used for both addresses.
TEST_F(MusicRankingTest, Addresses) {
  const std::string base = ranks_->BaseUrl() + "/ranking/";
  const std::string time = "?t=" + std::to_string(TimeControl::CurrentTimeMs());
  EXPECT_EQ(NetworkControl::GetMusicRankingAddress(kSong, 3, true), base + "3/1201/latest_first.json" + time);
  EXPECT_EQ(NetworkControl::GetMusicRankingAddress(kSong, 3, false), base + "3/1201/latest.json" + time);
}

TEST_F(MusicRankingTest, FileOrderWithoutAnOwnRecordAndTheSummary) {
  // Scores fall from 1000 to 851, so file order is already rank order.
  for (int i = 0; i < 150; ++i) Rival("r" + std::to_string(i), 1000 - i, 100 + i);
  // Event 3 is not the running one, so OnAnswer neither merges nor cuts, and all 150 rows stay
  // although kCutLine is 100.
  const auto full = Load(3, Type::Full);
  ASSERT_EQ(full->List.size(), 150u);
  for (size_t i = 0; i < 150; ++i) EXPECT_EQ(full->List[i]->Rank, static_cast<int32_t>(i));
  EXPECT_EQ(full->List.front()->Name(), "r0");
  EXPECT_EQ(full->MyRanking, nullptr);
  EXPECT_EQ(MRC::Get(kSong), full);
  const auto summary = Load(3, Type::Summary);
  ASSERT_EQ(summary->List.size(), 1u);
  EXPECT_EQ(summary->WorldRanker()->Score, 1000);
  // One ranking is kept per song, whatever its type, so the summary has replaced the full one.
  EXPECT_EQ(MRC::Get(kSong), summary);
}

TEST_F(MusicRankingTest, TheOwnRecordIsMergedSortedAndCut) {
  // Scores go down in tens: index 4 has 1960, index 99 has 1010 and index 100 has 1000.
  for (int i = 0; i < 150; ++i) Rival("r" + std::to_string(i), 2000 - 10 * i, 100);
  struct Case {
    const char* name;
    int32_t own;
    int32_t ownPlace;  // -1: cut away
  };
  // 1960 ties with index 4 and goes behind it, to index 5. 1000 is below the 1010 of the hundredth
  // row, so the own row falls past the cut.
  for (const Case& c : {Case{"an own score equal to the fifth is placed after it", 1960, 5},
                        Case{"an own score below the hundredth is dropped", 1000, -1}}) {
    SCOPED_TRACE(c.name);
    MyRecord(c.own, 50);
    const auto data = Load(-1, Type::Full);  // no event runs: -1 is the running code
    ASSERT_EQ(data->List.size(), 100u);
    for (size_t i = 0; i < 100; ++i) EXPECT_EQ(data->List[i]->Rank, static_cast<int32_t>(i));
    ASSERT_NE(data->MyRanking, nullptr);  // still named when cut away
    EXPECT_EQ(data->MyRanking->Score, c.own);
    if (c.ownPlace >= 0) {
      EXPECT_EQ(data->List[static_cast<size_t>(c.ownPlace)], data->MyRanking);
      EXPECT_EQ(data->List[4]->Score, c.own);
    } else {
      EXPECT_EQ(std::count(data->List.begin(), data->List.end(), data->MyRanking), 0);
    }
    // Takes the record out so that the next case starts without it.
    GameControl::RecordTable::Remove(kSong);
  }
}

TEST_F(MusicRankingTest, ThePlayerAmongTheRowsIsRefreshedNotAdded) {
  Rival("a", 500, 10);
  ranks_->State().MakeAccount(ranks_->State().CreatePlayer().objectId, "filler", 0);
  // The file names the player through a server player of the same object id.
  int64_t id = 0;
  // Server players are created until one gets the id of the client's player; the assertion below
  // stops the test if the ids skip past it.
  while ((id = ranks_->State().CreatePlayer().objectId) < kMe) {
  }
  ASSERT_EQ(id, kMe);
  ranks_->State().MakeAccount(kMe, "old name", 0);
  Play(kMe, 400, 20);
  MyRecord(400, 20);
  const auto data = Load(-1, Type::Full);
  ASSERT_EQ(data->List.size(), 2u);
  ASSERT_NE(data->MyRanking, nullptr);
  // The server knows this player as "old name", so "me" shows that the row took the local name.
  // Two rows in the list show that nothing was added.
  EXPECT_EQ(data->MyRanking->Name(), "me");
  EXPECT_TRUE(data->MyRanking->IsMe());
  EXPECT_EQ(data->List[1], data->MyRanking);

  // A play added to the server's database shows in the next download.
  Play(kMe, 900, 30);
  const auto next = Load(-1, Type::Full);
  // The local record still says 400, so the 900 can only come from the file: for a player found
  // among the rows, the file's score counts.
  EXPECT_EQ(Scores(*next), (std::vector<int32_t>{900, 500}));

  // The cache file of the player and song, keys in order.
  const std::string file = AssetControl::PATH_FOLDER_DATA() + "200/1201.json";
  // The text still has "old name" because the local name goes into the shown row, not into Raw,
  // which is what the cache writes.
  const std::string text = engine::devtest::ReadFile(file);
  EXPECT_EQ(text.rfind(R"({"code":1201,"rankDataRaw":{"type":2,"nextUpdate":)", 0), 0u) << text;
  EXPECT_NE(text.find(R"({"objectID":200,"specialUserCode":0,"nickname":"old name","profileCode":null,)"
                      R"("leaderCard":null,"highscore":900,"updatedAt":30})"),
            std::string::npos)
      << text;
}

TEST_F(MusicRankingTest, FailuresGiveTheEmptyRankingAndKeepTheOldOne) {
  Rival("a", 500, 10);
  MyRecord(100, 5);
  EXPECT_EQ(Load(3, Type::Full)->List.size(), 1u);  // event 3 is not running: no own row
  // The running event (-1: none runs) merges the stored record on success...
  const auto kept = Load(-1, Type::Full);
  ASSERT_EQ(kept->List.size(), 2u);
  ASSERT_NE(kept->MyRanking, nullptr);
  // From here on downloads fail, while the kept ranking and the local record are still there.
  ranks_->Stop();  // the host is gone
  // ...and a failed download of it is still the empty ranking.
  for (const int16_t event : {int16_t{-1}, int16_t{3}}) {
    SCOPED_TRACE(event);
    const auto failed = Load(event, Type::Full);
    EXPECT_EQ(failed->MusicRankType(), Type::Empty);
    EXPECT_TRUE(failed->List.empty());
    EXPECT_EQ(failed->MyRanking, nullptr);
    // Compares pointers: the very object from before the failures is still the kept one.
    EXPECT_EQ(MRC::Get(kSong), kept);
  }
}

TEST_F(MusicRankingTest, MalformedFilesAreRefused) {
  // A ranking kept from an earlier download, its cache file removed.
  Rival("a", 500, 10);
  const auto kept = Load(3, Type::Full);
  ASSERT_EQ(kept->List.size(), 1u);
  const std::string cache = AssetControl::PATH_FOLDER_DATA() + "200/1201.json";
  // With the old file gone, any cache file found later must have been written by a refused answer.
  ASSERT_TRUE(std::filesystem::remove(cache));

  const std::string row = R"({"objectID":1,"nickname":"a","highscore":5,"updatedAt":1})";
  std::string many = "[";
  // A row is 57 characters, so 20,000 of them with commas make about 1.2 million, well below the 4
  // MiB limit: this text is refused for its row count, not its size.
  for (int i = 0; i < 20000; ++i) many += (i ? "," : "") + row;
  many += "]";
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {{"an object", "{}"},
                        {"a text score", R"([{"objectID":1,"highscore":"5"}])"},
                        {"5 MiB", "[" + std::string(5 * 1024 * 1024, ' ') + "]"},
                        {"20,000 rows", many},
                        {"not JSON", "[{"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(MRC::MusicRank::Create(c.text, Type::Full, 0, 0).has_value());
    // As a downloaded answer: the empty ranking, the kept one left, no cache.
    bool called = false;
    MRC::DataPtr got;
    // Calling the handler directly gives full control over the text, and the null signal lets it
    // run without a load.
    MRC::OnAnswer(nullptr, kSong, 3, Type::Full, true, c.text, [&](MRC::DataPtr d) { got = std::move(d), called = true; });
    for (int i = 0; i < 6; ++i) engine::Engine::RunFrame();  // the frames a cache write would take
    ASSERT_TRUE(called);
    EXPECT_EQ(got->MusicRankType(), Type::Empty);
    EXPECT_EQ(MRC::Get(kSong), kept);
    EXPECT_EQ(kept->List.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(cache));
  }
  // The accepted counterpart: a row with nothing but an id is enough, and two rows with the same
  // id both pass, since Create does not look for duplicates.
  const auto good = MRC::MusicRank::Create(R"([{"objectID":1},)" + row + "]", Type::Full, 0, 7);
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->ranking[0]->highscore, 0);  // a missing key reads as zero
  EXPECT_FALSE(good->ranking[0]->leaderCard.has_value());

  // A refused answer, here a file cut short, leaves the kept ranking, writes
  // no cache and is reported once.
  bool called = false;
  MRC::DataPtr got;
  {
    engine::test::LogCollector log;
    // The answer counts as delivered and has text, which is the one combination that logs the
    // warning.
    MRC::OnAnswer(nullptr, kSong, 3, Type::Full, true, R"([{"objectID":1,"nickname":"a","highsc)",
                  [&](MRC::DataPtr d) { got = std::move(d), called = true; });
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
  }
  ASSERT_TRUE(called);
  EXPECT_EQ(got->MusicRankType(), Type::Empty);
  EXPECT_TRUE(got->List.empty());
  EXPECT_EQ(MRC::Get(kSong), kept);
  EXPECT_FALSE(std::filesystem::exists(cache));

  // A corrupt cache file reads as none.
  std::filesystem::create_directories(AssetControl::PATH_FOLDER_DATA() + "200");
  // ReadCache wants an object under "rankDataRaw" and finds an array here.
  engine::devtest::WriteFile(AssetControl::PATH_FOLDER_DATA() + "200/1201.json", R"({"code":1201,"rankDataRaw":[]})");
  bool read = false;
  // Starts out as a ranking, so the null checked below must have come through the callback.
  MRC::DataPtr cached = MRC::CreateEmptyRankData(kSong);
  MRC::Data::LoadCacheAsync(nullptr, kSong, [&](MRC::DataPtr d) { cached = std::move(d), read = true; });
  ASSERT_TRUE(RunUntil([&] { return read; }));
  EXPECT_EQ(cached, nullptr);
}

TEST_F(MusicRankingTest, ClosingDuringADownloadNeverCallsBack) {
  Rival("a", 500, 10);
  bool called = false;
  MRC::LoadRankData(kSong, 3, true, Type::Full, [&](MRC::DataPtr) { called = true; }, false);
  MRC::Close();
  // At 500 microseconds a frame this waits at least 0.2 seconds, giving the download time to
  // arrive. The control is opened again only afterwards, so it stays closed for all these frames.
  for (int i = 0; i < 400; ++i) {
    engine::Engine::RunFrame();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_FALSE(called);
  MRC::Open();
  EXPECT_EQ(MRC::Get(kSong), nullptr);
  EXPECT_FALSE(std::filesystem::exists(AssetControl::PATH_FOLDER_DATA() + "200/1201.json"));
}

TEST_F(MusicRankingTest, TheWorldRankerCountsTheOwnRecord) {
  auto first = std::make_shared<MRC::MusicRank::Item>();
  first->objectID = 5;
  first->highscore = 9'000'000;
  first->updatedAt = 100;
  MRC::MusicRank raw;
  raw.type = Type::Summary;
  raw.ranking = {first};
  // Data copies the list of pointers but not the items, so the later change to first reaches it as
  // well.
  MRC::Data data(kSong, raw);
  const Player& me = *UserControl::Me();
  Record record;
  record.highscore = 9'000'000;
  struct Case {
    const char* name;
    int64_t recordAt;
    bool hasRecord;
    int64_t expectedId;
  };
  for (const Case& c : {Case{"earlier: the player", 50, true, kMe}, Case{"later: first place", 150, true, 5},
                        Case{"no record: first place", 0, false, 5}}) {
    SCOPED_TRACE(c.name);
    record.updatedAt = c.recordAt;
    const auto shown = data.CalcWorldRanker(&me, c.hasRecord ? &record : nullptr);
    EXPECT_EQ(shown->User->ObjectID(), c.expectedId);
    if (c.expectedId == kMe) {
      // The shown row was made for the call and has no place in Raw.
      EXPECT_EQ(shown->RawIndex, -1);
    }
  }
  // First place now belongs to the player. The record, dated 1, would win the tie, but equal ids
  // return the existing row before scores are compared.
  first->objectID = kMe;
  data.Rebuild();
  record.updatedAt = 1;
  EXPECT_EQ(data.CalcWorldRanker(&me, &record), data.List.front());
}

}  // namespace
}  // namespace gn
