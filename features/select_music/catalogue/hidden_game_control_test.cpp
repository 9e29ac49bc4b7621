// The hidden games queue their loading pictures and, once per song, the
// song's picture, sound and the charts its first game allows.

#include "features/select_music/catalogue/hidden_game_control.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/time_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "features/select_music/catalogue/music_control.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

TEST(HiddenGameControlTest, QueuesTheLoadingPicturesAndTheChartsTheFirstGameOfASongAllows) {
  engine::devtest::TempFolder folder;
  engine::Folders::SetFolders(folder.File("data"));
  const std::string song = R"({"code":%,"image":"http://cdn.test/i%.png?1","sound":"http://cdn.test/s%?1",)"
                           R"("qsvEasy":"http://cdn.test/e%?1","qsvNormal":"http://cdn.test/n%?1",)"
                           R"("qsvHard":"http://cdn.test/h%?1"})";
  // Puts the code in place of every '%'. The search restarts from the front each time and ends
  // because the code itself holds no '%'.
  auto songOf = [&](const std::string& code) {
    std::string text = song;
    for (size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, code);
    return text;
  };
  TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage("[" + songOf("1") + "," + songOf("2") + "]", music));
  TableType<int16_t, HiddenGameData> games("HiddenGameData", [](const HiddenGameData& v) { return v.code; });
  // Song 1 first forced to hard, then free; song 2 free; song 9 unknown.
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":10,"musicCode":1,"forceDifficult":2,"loadingImage":"http://cdn.test/l10.png?1"},)"
      R"({"code":11,"musicCode":1,"loadingImage":"http://cdn.test/l11.png?1"},)"
      R"({"code":12,"musicCode":2,"loadingImage":"http://cdn.test/l12.png?1"},)"
      R"({"code":13,"musicCode":9,"loadingImage":"http://cdn.test/l13.png?1"}])",
      games));
  // The songs open before the hidden games, whose Open skips the files of a song it cannot find.
  MusicControl::Open();
  MediaDownload::ClearDownloadPaths();  // the songs' own album pictures and previews
  HiddenGameControl::Open();

  std::vector<std::string> urls;
  for (const WWWFile::DownloadPath* path : MediaDownload::GetDownloadList()) urls.push_back(path->UnsafeAccess_Url());
  // Game 10 forces hard, so song 1 brings its picture, sound and hard chart only. Game 11 repeats
  // song 1 and adds just its own picture, game 12 brings song 2 with all three charts, and game 13
  // adds its picture but no song files.
  const std::vector<std::string> expected = {
      "http://cdn.test/l10.png?1", "http://cdn.test/i1.png?1",  "http://cdn.test/s1?1",
      "http://cdn.test/h1?1",      "http://cdn.test/l11.png?1", "http://cdn.test/l12.png?1",
      "http://cdn.test/i2.png?1",  "http://cdn.test/s2?1",      "http://cdn.test/e2?1",
      "http://cdn.test/n2?1",      "http://cdn.test/h2?1",      "http://cdn.test/l13.png?1",
  };
  // Compares the order as well, which follows the table and, within a game, puts the loading
  // picture first.
  EXPECT_EQ(urls, expected);
  ASSERT_NE(HiddenGameControl::Find(12), nullptr);
  EXPECT_EQ(HiddenGameControl::Find(12)->LoadingImagePath->UnsafeAccess_FilePath(),
            folder.File("data") + "/gn/image/hidden/12.i.bytes");
  // Opening only queues the files; nothing has been downloaded yet.
  EXPECT_FALSE(MusicControl::GetData(2)->IsInstalledAll());

  // The queue and the shared paths are global and would otherwise carry these addresses into later
  // tests.
  MediaDownload::ClearDownloadPaths();
  WWWFile::DownloadPath::ClearShared();
  HiddenGameControl::Close();
  MusicControl::Close();
  Storage<int16_t, MusicData>::Close();
  Storage<int16_t, HiddenGameData>::Close();
  engine::Folders::UseDefaultFolders();
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

// Shows each parsed condition as its text, so one string comparison covers both the type and the
// values.
std::vector<std::string> Parsed(std::string_view script) {
  std::vector<std::string> texts;
  for (const auto& condition : HiddenGameControl::ParseConditions(script)) texts.push_back(condition->ToString());
  return texts;
}

