// The song preview on the audio engine's null device: one play per song, an
// immediate switch, the linear fade on the manual clock, the replay after the
// background, and a missing or undecodable file.

#include "features/select_music/scene/music_preview_assist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "native/audio/bgm_player.h"
#include "native/native_test_support.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using TW = TuneWeaveCS;

// Fixture with a catalogue of four songs: 12 and 15 have playable tones, 16 has no file and 17 has
// a file that cannot be decoded. Time moves only when a test runs frames.
class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before any preview path is asked for, so that the files written below go to the
    // temporary folder.
    engine::Folders::SetFolders(folder_.File("data"));
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":12,"previewSound":"http://cdn.test/p12.ogg"},{"code":15,"previewSound":"http://cdn.test/p15.ogg"},)"
        R"({"code":16,"previewSound":"http://cdn.test/p16.ogg"},{"code":17,"previewSound":"http://cdn.test/p17.ogg"}])",
        music));
    // The catalogue is opened after its table has been loaded, and before Song() looks anything up
    // in it.
    MusicControl::Open();
    for (int code : {12, 15}) {
      const std::string file = *Song(code)->SoundPreviewDownloadPath()->UnsafeAccess_FilePath();
      std::filesystem::create_directories(std::filesystem::path(file).parent_path());
      ASSERT_TRUE(test::WriteTone(file, 3.0));
    }
    // Song 16's preview was never installed; song 17's is no sound file.
    const std::string garbage = *Song(17)->SoundPreviewDownloadPath()->UnsafeAccess_FilePath();
    std::filesystem::create_directories(std::filesystem::path(garbage).parent_path());
    engine::devtest::WriteFile(garbage, "this is not a sound file");
    test::StartRealAudio();
    // The player is shared by all tests, so one left over is dropped before a new one is created;
    // the counts below start from none.
    BgmPlayer::Destroy();
    BgmPlayer::SetIsBgmSound(true);
    BgmPlayer::Create("file://" + folder_.File("bgm/"));
    // The selected song is global too, and StopPreview reads it to decide whether to forget the
    // song.
    GameControl::SetSelectedMusicCode(-1);
  }
  void TearDown() override {
    BgmPlayer::Destroy();
    TW::CleanUp();
    MusicControl::Close();
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    Storage<int16_t, MusicData>::Close();
    engine::Preferences::DeleteAll();
    engine::Preferences::Close();
    engine::Folders::UseDefaultFolders();
  }
  static const MusicControl::Data* Song(int code) { return MusicControl::GetData(static_cast<int16_t>(code)); }
  // Dereferences the play id, so it may only be called while a preview is held.
  static int32_t State(const MusicPreviewAssist& a) { return TW::GetState(*a.PreviewHandle()); }

  engine::devtest::TempFolder folder_;
  // At 60 frames a second, 21 frames are 0.35 s. Declared after folder_, so it is destroyed while
  // the folder still exists.
  engine::ManualEngine engine_{60};
};

TEST_F(PreviewTest, TheSameSongPlaysOnceAndAnotherReplacesItAtOnce) {
  MusicPreviewAssist assist;
  assist.PlayPreview(Song(12));
  ASSERT_TRUE(assist.PreviewHandle());
  // Kept to tell a continued play from a restart: a second play would have another id or raise the
  // player's count.
  const int32_t first = *assist.PreviewHandle();
  EXPECT_EQ(assist.PreviewPath(), "file://" + *Song(12)->SoundPreviewDownloadPath()->UnsafeAccess_FilePath());
  EXPECT_EQ(*BgmPlayer::PreviewPath(), assist.PreviewPath());
  EXPECT_EQ(State(assist), TW::TNWV_STATE_PLAYING);
  EXPECT_FLOAT_EQ(TW::GetVolume(first), 1.0f);

  assist.PlayPreview(Song(12));
  EXPECT_EQ(*assist.PreviewHandle(), first) << "not restarted";
  EXPECT_EQ(BgmPlayer::Count(), 1);

  assist.PlayPreview(Song(15));
  // No frame has run since the call, so the old song was stopped within PlayPreview itself and not
  // by a later update.
  EXPECT_NE(TW::GetState(first), TW::TNWV_STATE_PLAYING) << "12 stopped at once";
  EXPECT_EQ(assist.PreviewMusicCode(), 15);
  EXPECT_EQ(State(assist), TW::TNWV_STATE_PLAYING);
  EXPECT_EQ(BgmPlayer::Count(), 1);
}

