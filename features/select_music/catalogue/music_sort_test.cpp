// The music list's orders and filters over one catalogue of twelve songs.

#include "features/select_music/catalogue/music_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "data/asset/asset_control.h"
#include "engine/core/allocation_counter_impl.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "features/result/records/record_control.h"
#include "play/session/game_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

int64_t ServerMs(DateTime wallTime) {
  return TimeExtension::DateTimeTickToMs(wallTime.Ticks() - TimeExtension::MsToDateTime(0).Ticks());
}

struct SongRow {
  int code, index, difficulty, alphabet;
  int64_t release;  // server milliseconds, 0 for none
  const char* type;
  int group;
};

class MusicSortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.File("data"));
    // The groups read their names: an empty text table of its own, whatever earlier tests left.
    TableType<int32_t, LocaleData> texts("LocaleData", [](const LocaleData& v) { return v.code32; });
    ASSERT_TRUE(AssetControl::OpenStorage("[]", texts));
    TableType<int16_t, GroupData> groups("GroupData", [](const GroupData& v) { return v.code; });
    // Group 1 a solo artist, group 2 a group, group 3 without a type.
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":1,"groupType":0},{"code":2,"groupType":1},{"code":3}])", groups));
    GroupControl::Open();
    const auto june = [](int year) { return ServerMs(DateTime(year, 6, 15)); };
    // Song 4 has no release date (1 January 1970 09:00), song 8 was released
    // on 1 January; songs 2 and 3 on the same day; song 12 is hidden.
    const std::vector<SongRow> songs = {
        {1, 4, 2, 10, june(2019), "2", 1},     {2, 1, 5, 3, june(2022), "1,3", 2},
        {3, 7, 0, 0, june(2022), "", 3},       {4, 0, 9, 6, 0, "3", 9},
        {5, 10, 1, 8, june(2020), "0", 1},     {6, 3, 7, 1, june(2023), "x", 2},
        {7, 9, 3, 5, june(2018), "1", 1},      {8, 2, 10, 9, ServerMs(DateTime(2021, 1, 1)), "2", 2},
        {9, 6, 4, 2, june(2017), "4", 1},      {10, 8, 8, 4, june(2024), "1", 2},
        {11, 5, 6, 7, june(2016), "5", 1},     {12, 11, 11, 11, june(2015), "1", 1},
    };
    std::string json = "[";
    for (const SongRow& s : songs) {
      if (json.size() > 1) json += ",";
      json += R"({"code":)" + std::to_string(s.code) + R"(,"orderIndex":)" + std::to_string(s.index) +
              R"(,"secondOrderIndex":)" + std::to_string(s.difficulty) + R"(,"musicType":")" + s.type + R"(","groupData":)" + std::to_string(s.group) +
              R"(,"myrecordQualifyingScore":100,"isHidden":)" + (s.code == 12 ? "true" : "false") +
              (s.release ? R"(,"releaseDate":)" + std::to_string(s.release) : std::string()) + "}";
    }
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(json + "]", music));
    MusicControl::Open();
    // The alphabetical places the song names would give.
    for (const SongRow& s : songs) Song(s.code).SetIndexAlphabet(static_cast<int16_t>(s.alphabet));

    for (auto [code, count] : {std::pair{1, 50}, {5, 70}, {8, 10}}) Song(code).SetIndexMyOftenPlay(count);
    for (auto [code, count] : {std::pair{2, 300}, {3, 100}, {11, 200}}) Song(code).SetIndexWorldOftenPlay(count);
    for (auto [code, count] : {std::pair{4, 5}, {6, 9}}) Song(code).SetIndexWorldFavorateCount(count);
    GameControl::RecordTable::Open(nullptr, [](const Record& r) { return r.musicID; }, "Storage");
    for (auto [code, score] : {std::pair{3, 150}, {9, 100}, {7, 99}}) {
      auto record = std::make_shared<Record>();
      record->musicID = static_cast<int16_t>(code);
      record->highscore = score;
      GameControl::RecordTable::Add(record->musicID, record);
    }
    TimeControl::SetServerTime(ServerMs(DateTime(2025, 1, 2, 12, 0, 0)));
    TimeControl::Update();
    RecordControl::LoadStageStatus(202501);
  }
  void TearDown() override {
    TimeControl::Reset();
    RecordControl::Close();
    GameControl::RecordTable::Close();
    MusicControl::Close();
    GroupControl::Close();
    WWWFile::DownloadPath::ClearShared();
    MediaDownload::ClearDownloadPaths();
    Storage<int16_t, MusicData>::Close();
    Storage<int16_t, GroupData>::Close();
    Storage<int32_t, LocaleData>::Close();
    engine::Folders::UseDefaultFolders();
  }

  static const MusicControl::Data& Song(int code) { return *MusicControl::GetData(static_cast<int16_t>(code)); }

  // The display list of every shown song sorted with the options, as codes.
  static std::vector<int> Sorted(MusicSortOptions options) {
    MusicControl::UpdateDisplayList();
    MusicControl::SortDisplayList(options);
    std::vector<int> codes;
    for (const MusicControl::Data* song : MusicControl::DisplayList()) codes.push_back(song->Code());
    return codes;
  }

  engine::devtest::TempFolder folder_;
};

