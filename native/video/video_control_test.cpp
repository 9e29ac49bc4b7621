/*
 * Drives VideoControl with two null players that record the calls made on them, so the tests can
 * compare exact sequences of opens, plays and pauses. The fixture installs the static sources
 * first, then Make builds a control that reads them, and each Update(0.016) stands for one frame.
 * A newly opened movie goes to the player that is not showing, and the display changes over only
 * in a later Update. The last two tests need no control: one maps scenes to movie types, the other
 * exercises the static registry of BackgroundVideo.
 */
#include "native/video/video_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/device/folders.h"
#include "native/native_test_support.h"

namespace gn {
namespace {

using ::testing::ElementsAre;
using MT = VideoControl::MOVIE_TYPE;

// The source lambdas read these at the moment they are called, so a test can change one after the
// sources are installed.
bool lowQuality = false;
int32_t difficulty = 0;
bool novaLeague = false;
bool arenaView = false;

class VideoControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lowQuality = false;
    // Touch writes through an ofstream, which does not create missing directories.
    std::filesystem::create_directories(folder.Path() / "gn/video");
    VideoControl::Sources sources;
    sources.IsLowQuality = [] { return lowQuality; };
    sources.SelectedDifficult = [] { return difficulty; };
    sources.IsGlintnovaLeague = [] { return novaLeague; };
    sources.IsArenaView = [] { return arenaView; };
    std::string base = folder.File("gn/video/");
    // The base path is captured by value because the lambda lives on in the static sources after
    // SetUp returns. The position in the array is the movie's key: 1 is main, 3 is normal, 10 is
    // the arena lobby, and an empty string leaves a key without a file.
    sources.VideoPaths = [base] {
      return std::array<std::string, 11>{"",
                                         base + "main.webm",
                                         base + "easy.webm",
                                         base + "normal.webm",
                                         base + "hard.webm",
                                         base + "nova_league_lobby.webm",
                                         base + "nova_league_music.webm",
                                         "",
                                         "",
                                         "",
                                         base + "arena_league_lobby.webm"};
    };
    VideoControl::SetSources(std::move(sources));
  }
  // The sources are static and would otherwise carry over into the next test.
  void TearDown() override { VideoControl::SetSources({}); }

  // A control with two null players, awake and started.
  std::unique_ptr<VideoControl> Make() {
    std::vector<std::unique_ptr<engine::VideoPlayer>> players;
    for (int i = 0; i < 2; ++i) {
      auto p = std::make_unique<engine::NullVideoPlayer>();
      // The control takes ownership of the players, so these raw pointers are valid only as long
      // as the control that Make returns.
      null[i] = p.get();
      players.push_back(std::move(p));
    }
    auto control = std::make_unique<VideoControl>(std::move(players), std::make_unique<engine::VideoDisplay>());
    control->Awake();
    control->Start();
    return control;
  }
  void Touch(const std::string& name) { std::ofstream(folder.File("gn/video/" + name)) << "movie"; }
  std::string Builtin() const { return engine::Folders::BuiltInPath() + "/video/main_24.webm"; }

  test::TempFolder folder{"video"};
  engine::NullVideoPlayer* null[2] = {};
};

TEST_F(VideoControlTest, StartPlaysTheBuiltInMovieWhenTheMainFileIsMissing) {
  auto control = Make();
  EXPECT_EQ(VideoControl::Instance(), control.get());
  EXPECT_TRUE(control->IsOpened());
  EXPECT_EQ(control->Focused(), 1);
  // Player 1 takes the first movie. No "play" is recorded yet, since playback waits for the Update
  // that finds a frame ready.
  EXPECT_THAT(null[1]->Calls(), ElementsAre("open " + Builtin()));
  EXPECT_EQ(control->Display()->Shown(), nullptr);  // not before the first frame

  control->Update(0.016);
  EXPECT_EQ(control->Display()->Shown(), null[1]);
  EXPECT_EQ(control->CurrentMediaIndex(), 1);
  EXPECT_TRUE(null[1]->IsPlaying());
}

TEST_F(VideoControlTest, CrossesOverOnTheFirstReadyFrameOfTheCheckedFile) {
  Touch("easy.webm");
  auto control = Make();
  control->Update(0.016);
  // Drops the start-up calls, so the lists below hold only what the change to the easy movie
  // causes.
  null[0]->ClearCalls();
  null[1]->ClearCalls();

  control->Open(MT::Easy, false);
  EXPECT_EQ(control->Focused(), 2);
  EXPECT_THAT(null[0]->Calls(), ElementsAre("open " + folder.File("gn/video/easy.webm")));
  EXPECT_EQ(control->Display()->Shown(), null[1]);  // the old movie runs on

  control->Update(0.016);
  EXPECT_EQ(control->Display()->Shown(), null[0]);
  EXPECT_EQ(control->CurrentMediaIndex(), 0);
  EXPECT_TRUE(null[0]->IsPlaying());
  // The old player was paused, then the pause rule started it again from its start.
  EXPECT_THAT(null[1]->Calls(), ElementsAre("pause", "rewind", "play"));
}

TEST_F(VideoControlTest, LowQualityNeverStartsAPlayer) {
  lowQuality = true;
  auto control = Make();
  control->Update(0.016);
  EXPECT_FALSE(null[1]->IsPlaying());
  control->Play();
  // No hard.webm exists here, so this opens the built-in movie again on the other player. That the
  // built-in one is already showing does not prevent it: the table addresses of the two keys
  // differ.
  control->Open(MT::Hard, false);
  control->Update(0.016);
  control->Play();
  // Low quality holds back playback but not the cross-over, so the display still moves to the
  // newly opened player.
  EXPECT_EQ(control->Display()->Shown(), null[0]);
  EXPECT_FALSE(null[0]->IsPlaying());
  EXPECT_FALSE(null[1]->IsPlaying());
  // The visible one shows its first frame: rewound and paused once it came up
  // (the first pause is the cross-over to the start-up movie).
  EXPECT_THAT(null[0]->Calls(), ElementsAre("pause", "open " + Builtin(), "rewind", "pause"));
}