TEST(HiddenGameConditionsTest, EachScriptLineIsAConditionOrDroppedAlone) {
  // Some refused rows sit just past a limit: 2147483648 is one above the largest 32-bit integer,
  // 40000 exceeds the 16-bit maximum of 32767, and "Groups=3,7," ends in an empty piece.
  // "ComposerEqual=A=B" shows that only the first equals sign splits the line.
  const struct {
    const char* line;
    const char* condition;  // none when dropped
  } cases[] = {
      {"ScoreMinMax=500,900", "{Type:9, Min:500, Max:900}"},
      {"ScoreMinMax= -5 , 7,12", "{Type:9, Min:-5, Max:7}"},
      {"ScoreMinMax=500", nullptr},
      {"ScoreMinMax=a,2", nullptr},
      {"ScoreMinMax=1,2147483648", nullptr},
      {"scoreminmax=1,2", nullptr},
      {"ChallengeCountMinMax=0,3", "{Type:3, Min:0, Max:3}"},
      {"CardGradeMinMax=5,5", "{Type:4, Min:5, Max:5}"},
      {"JudgementMissMinMax=0,1", "{Type:5, Min:0, Max:1}"},
      {"JudgementGoodMinMax=0,1", "{Type:6, Min:0, Max:1}"},
      {"JudgementPerfectMinMax=0,1", "{Type:7, Min:0, Max:1}"},
      {"JudgementSPerfectMinMax=0,1", "{Type:8, Min:0, Max:1}"},
      {"MaxComboMinMax=0,1", "{Type:10, Min:0, Max:1}"},
      {"Groups=3,7", "{Type:11, Values:3,7,}"},
      {"Groups=3,7,", nullptr},
      {"Groups=3,40000", nullptr},
      {"Musics=12", "{Type:12, Values:12,}"},
      {"ChallengeMission=true", "{Type:2, Value:True}"},
      {"ChallengeMission= FaLsE ", "{Type:2, Value:False}"},
      {"ChallengeMission=yes", nullptr},
      {"ComposerEqual=A=B", "{Type:1, Value:A=B}"},
      {"ComposerContains=A", "{Type:0, Value:A}"},
      {"Unknown=1", nullptr},
      {"ScoreMinMax", nullptr},
  };
  for (const auto& c : cases) {
    // Names the script line in a failure message, since all rows share the same check.
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Parsed(c.line), c.condition ? std::vector<std::string>{c.condition} : std::vector<std::string>{});
  }
  // Lines are read in order, each on its own.
  EXPECT_EQ(Parsed("ScoreMinMax=500\nGroups=3\n\nFoo=1\nChallengeMission=yes\nMaxComboMinMax=0,10"),
            (std::vector<std::string>{"{Type:11, Values:3,}", "{Type:10, Min:0, Max:10}"}));
}

// Opens two songs, makes song 1 the one just played and stops the server time at a fixed instant.
// Each test then opens its own hidden games and draws with numbers it chooses.
class HiddenGameDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.File("data"));
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":1,"groupData":3,"composer":"A,B"},{"code":2,"groupData":7,"composer":"C"}])", music));
    MusicControl::Open();
    // The played song is a copy of the catalogue entry, held by its own shared pointer.
    GameControl::SetSelectedMusic(std::make_shared<MusicControl::Data>(*MusicControl::GetData(1)));
    // Terms are judged against the server clock, so it has to be set before a draw can meet a
    // start time.
    TimeControl::SetServerTime(now_);
  }
  void TearDown() override {
    // The switch is a static that outlives the test, so a test that turned it off, or stopped
    // halfway, must not leave it off for the next one.
    HiddenGameControl::SetIsEnabled(true);
    HiddenGameControl::Close();
    GameControl::SetSelectedHiddenGame(nullptr);
    GameControl::SetResults({});
    GameControl::SetSelectedMusic(nullptr);
    GameControl::Close();
    TimeControl::Reset();
    MusicControl::Close();
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    Storage<int16_t, HiddenGameData>::Close();
    Storage<int16_t, MusicData>::Close();
    engine::Folders::UseDefaultFolders();
  }
  // Can be called several times in one test; each call stores a new table and reopens the
  // catalogue on it.
  void OpenGames(const std::string& json) {
    TableType<int16_t, HiddenGameData> games("HiddenGameData", [](const HiddenGameData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(json, games));
    HiddenGameControl::Open();
  }
  // The code drawn with the numbers given, -1 for none; `draws` counts the numbers taken.
  int Draw(std::vector<double> numbers, SCENE_TYPE scene = SCENE_TYPE::Result) {
    draws = 0;
    // at() throws when more numbers are taken than were given, so an unexpected extra draw fails
    // the test. An empty list therefore also proves that no number was taken.
    const HiddenGameControl::RandomSource random = [&] { return numbers.at(static_cast<size_t>(draws++)); };
    const HiddenGameControl::Data* game = HiddenGameControl::GetHiddenGame(scene, random);
    return game ? game->model->code : -1;
  }

  engine::devtest::TempFolder folder_;
  // In milliseconds, the unit in which the terms below are written.
  const int64_t now_ = 1'800'000'000'000;
  int draws = 0;
};