TEST_F(MusicSortTest, EachTypeOrdersAndKeepsItsSongs) {
  using T = MusicSortType;
  const struct {
    int32_t type;
    std::vector<int> expected;
  } cases[] = {
      {static_cast<int32_t>(T::NEW_SONG), {4, 2, 8, 6, 1, 11, 9, 3, 10, 7, 5}},
      {static_cast<int32_t>(T::DIFFICULTY_ASC), {3, 5, 1, 7, 9, 2, 11, 6, 10, 4, 8}},
      {static_cast<int32_t>(T::DIFFICULTY_DESC), {8, 4, 10, 6, 11, 2, 9, 7, 1, 5, 3}},
      // 2 and 3 share a day and keep the order they came in.
      {static_cast<int32_t>(T::RELEASE_DATE), {10, 6, 2, 3, 8, 5, 1, 7, 9, 11, 4}},
      // Types without a number ("", "x") come last.
      {static_cast<int32_t>(T::MUSIC_TYPE), {5, 2, 10, 7, 8, 1, 4, 9, 11, 6, 3}},
      {static_cast<int32_t>(T::ALPHABET), {3, 6, 9, 2, 10, 7, 4, 11, 5, 8, 1}},
      // Songs of an untyped (3) or unknown (9) group stay under both.
      {static_cast<int32_t>(T::FILTER_SOLO), {3, 5, 1, 7, 9, 11, 4}},
      {static_cast<int32_t>(T::FILTER_GROUP), {10, 6, 2, 3, 8, 4}},
      {static_cast<int32_t>(T::FILTER_MY_OFTEN_PLAY), {5, 1, 8}},
      // On 2 January: the songs released on 1 January, 8 and 4 (no date).
      {static_cast<int32_t>(T::FILTER_BONUS), {8, 4}},
      {static_cast<int32_t>(T::FILTER_ACHIEVEMENT), {3, 9}},
      {static_cast<int32_t>(T::FILTER_WITHOUT_ACHIEVEMENT), {6, 2, 10, 7, 4, 11, 5, 8, 1}},
      {static_cast<int32_t>(T::FILTER_WORLD_OFTEN_PLAY), {2, 11, 3}},
      {static_cast<int32_t>(T::FILTER_WORLD_FAVORITE_PLAY), {6, 4}},
      // A value that is no member sorts as NEW_SONG and keeps every song.
      {7, {4, 2, 8, 6, 1, 11, 9, 3, 10, 7, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(Sorted({c.type, MusicSort::LAYOUT_MUSIC, false}), c.expected);
  }
}

TEST_F(MusicSortTest, TheGroupLayoutSortsByNewSongAndNeverFilters) {
  const auto bonus = static_cast<int32_t>(MusicSortType::FILTER_BONUS);
  EXPECT_EQ(Sorted({bonus, MusicSort::LAYOUT_GROUP, false}), (std::vector<int>{4, 2, 8, 6, 1, 11, 9, 3, 10, 7, 5}));
  // With the favourite switch the favourites come first and nothing is dropped.
  Song(7).SetIsFavorite(true);
  Song(1).SetIsFavorite(true);
  EXPECT_EQ(Sorted({bonus, MusicSort::LAYOUT_GROUP, true}), (std::vector<int>{1, 7, 4, 2, 8, 6, 11, 9, 3, 10, 5}));
}

TEST_F(MusicSortTest, TheFavouriteSwitchInTheMusicLayoutKeepsOnlyFavourites) {
  const auto achieved = static_cast<int32_t>(MusicSortType::FILTER_ACHIEVEMENT);
  EXPECT_TRUE(Sorted({0, MusicSort::LAYOUT_MUSIC, true}).empty());
  for (int code : {7, 9, 3}) Song(code).SetIsFavorite(true);  // 7 is short of its goal
  EXPECT_EQ(Sorted({achieved, MusicSort::LAYOUT_MUSIC, true}), (std::vector<int>{3, 9}));
}

TEST_F(MusicSortTest, TheLiftIsAnOffsetOnEachOrder) {
  using T = MusicSortType;
  const auto& a = Song(2);  // same release day as 3
  const auto& b = Song(3);
  EXPECT_EQ(MusicSort::CompareReleaseDate(a, b, 10000), 0);
  EXPECT_FALSE(MusicSort::Before(T::RELEASE_DATE, a, b, 10000));
  EXPECT_FALSE(MusicSort::Before(T::RELEASE_DATE, b, a, 10000));
  b.SetIsFavorite(true);
  EXPECT_EQ(MusicSort::CompareReleaseDate(a, b, 10000), 10000);
  EXPECT_EQ(MusicSort::CompareReleaseDate(b, a, 10000), -10000);
  EXPECT_EQ(MusicSort::CompareReleaseDate(Song(10), Song(1), 0), -2);
  EXPECT_EQ(MusicSort::CompareReleaseDate(Song(1), Song(10), 0), 2);
  // The favourite 3 comes before the newer 10 under the lift only.
  EXPECT_TRUE(MusicSort::Before(T::RELEASE_DATE, b, Song(10), 10000));
  EXPECT_FALSE(MusicSort::Before(T::RELEASE_DATE, b, Song(10), 0));

  // Difficulty descending: the favourites first, each block highest first.
  Song(5).SetIsFavorite(true);  // difficulty 1; 3 has 0, 8 has 10
  EXPECT_TRUE(MusicSort::Before(T::DIFFICULTY_DESC, Song(5), b, 10000));
  EXPECT_TRUE(MusicSort::Before(T::DIFFICULTY_DESC, b, Song(8), 10000));
  EXPECT_TRUE(MusicSort::Before(T::DIFFICULTY_DESC, Song(8), b, 0));

  // A count more than 10000 above a favourite's still comes first.
  Song(1).SetIsFavorite(true);                // 50 plays
  Song(8).SetIndexMyOftenPlay(50 + 10001);
  EXPECT_TRUE(MusicSort::Before(T::FILTER_MY_OFTEN_PLAY, Song(8), Song(1), 10000));
  Song(8).SetIndexMyOftenPlay(50 + 9999);
  EXPECT_TRUE(MusicSort::Before(T::FILTER_MY_OFTEN_PLAY, Song(1), Song(8), 10000));
}

TEST_F(MusicSortTest, AWarmSortAllocatesNothing) {
  for (int32_t type : {0, 1, 2, 3, 4, 5, 100, 101, 102, 103, 104, 105, 150, 151}) {
    SCOPED_TRACE(type);
    Sorted({type, MusicSort::LAYOUT_MUSIC, false});  // the day's bonus state and the merge buffer
    MusicControl::UpdateDisplayList();
    engine::test::AllocationCounter counter;
    MusicControl::SortDisplayList({type, MusicSort::LAYOUT_MUSIC, false});
    EXPECT_EQ(counter.Count(), 0);
  }
}

}  // namespace
}  // namespace gn