TEST_F(VideoControlTest, TheFocusedKeyAndAnEqualAddressOpenNothingNew) {
  Touch("normal.webm");
  auto control = Make();
  control->Update(0.016);
  control->Open(MT::Normal, false);
  control->Update(0.016);
  // Paused first, so that reopening the focused key has a visible effect: a "play" on the player
  // that is showing.
  control->Pause();
  null[0]->ClearCalls();
  null[1]->ClearCalls();

  control->Open(MT::Normal, false);  // the focused key: plays the visible player again
  EXPECT_THAT(null[0]->Calls(), ElementsAre("play"));
  // Key 4 now has the address of key 3. Opening it must leave the focus on 3 and the idle player
  // untouched.
  EXPECT_TRUE(control->ReplaceUri(4, *control->FindUri(3)));
  control->Open(MT::Hard, false);  // the same movie under another key
  EXPECT_EQ(control->Focused(), 3);
  EXPECT_THAT(null[1]->Calls(), ElementsAre());

  control->Close();
  EXPECT_FALSE(control->IsOpened());
  EXPECT_FALSE(control->IsInit());
  // The single "play" comes from reopening the focused key; the open under key 4 added no call at
  // all.
  EXPECT_THAT(null[0]->Calls(), ElementsAre("play", "stop"));
}

TEST_F(VideoControlTest, TheMovieTable) {
  auto control = Make();
  EXPECT_EQ(*control->FindUri(1), "file://" + folder.File("gn/video/main.webm"));
  // A key with an empty path stays in the table as the bare prefix, which is why it can be
  // replaced below.
  EXPECT_EQ(*control->FindUri(7), "file://");
  EXPECT_TRUE(control->ReplaceUri(7, "file:///x.webm"));
  // Replacing changes only keys that exist. An absent one is refused rather than added, and adding
  // an existing one throws.
  EXPECT_FALSE(control->ReplaceUri(12, "file:///x.webm"));
  EXPECT_EQ(control->FindUri(12), std::nullopt);
  EXPECT_THROW(control->AddUri(3, "file:///y", "y"), std::invalid_argument);
  control->ClearUris();
  EXPECT_EQ(control->UriDefault(), "");
}

TEST_F(VideoControlTest, WithoutPlayersNothingOpens) {
  // With no players and no display every hook must still be callable, and the focus stays at -1,
  // meaning no movie.
  VideoControl control({}, nullptr);
  control.Awake();
  control.Start();
  EXPECT_FALSE(control.IsOpened());
  control.Play();
  control.Close();
  EXPECT_EQ(control.Focused(), -1);
}

TEST(VideoMovieType, ByScene) {
  struct Case {
    int32_t scene;
    int32_t difficulty;
    bool nova;
    bool arena;
    MT type;
  };
  // An unknown difficulty such as 9 falls back to Easy. The nova music scene decides by itself,
  // even with the league flag off, while in scene 3 the league flag wins over the arena view when
  // both are set.
  const Case cases[] = {
      {VideoControl::SCENE_ENTRY, 1, false, false, MT::Normal},
      {VideoControl::SCENE_SELECT_MUSIC, 2, false, false, MT::Hard},
      {VideoControl::SCENE_SELECT_MUSIC, 0, false, false, MT::Easy},
      {VideoControl::SCENE_ENTRY, 9, false, false, MT::Easy},
      {VideoControl::SCENE_SELECT_MUSIC_NOVA, 1, false, false, MT::NovaLeagueMusic},
      {3, 0, true, true, MT::NovaLeagueLobby},
      {3, 0, false, true, MT::ArenaLeagueLobby},
      {11, 0, false, false, MT::Main},
  };
  VideoControl::Sources sources;
  sources.SelectedDifficult = [] { return difficulty; };
  sources.IsGlintnovaLeague = [] { return novaLeague; };
  sources.IsArenaView = [] { return arenaView; };
  VideoControl::SetSources(sources);
  for (const Case& c : cases) {
    difficulty = c.difficulty;
    novaLeague = c.nova;
    arenaView = c.arena;
    EXPECT_EQ(VideoControl::GetMovieType(c.scene), c.type) << c.scene << " " << c.difficulty;
  }
  VideoControl::SetSources({});
}

TEST(BackgroundVideoRegistry, AddsReplacesAndRemoves) {
  BackgroundVideo view;
  view.Awake();
  EXPECT_EQ(BackgroundVideo::instance(), &view);
  BackgroundVideo::AddUri(1, "a");
  EXPECT_THROW(BackgroundVideo::AddUri(1, "b"), std::invalid_argument);
  EXPECT_TRUE(BackgroundVideo::ReplaceUri(1, "c"));
  EXPECT_FALSE(BackgroundVideo::ReplaceUri(2, "c"));
  EXPECT_EQ(BackgroundVideo::FindUri(1), "c");
  EXPECT_TRUE(BackgroundVideo::RemoveUri(1));
  EXPECT_FALSE(BackgroundVideo::RemoveUri(1));
  // The view is a local object, so the static instance pointer has to be cleared before it goes
  // out of scope. Without an instance, Focused answers -1.
  view.OnDestroy();
  EXPECT_EQ(BackgroundVideo::instance(), nullptr);
  EXPECT_EQ(BackgroundVideo::Focused(), -1);
}

}  // namespace
}  // namespace gn
