// The music selection's screen drawn headless at 568 × 320, filled from a
// 300-song catalogue as the scene fills it: the rows of the slot list, each
// cell's record lent by the cell and filled from the row's song or folder,
// the records of the player built by the test. Compared with the reference
// pictures in testdata/ (GN_UPDATE_REFERENCE=1 writes missing ones). The
// selected song's preview plays through the audio engine's null device.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/object.h"
#include "engine/device/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_test_support.h"
#include "features/select_music/scene/music_preview_assist.h"
#include "features/select_music/scene/select_music_control.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/scene/select_music_view_template.h"
#include "foundation/format.h"
#include "foundation/time_extension.h"
#include "native/audio/bgm_player.h"
#include "native/audio/tune_weave_cs.h"
#include "native/native_test_support.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using SMC = SelectMusicControl;
using Cell = SelectMusicSlotCellView;
// Difficulty index used throughout the fixture; SelectMusicView::SetButtonState lights the normal
// button for 1 and the hard one for 2.
constexpr int32_t kNormal = 1;
constexpr int kSongs = 300, kGroups = 20;
// The one song whose record gets a previewSound, so the preview test has to select this code.
constexpr int16_t kPreviewSong = 4;

// Fixture that builds the catalogue, the player's records and the view before each test. A test
// then calls Open to fill the list and Shot to compare the picture; selected_ is what the cells
// ask when they decide whether they are the selected one.
class ScreensTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    engine::RenderPipeline::Reset();
    engine::Screen::SetSize(568, 320);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(568, 320));
    std::string groups, artists, songs;
    for (int g = 1; g <= kGroups; ++g) {
      groups += std::string(g > 1 ? "," : "") + R"({"code":)" + std::to_string(g) +
                R"(,"equipableSlot":1,"orderIndex":)" + std::to_string(g) + "}";
      artists += (g > 1 ? "," : "") + cardtest::ArtistsOf(static_cast<int16_t>(g), 1);
    }
    // Songs are dealt out to the groups in turn: 1 + i % 20 puts song 4 in group 5 and song 20 in
    // group 1, which gives each group 15 songs. Release dates rise by one day (86400000 ms) per
    // code, so no two songs share a date.
    for (int i = 1; i <= kSongs; ++i) {
      char color[8];
      // The red part varies with the code while the rest stays fixed: song 4 gives 148, so
      // "943050". Six digits and the terminator take 7 of the 8 bytes.
      std::snprintf(color, sizeof color, "%02X3050", (i * 37) % 256);
      songs += std::string(i > 1 ? "," : "") + R"({"code":)" + std::to_string(i) + R"(,"groupData":)" +
               std::to_string(1 + i % kGroups) + R"(,"albumBgColor":"#)" + color +
               R"(","albumFontColor":"#FFFFFF","releaseDate":)" +
               std::to_string(int64_t{1500000000000} + int64_t{i} * 86400000) +
               (i == kPreviewSong ? R"(,"previewSound":"http://cdn.test/p4.ogg")" : "") + R"(,"isLocked":true})";
    }
    cardtest::Groups("[" + groups + "]");
    cardtest::MajorGroups("[]");
    cardtest::Artists("[" + artists + "]");
    cardtest::Themes("[]");
    cardtest::Cards("[]");
    OpenCatalogue();
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    // A fatal failure here ends SetUp and gtest skips the test body, so no test draws a
    // half-filled list.
    ASSERT_TRUE(AssetControl::OpenStorage("[" + songs + "]", music));
    MusicControl::Open();
    // Two songs in three cleared at NORMAL, stars by the code.
    GameControl::RecordTable::Open(nullptr, [](const Record& r) { return r.musicID; }, "Storage");
    for (int i = 1; i <= kSongs; ++i) {
      // Multiples of three get no record, leaving 100 songs uncleared and 200 cleared. For the
      // others i % 3 is 1 or 2, so the grade is 4 or 5; song 4 gets 4.
      if (i % 3 == 0) continue;
      auto r = std::make_shared<Record>();
      r->musicID = static_cast<int16_t>(i);
      r->normalScoreGrade = static_cast<ScoreGrade>(3 + i % 3);
      GameControl::RecordTable::Add(r->musicID, r);
    }
    GameControl::SetSelectedDifficult(static_cast<Difficult>(kNormal));
    InventoryControl::Open();
    // The templates are registered before Load asks for the view by its name.
    RegisterSelectMusicTemplates();
    engine::GameObject* made = engine::Object::Instantiate(engine::Resources::Load(SelectMusicViewNames::kView));
    made->SetActive(true);
    view_ = made->GetComponent<SelectMusicView>();
    view_->Show();
    // Lights the normal button of the standard set and marks the view as initialised; without it a
    // press on a level button would raise no event.
    view_->RefreshDifficult(kNormal, false);
  }
  // Closes in roughly the reverse order of SetUp: the list before the records and songs it was
  // built from, and the base world last.
  void TearDown() override {
    SMC::Close();
    GameControl::RecordTable::Close();
    MusicControl::Close();
    Storage<int16_t, MusicData>::Close();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    CardWorld::TearDown();
  }

  // What the scene puts into a cell's record for a row.
  Cell::Param* Fill(Cell& cell, int32_t index) {
    const SMC::Rows* rows = SMC::DisplayList();
    // An index outside the current rows yields null instead of a record.
    if (!rows || index < 0 || index >= rows->Count()) return nullptr;
    const SMC::Slot& slot = *(*rows)[index];
    Cell::Param& p = cell.GetParam();
    // A foldable slot is a header row. One without a group is taken for the locked folder and gets
    // a fixed caption in place of a group number.
    if (const auto* folder = slot.Foldable()) {
      p.type = Cell::TYPE::Header;
      p.isOpened = folder->IsOpened;
      auto& h = p.headerParams;
      const auto group = slot.GroupItem();
      h.groupName = group ? Format("Group {0}", group->GroupCode()) : "LOCKED";
      h.starCount = Format("{0} / {1}", folder->StarCurrent, folder->StarMax);
      h.playListHeader = "SONGS";
      h.playListCount = folder->SubSlotCount;
      h.difficult = kNormal;
      return &p;
    }
    // A row that isn't a folder must carry a song, as the pointer is dereferenced unchecked.
    const MusicControl::Data& song = *slot.Music();
    p.type = Cell::TYPE::Music;
    auto& m = p.itemParams;
    m.musicCode = song.Code();
    // Reads selected_ when it is called, not when the row is filled, so a test can change the
    // selection without building the list again.
    m.isSelectedFunc = [this](int16_t code) { return code == selected_; };
    m.albumInfoViewTime = 1.0f;
    GetAlbumItemViewData(song, m.itemParams);
    m.itemParams.musicName = Format("Song {0}", song.Code());
    m.itemParams.groupName = Format("Group {0}", song.GroupCode());
    // Follows the records made in SetUp: song 3 has none and shows as locked, song 4 has one and
    // shows as open.
    m.isLocked = !GameControl::IsCleared(&song, kNormal);
    m.musicNameHeader = "Title";
    m.albumNameHeader = "Album";
    m.trackNumberHeader = "Track";
    m.releaseDateHeader = "Release";
    m.musicTypeHeader = "Type";
    // Integer division puts ten neighbouring codes on one album: songs 10 to 19 are all on "Album
    // 1". The track number below runs from 1 to 12; song 4 is track 5 and song 300 track 1.
    m.albumNameText = Format("Album {0}", song.Code() / 10);
    m.trackNumber = static_cast<int16_t>(song.Code() % 12 + 1);
    m.releaseData = TimeExtension::MsToDateTime(song.ReleaseDate());
    m.musicType = {"Dance", "Pop"};
    m.playCount = song.Code() * 3;
    return &p;
  }
  // SMC::Open has to come first, since the row count handed to the slot view is read from the list
  // it builds. Two frames then pass before a test looks at the result.
  void Open(SMC::OPTION option, std::span<const int32_t> open) {
    SMC::Open(option, kNormal, open);
    view_->SlotView()->SetSlot(
        SMC::DisplayList()->Count(), [this](Cell& cell, int32_t i) { return Fill(cell, i); },
        SelectMusicSlotView::EVENT::Slot);
    engine_->RunFrames(2);
  }
  void Shot(const char* name) {
    // The reference path is derived from this source file's own path, so the pictures are found
    // relative to it.
    auto shot = engine::RenderPipeline::device()->ReadPixels();
    engine::render_test::ExpectMatchesReference(*shot, engine::render_test::ReferencePath(__FILE__, name));
  }

  SelectMusicView* view_ = nullptr;
  // Song codes start at 1, so -1 matches no row and nothing is selected.
  int16_t selected_ = -1;
};