TEST_F(PreviewTest, AFadeIsLinearOverItsLengthAndEndsInAStop) {
  MusicPreviewAssist assist;
  // With nothing held, both the update and the start of a fade return at their first check.
  assist.UpdateStopPreviewVolume();
  assist.StopPreviewWithFadeOut(0.7f);  // nothing plays: nothing happens
  EXPECT_FALSE(assist.IsStopPreviewWithFadeOut());

  assist.PlayPreview(Song(12));
  const int32_t handle = *assist.PreviewHandle();
  assist.StopPreviewWithFadeOut(0.7f);
  // Half of the 0.7 s has passed, so the volume should be half of the starting 1.0.
  engine_.RunFrames(21);  // 0.35 s
  assist.UpdateStopPreviewVolume();
  EXPECT_NEAR(TW::GetVolume(handle), 0.5f, 0.01f);

  assist.PlayPreview(Song(12));
  EXPECT_TRUE(assist.IsStopPreviewWithFadeOut()) << "the same song leaves the fade running";

  // 41 frames in all are about 0.683 s, or t = 0.98: nearly silent but still held. The next frame
  // reaches 0.7 s, where t is 1 and the preview stops.
  engine_.RunFrames(20);
  assist.UpdateStopPreviewVolume();
  EXPECT_TRUE(assist.PreviewHandle());
  engine_.RunFrames(1);  // 0.7 s
  assist.UpdateStopPreviewVolume();
  EXPECT_FALSE(assist.PreviewHandle());
  EXPECT_EQ(assist.PreviewMusicCode(), -1);
  // The player has let go of the track as well, not just the assist.
  EXPECT_EQ(BgmPlayer::FindIndex("file://" + *Song(12)->SoundPreviewDownloadPath()->UnsafeAccess_FilePath()), -1);

  assist.PlayPreview(Song(12));
  // A fade from volume 0 would have nothing to lower, so the call stops the preview without
  // waiting for an update.
  TW::SetVolume(*assist.PreviewHandle(), 0);
  assist.StopPreviewWithFadeOut(0.7f);
  EXPECT_FALSE(assist.PreviewHandle()) << "silent already: stopped at once";
}

TEST_F(PreviewTest, TheReplayAfterTheBackgroundNeedsASelectedSong) {
  MusicPreviewAssist assist;
  // Selected before the stop, because StopPreview reads the selection at that moment.
  GameControl::SetSelectedMusicCode(12);
  assist.PlayPreview(Song(12));
  assist.StopPreview();
  assist.PlayPreview();
  EXPECT_EQ(assist.PreviewMusicCode(), 12) << "a selected song is kept for the replay";
  ASSERT_TRUE(assist.PreviewHandle());
  EXPECT_EQ(State(assist), TW::TNWV_STATE_PLAYING);

  // The same steps without a selection: the stop drops the entry, and the replay has no song to
  // play.
  GameControl::SetSelectedMusicCode(-1);
  assist.StopPreview();
  assist.PlayPreview();
  EXPECT_EQ(assist.PreviewMusicCode(), -1) << "no song selected: the song is forgotten";
  EXPECT_FALSE(assist.PreviewHandle());
}

// Both songs end in the same state by different ways: 16 has no installed file to play, and for 17
// the player gives no valid play id.
TEST_F(PreviewTest, AMissingOrUndecodableFileStaysSilentWithOneWarningAndIsNotRetried) {
  for (int broken : {16, 17}) {
    SCOPED_TRACE(broken);
    MusicPreviewAssist assist;
    // Made anew for each song, so that the count of warnings starts at zero.
    engine::devtest::LogRecorder log;
    assist.PlayPreview(Song(broken));
    EXPECT_FALSE(assist.PreviewHandle());
    EXPECT_EQ(assist.PreviewMusicCode(), broken);
    // The song's code is still held after the failure, so this call returns before it tries the
    // file or logs again.
    assist.PlayPreview(Song(broken));
    engine_.RunFrames(3);
    EXPECT_EQ(BgmPlayer::Count(), 0);
    EXPECT_EQ(std::count_if(log.texts.begin(), log.texts.end(),
                            [](const std::string& t) { return t.find("MusicPreviewAssist") != std::string::npos; }),
              1);
    assist.PlayPreview(Song(12));
    EXPECT_TRUE(assist.PreviewHandle()) << "another song still plays";
    // A null song returns before StopPreview is reached, so song 12 plays on.
    assist.PlayPreview(nullptr);
    EXPECT_TRUE(assist.IsPlayingPreview(nullptr));
    EXPECT_TRUE(assist.PreviewHandle()) << "none asked for leaves the preview";
    assist.StopPreview();
  }
}

}  // namespace
}  // namespace gn
