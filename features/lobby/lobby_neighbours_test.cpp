// The game's own sources of the lobby: the event button's, over the event
// registry (the latest event's end is its item end when it has one, else its
// end; none without a running event), the start chain's preload and the
// monthly achievement count.

#include "features/lobby/lobby_neighbours.h"

#include <gtest/gtest.h>

#include "app/shell/time_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/music_test_support.h"
#include "data/cdn/www_file.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "engine/render/texture.h"
#include "features/lobby/message_assist.h"
#include "features/mission/event/event_test_support.h"
#include "features/result/records/record_control.h"
#include "foundation/time_extension.h"
#include "play/session/game_control.h"

namespace gn::eventtest {
namespace {

using LobbyEventSourceTest = EventTest;

TEST_F(LobbyEventSourceTest, TheLatestEventsEndIsItsItemEndWhenItHasOneElseItsEnd) {
  const int64_t start = WallMs(2026, 12, 1, 0);
  const int64_t end = WallMs(2026, 12, 26, 12), itemEnd = WallMs(2026, 12, 26, 14);
  SetNow(WallMs(2026, 12, 26, 9));
  const LobbyNeighbours n = LobbyNeighbours::Game();
  struct Case {
    const char* name;
    std::string rows;
    int64_t endMs;
  };
  const Case cases[] = {{"an item end", "[" + Row(1, 2, 5, start, end, itemEnd) + "]", itemEnd},
                        {"no item end", "[" + Row(1, 2, 5, start, end) + "]", end},
                        {"no running event", "[" + Row(1, 2, 5, start, WallMs(2026, 12, 26, 8)) + "]", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenRegistry(c.rows);
    EXPECT_EQ(n.latestEventEndMs(), c.endMs);
  }
}

}  // namespace
}  // namespace gn::eventtest

namespace gn {
namespace {

// The start chain's preload puts the lobby's pictures into the memory cache
// before it calls back, once; nothing is left to pop in after the lobby shows.
class LobbyPreloadTest : public musictest::MusicTest {};

TEST_F(LobbyPreloadTest, ThePicturesAreInMemoryWhenThePreloadCallsBack) {
  const std::vector<engine::Color32> pixels(64, engine::Color32(50, 100, 150, 255));
  const std::vector<uint8_t> png = engine::Texture(8, 8, pixels).EncodeToPNG();
  Serve("p/row.png", std::string(png.begin(), png.end()), "1");
  Serve("p/news.png", std::string(png.begin(), png.end()), "1");
  LobbyNeighbours::Paths paths = {
      std::make_shared<WWWFile::DownloadPath>(
          AssetPathControl::ToImagePath(Url("p/row.png") + "?1", AssetPathControl::PATH_FOLDER_IMAGE_CARD(), "row")),
      nullptr,
      std::make_shared<WWWFile::DownloadPath>(
          AssetPathControl::ToImagePath(Url("p/news.png") + "?1", AssetPathControl::PATH_FOLDER_IMAGE_CARD(), "news"))};
  const LobbyNeighbours n = LobbyNeighbours::Game();
  int calls = 0;
  bool inMemory = false;
  n.preloadTextures(paths, [&] {
    ++calls;
    inMemory = WWWFile::FindDoneInRam(paths[0]->UnsafeAccess_Url()) && WWWFile::FindDoneInRam(paths[2]->UnsafeAccess_Url());
  });
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  Frames(10);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(inMemory);
}

// Closing the lobby closes the flows the chain and the buttons may have left
// open, the mail box's among them.
TEST(LobbyCloseTest, TheLobbysClosingClosesTheMailBoxFlow) {
  MessageAssist::Open(std::function<void()>{});  // no popups here: it ends at once, its instance kept
  ASSERT_TRUE(MessageAssist::IsOpened());
  LobbyNeighbours::Game().closeAssists();
  EXPECT_FALSE(MessageAssist::IsOpened());
}

// The monthly panel's figure is the player's count of songs reaching their
// qualifying score this month.
TEST(LobbyAchievementSourceTest, TheMonthlyCountIsTheRecordsCount) {
  engine::devtest::TempFolder folder;
  engine::Folders::SetFolders(folder.File("data"));
  TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":1,"myrecordQualifyingScore":100},{"code":2,"myrecordQualifyingScore":500},)"
      R"({"code":3,"myrecordQualifyingScore":50}])",
      music));
  MusicControl::Open();
  const DateTime now(2025, 1, 15, 12, 0, 0);
  TimeControl::SetServerTime(TimeExtension::DateTimeTickToMs(now.Ticks() - TimeExtension::MsToDateTime(0).Ticks()));
  TimeControl::Update();
  GameControl::RecordTable::Open(nullptr, [](const Record& r) { return r.musicID; }, "Storage");
  for (auto [code, score] : {std::pair{1, 150}, {2, 400}, {3, 60}}) {
    auto record = std::make_shared<Record>();
    record->musicID = static_cast<int16_t>(code);
    record->highscore = score;
    GameControl::RecordTable::Add(record->musicID, record);
  }
  RecordControl::LoadStageStatus(202501);
  EXPECT_EQ(LobbyNeighbours::Game().achievementMusicCount(), 2);
  RecordControl::Close();
  GameControl::RecordTable::Close();
  MusicControl::Close();
  Storage<int16_t, MusicData>::Close();
  TimeControl::Reset();
  engine::Folders::UseDefaultFolders();
}

}  // namespace
}  // namespace gn