TEST_F(ScreensTest, TheSongLayoutAtTheTopAndAtTheEnd) {
  Open(SMC::OPTION::Music, {});
  EXPECT_EQ(SMC::DisplayList()->Count(), kSongs);
  Shot("select_music_songs_top.png");
  // Rows count from 0, so the last of the 300 songs is at 299.
  view_->SlotView()->JumpToDataIndex(kSongs - 1, false);
  engine_->RunFrames(2);
  Shot("select_music_songs_end.png");
}

TEST_F(ScreensTest, TheGroupLayoutWithAFolderOpenAndTheLockedFolder) {
  // Group 19 holds the songs with i % 20 == 18, that is 18, 38 and so on up to 298.
  const int32_t open[] = {SMC::GroupCodeToFolderTag(19), SMC::FOLDER_TAG_LOCKED};
  Open(SMC::OPTION::Group, open);
  const int32_t header = SMC::FindHeaderIndex(SMC::GroupCodeToFolderTag(19));
  // The header's row depends on the folders before it, so it is looked up; a negative index would
  // mean that the folder isn't in the list.
  ASSERT_GE(header, 0);
  view_->SlotView()->JumpToDataIndex(header, false);
  engine_->RunFrames(2);
  Shot("select_music_groups_open.png");
}

TEST_F(ScreensTest, ASelectedSongWithItsAlbumInformationAndTheChallengeHighlight) {
  // Set before Open so that the first filling of the cells already sees the selection.
  selected_ = 4;
  Open(SMC::OPTION::Music, {});
  // At 60 frames a second 62 frames last 1.03 s, just past the albumInfoViewTime of 1 s given in
  // Fill.
  engine_->RunFrames(62);  // 1 s after the selection
  view_->RefreshDifficult(2, true);
  engine_->RunFrames(1);
  Shot("select_music_selected_challenge.png");
}