TEST_F(HiddenGameDrawTest, TakesTheFirstGameWhoseSongChanceAndOwnDrawPass) {
  OpenGames(R"([{"code":10,"musicCode":9,"rate":1},{"code":11,"musicCode":1,"rate":0},)"
            R"({"code":12,"musicCode":1,"rate":0.5},{"code":13,"musicCode":2,"rate":1}])");
  EXPECT_EQ(Draw({}, SCENE_TYPE::SelectMusic), -1);
  EXPECT_EQ(draws, 0) << "no number is drawn outside the result scene";
  HiddenGameControl::SetIsEnabled(false);
  // The empty list shows that the switch stops the search before any number is drawn.
  EXPECT_EQ(Draw({}), -1);
  HiddenGameControl::SetIsEnabled(true);
  // The unknown song and the zero chance draw nothing; 0.5 is not above 0.5.
  EXPECT_EQ(Draw({0.5}), 12);
  EXPECT_EQ(draws, 1);
  // 0.51 is above the 0.5 of game 12, so the search goes on; 1.0 is not above the rate of 1 and
  // game 13 is taken.
  EXPECT_EQ(Draw({0.51, 1.0}), 13);
  EXPECT_EQ(draws, 2);
  // The game just played does not follow itself.
  GameControl::SetSelectedHiddenGame(HiddenGameControl::Find(13)->model);
  // 0.9 rules out game 12, and game 13 is skipped as the one just played before it asks for a
  // second number.
  EXPECT_EQ(Draw({0.9}), -1);
  HiddenGameControl::Close();
  EXPECT_EQ(Draw({}), -1);
}

TEST_F(HiddenGameDrawTest, TheTermHoldsFromFiveSecondsInAtBothEnds) {
  // Makes a game with only one end of its term set, offsetMs away from the fixed time; its song
  // and its rate of 1 always pass.
  const auto term = [&](int code, const char* side, int64_t offsetMs) {
    return R"({"code":)" + std::to_string(code) + R"(,"musicCode":1,"rate":1,")" + side +
           R"(":)" + std::to_string(now_ + offsetMs) + "}";
  };
  // Ending 4 s or starting 6 s from now fails; ending 6 s from now, or
  // started 6 s ago without an end, holds.
  OpenGames("[" + term(10, "displayEndAt", 4'000) + "," + term(11, "displayStartAt", 6'000) + "," +
            term(12, "displayEndAt", 6'000) + "]");
  // With the 5 s shift, game 10 ended 1 s ago, game 11 starts in 11 s and game 12 still has 1 s
  // left. Three numbers are given because each game draws before its term is checked.
  EXPECT_EQ(Draw({0, 0, 0}), 12);
  OpenGames("[" + term(13, "displayStartAt", -6'000) + "]");
  // A start 6 s ago counts as 1 s ago after the shift, and the unset end sets no limit.
  EXPECT_EQ(Draw({0}), 13);
  TimeControl::Reset();  // before the clock is synchronised a start never holds
  EXPECT_EQ(Draw({0}), -1);
}

TEST_F(HiddenGameDrawTest, TheConditionsReadThePlayJustFinished) {
  // The hidden game's own song is 2 while the played song is 1, so a condition that looked at the
  // wrong one would show up. The scripts are written with "\\n" because the JSON text needs an
  // escaped line break.
  const auto game = [](const char* script) {
    return R"([{"code":10,"musicCode":2,"rate":1,"conditionScript":")" + std::string(script) + R"("}])";
  };
  // Replaces the whole result set, so no figure from an earlier case remains; fields not named
  // here keep their defaults.
  const auto results = [](int score, std::vector<std::optional<int32_t>> grades, bool challenge) {
    GameControl::Results r;
    r.TotalScore = score;
    r.CardGrades = std::move(grades);
    r.IsChallengeMode = challenge;
    GameControl::SetResults(r);
  };
  OpenGames(game("ScoreMinMax=500,900\\nCardGradeMinMax=5,5\\nChallengeMission=true"));
  // 500 is the lower end of the score range and still counts, and the single 5 among the grades is
  // enough beside an empty one and a 3.
  results(500, {std::nullopt, 3, 5}, true);
  EXPECT_EQ(Draw({0}), 10);
  results(900, {5}, true);
  EXPECT_EQ(Draw({0}), 10);
  // One point above the upper end of 900, with the other two conditions met, so the score alone
  // fails.
  results(901, {5}, true);
  EXPECT_EQ(Draw({0}), -1);
  // The score fits but no card has grade 5; the case after it restores the grade and drops
  // challenge mode, so each condition is seen to fail alone.
  results(700, {std::nullopt, 3}, true);
  EXPECT_EQ(Draw({0}), -1);
  results(700, {5}, false);
  EXPECT_EQ(Draw({0}), -1);

  // The played song is song 1: composers A and B, group 3.
  for (auto [script, passes] : {std::pair{"ComposerContains=B", true}, {"ComposerContains=A,B", false},
                                {"ComposerEqual=A,B", true}, {"ComposerEqual=A", false},
                                {"Groups=3,7", true}, {"Groups=7", false}, {"Musics=1", true}, {"Musics=2", false}}) {
    SCOPED_TRACE(script);
    OpenGames(game(script));
    // A drawn 0 passes the rate of 1, leaving the script to decide. "ComposerContains=A,B" fails
    // because it looks for one composer of that name, while ComposerEqual compares the whole text
    // "A,B".
    EXPECT_EQ(Draw({0}), passes ? 10 : -1);
  }
}

}  // namespace
}  // namespace gn