// The scene's road for a song tapped and then let go (its folder closed):
// the preview starts with the selection and fades out over 0.7 s after it.
TEST_F(ScreensTest, TheSelectedSongsPreviewPlaysAndStopsFadedWhenDeselected) {
  using TW = TuneWeaveCS;
  const MusicControl::Data* song = MusicControl::GetData(kPreviewSong);
  ASSERT_NE(song, nullptr);
  const std::string file = *song->SoundPreviewDownloadPath()->UnsafeAccess_FilePath();
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  // A 3 s tone is put where the song's downloaded preview would lie, so the sound is played from a
  // local file. It is long enough not to end by itself during the test.
  ASSERT_TRUE(test::WriteTone(file, 3.0));
  test::StartRealAudio();
  BgmPlayer::Destroy();
  BgmPlayer::SetIsBgmSound(true);
  BgmPlayer::Create("file://" + folder_.File("bgm/"));
  {
    // The block ends the preview helper's life before the player is destroyed and the audio engine
    // cleaned up below.
    MusicPreviewAssist preview;
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        engine_->RunFrames(1);
        // The fade moves on with this call, so it is made once after each frame, as a running
        // scene would.
        preview.UpdateStopPreviewVolume();
      }
    };
    Open(SMC::OPTION::Music, {});
    selected_ = kPreviewSong;
    preview.PlayPreview(song);
    view_->SlotView()->Refresh();
    frames(2);
    ASSERT_TRUE(preview.PreviewHandle());
    // Copied out because the handle is gone after the fade, while the voice's state is still
    // checked then.
    const int32_t voice = *preview.PreviewHandle();
    EXPECT_EQ(TW::GetState(voice), TW::TNWV_STATE_PLAYING);
    EXPECT_FLOAT_EQ(TW::GetVolume(voice), 1.0f);
    EXPECT_EQ(*BgmPlayer::PreviewPath(), "file://" + file);

    selected_ = -1;
    preview.StopPreviewWithFadeOut(0.7f);
    view_->SlotView()->Refresh();
    frames(21);  // 0.35 s
    EXPECT_EQ(TW::GetState(voice), TW::TNWV_STATE_PLAYING) << "still sounding half-way";
    // After 0.35 s of the 0.7 s fade the volume is 1 - 0.35 / 0.7 = 0.5. One frame changes it by
    // about 0.024, so the tolerance of 0.02 leaves less than a frame of slack.
    EXPECT_NEAR(TW::GetVolume(voice), 0.5f, 0.02f);
    // Brings the total to 42 frames, the full 0.7 s.
    frames(21);
    EXPECT_FALSE(preview.PreviewHandle());
    EXPECT_NE(TW::GetState(voice), TW::TNWV_STATE_PLAYING) << "stopped once faded";
    EXPECT_EQ(BgmPlayer::FindIndex("file://" + file), -1);
  }
  BgmPlayer::Destroy();
  TW::CleanUp();
}

TEST_F(ScreensTest, TheSortAnimationHalfWay) {
  Open(SMC::OPTION::Music, {});
  view_->DoSortAnimation();
  // Twelve frames are 0.2 s. Cells start 0.04 s apart, so the picture catches the first ones under
  // way while a sixth, due after 0.24 s, would still be waiting. The touch cover's own limit of 3
  // s is far off.
  engine_->RunFrames(12);
  EXPECT_TRUE(view_->IsTouchLockActive());
  Shot("select_music_sorting.png");
}

}  // namespace
}  // namespace gn
