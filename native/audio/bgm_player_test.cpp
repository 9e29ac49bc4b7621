/*
 * Tests the music player and the effect player, mostly against the real audio bridge with tone
 * files in a temporary folder. The fixture starts the bridge, recreates the player for each test
 * and collects error reports in a list. The players keep their state for the whole process, so
 * each test has to set or undo the switches, folders and entry overrides it depends on. The folder
 * and resume tests need no fixture, as they touch only paths and one overridden entry.
 */
#include "native/audio/bgm_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/time/clock.h"
#include "native/audio/sound_fx.h"
#include "native/native_test_support.h"

namespace gn {
namespace {

using TW = TuneWeaveCS;

class BgmPlayerReal : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.a.bytes", "b.a.bytes", "c.a.bytes", "preview.a.bytes", "fx.a.bytes"})
      ASSERT_TRUE(test::WriteTone(folder.File(name), 3.0));
    test::StartRealAudio(&errors);
    errors.clear();  // the desktop's missing asset-manager hand-over
    // The player may still hold a list from an earlier test, and a second Create would throw.
    BgmPlayer::Destroy();
    BgmPlayer::SetIsBgmSound(true);
    BgmPlayer::SetIsEffectSound(true);
    BgmPlayer::SetIsBluetoothSync(false);
    BgmPlayer::Create("file://" + folder.Path().string());
  }
  void TearDown() override {
    // The tracks are closed while the library still runs; CleanUp then shuts it down.
    BgmPlayer::Destroy();
    TW::CleanUp();
  }

  // Lists the full URIs in list order. A closed object has no Uri, so this may be called only
  // while the tracks in the list are open.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < BgmPlayer::Count(); ++i) names.push_back(*BgmPlayer::GetAt(i)->Uri);
    return names;
  }

  test::TempFolder folder{"bgm"};
  std::vector<std::string> errors;
};

TEST_F(BgmPlayerReal, PlaySingleKeepsThePlayingTrackAndStopsTheOthers) {
  TW* a = BgmPlayer::Play("a.a.bytes", true, 0.7f, true, true, false);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(BgmPlayer::Play("b.a.bytes", true, 0.7f, true, true, false), nullptr);
  int32_t handle = a->Handle;
  EXPECT_EQ(BgmPlayer::Count(), 2);

  // The volume 0.2 must have no effect, because Play returns a running track unchanged.
  EXPECT_EQ(BgmPlayer::PlaySingle("a.a.bytes", true, 0.2f, true, false), a);
  EXPECT_EQ(BgmPlayer::Count(), 1);
  EXPECT_EQ(a->Handle, handle);
  EXPECT_EQ(TW::GetState(handle), TW::TNWV_STATE_PLAYING);
  // Neither restarted nor turned down.
  EXPECT_FLOAT_EQ(TW::GetVolume(handle), 0.7f);
  EXPECT_EQ(*BgmPlayer::SaveBgm().name, "a.a.bytes");
  EXPECT_THAT(errors, ::testing::IsEmpty());
}

TEST_F(BgmPlayerReal, PlaySingleWithMusicOffIsRememberedForPlaySaveBgm) {
  BgmPlayer::SetIsBgmSound(false);
  EXPECT_EQ(BgmPlayer::PlaySingle("c.a.bytes", true, 0.7f, true, false), nullptr);
  EXPECT_EQ(BgmPlayer::Count(), 0);
  EXPECT_EQ(BgmPlayer::PlaySaveBgm(0.7f), nullptr);

  BgmPlayer::SetIsBgmSound(true);
  TW* c = BgmPlayer::PlaySaveBgm(0.5f);
  ASSERT_NE(c, nullptr);
  // PlaySingle was told not to use the base folder, yet the saved track opens below it.
  EXPECT_EQ(*c->Uri, "file://" + folder.File("c.a.bytes"));
  EXPECT_EQ(TW::GetState(c->Handle), TW::TNWV_STATE_PLAYING);
  EXPECT_TRUE(TW::IsLoop(c->Handle));
}

TEST_F(BgmPlayerReal, StopAllBgmKeepsOnlyThePreview) {
  BgmPlayer::Play("a.a.bytes", true, 0.7f, true, true, false);
  // The preview is named by its full URI and skips the base folder, so that URI is also the name
  // StopAllBgm looks for.
  BgmPlayer::Play(folder.Uri("preview.a.bytes"), true, 1, true, false, true);
  BgmPlayer::Play("b.a.bytes", true, 0.7f, false, true, false);
  ASSERT_EQ(BgmPlayer::Count(), 3);
  BgmPlayer::StopAllBgm();
  EXPECT_THAT(Names(), ::testing::ElementsAre(folder.Uri("preview.a.bytes")));

  EXPECT_TRUE(BgmPlayer::Stop(folder.Uri("preview.a.bytes")));
  BgmPlayer::ClearPreviewPath();
  BgmPlayer::Play("a.a.bytes", true, 0.7f, true, true, false);
  BgmPlayer::StopAllBgm();
  EXPECT_EQ(BgmPlayer::Count(), 0);
}

TEST_F(BgmPlayerReal, TheSweepDropsStoppedOneTimeTracksAndKeepsLoopingOnes) {
  TW* once = BgmPlayer::Play("a.a.bytes", false, 0.7f, true, true, false);
  TW* looping = BgmPlayer::Play("b.a.bytes", true, 0.7f, true, true, false);
  ASSERT_NE(once, nullptr);
  ASSERT_NE(looping, nullptr);
  // Stops the plays in the library only; the list still holds both tracks until Update runs.
  TW::Stop(once->Handle);
  TW::Stop(looping->Handle);
  BgmPlayer::Update();
  EXPECT_THAT(Names(), ::testing::ElementsAre(folder.Uri("b.a.bytes")));

  // A track whose object the store closed directly goes too.
  looping->Close();
  BgmPlayer::Update();
  EXPECT_EQ(BgmPlayer::Count(), 0);
}

TEST_F(BgmPlayerReal, ADecodedTrackPlaysAndResumesFromTheStart) {
  TW* b = BgmPlayer::Play("b.a.bytes", true, 0.7f, false, true, false);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->PlayType, TW::PLAYTYPE::PCMFull);
  BgmPlayer::PauseAll();
  // PauseAll and ResumeAll both sweep first, so a count of 1 shows that a paused decoded track
  // survives the sweep.
  EXPECT_EQ(BgmPlayer::Count(), 1);
  BgmPlayer::ResumeAll(true);
  EXPECT_EQ(BgmPlayer::Count(), 1);
  // A preloaded decoded track waits in the list until it is played.
  EXPECT_TRUE(BgmPlayer::Preload("c.a.bytes", false, true));
  BgmPlayer::Update();
  EXPECT_EQ(BgmPlayer::Count(), 2);
  EXPECT_NE(BgmPlayer::Play("c.a.bytes", true, 0.7f, false, true, false), nullptr);
  EXPECT_THAT(errors, ::testing::IsEmpty());
}

// The player centres its decoded tracks: both channels come out equally loud.
// The null device plays what it is handed at once, so it reports no latency.
TEST_F(BgmPlayerReal, DecodedTrackSoundsEquallyOnBothChannels) {
  EXPECT_EQ(TW::GetOutputLatency(), 0.0f);
  auto& device = engine::NullAudioDevice();
  // With automatic pumping off, the device renders only at the explicit Pump calls; the first one
  // comes before the capture starts.
  device.SetAutoPump(false);
  device.Pump();
  device.StartCapture(4800);
  ASSERT_NE(BgmPlayer::Play("a.a.bytes", true, 0.7f, false, true, false), nullptr);
  engine::Clock::UseManual(true);
  engine::Clock::AdvanceSeconds(0.1);
  device.Pump();
  engine::Clock::UseManual(false);
  device.SetAutoPump(true);
  auto out = device.Captured();
  // The samples are interleaved in pairs, so 2 * 4000 values are 4000 left and right pairs.
  ASSERT_GE(out.size(), 2u * 4000);
  float peak = 0.0f;
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    ASSERT_FLOAT_EQ(out[i], out[i + 1]) << i / 2;
    peak = std::max(peak, std::fabs(out[i]));
  }
  // 0.7 * 8000 / 32768 is about 0.171: the volume 0.7 reaches the output without a further pan
  // loss.
  EXPECT_NEAR(peak, 0.7f * 8000.0f / 32768.0f, 1e-3);
}

TEST_F(BgmPlayerReal, SecondCreateFailsAndDestroyEmptiesTheList) {
  BgmPlayer::Play("a.a.bytes", true, 0.7f, true, true, false);
  try {
    BgmPlayer::Create("x");
    FAIL() << "no error";
  } catch (const BgmPlayerError& e) {
    EXPECT_STREQ(e.what(), "ERROR: BgmPlayer.Create()");
  }
  BgmPlayer::Destroy();
  EXPECT_EQ(BgmPlayer::Count(), 0);
  EXPECT_EQ(BgmPlayer::GetAt(0), nullptr);
  EXPECT_EQ(BgmPlayer::BgmFolder(), "");
  // Before Create no track can be added.
  EXPECT_EQ(BgmPlayer::Play("a.a.bytes", true, 0.7f, true, true, false), nullptr);
}

TEST(BgmPlayerFolders, FoldersGetForwardSlashesAndOneTrailingSlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\media\\bgm", "C:/media/bgm/"}, {"jar:assets/bgm/", "jar:assets/bgm/"}, {"", ""}};
  for (const auto& [in, out] : cases) {
    // Needed on each round, since Create throws while a list exists.
    BgmPlayer::Destroy();
    BgmPlayer::Create(in);
    EXPECT_EQ(BgmPlayer::BgmFolder(), out);
    EXPECT_EQ(BgmPlayer::GetPath("x.a.bytes", true), std::string(out) + "x.a.bytes");
    SoundFx::Create(in);
    EXPECT_EQ(SoundFx::BaseFolder(), out);
  }
  BgmPlayer::Destroy();
}

TEST(BgmPlayerResume, NotResumeFlagSkipsEvenTheRestore) {
  // Static, so that the lambda can count without a capture.
  static int restores = 0;
  TW::Plug().tnwv_restore.Override([] {
    ++restores;
    return 0;
  });
  BgmPlayer::SetIsNotResumePlayBgm(true);
  BgmPlayer::ResumeAll(true);
  EXPECT_EQ(restores, 0);
  BgmPlayer::SetIsNotResumePlayBgm(false);
  // No list is needed here: ResumeAll calls Restore before it looks for one.
  BgmPlayer::ResumeAll(true);
  EXPECT_EQ(restores, 1);
  // Puts the real entry back, so that the override does not leak into later tests.
  TW::Plug().RestoreAll();
}

TEST_F(BgmPlayerReal, EffectsFollowTheSwitches) {
  SoundFx::Create(folder.Uri(""));
  // One row gives the switches and the one-shots expected from the four calls. With both switches
  // off only the call with an offset plays, giving 1; Bluetooth alone adds playBluetoothSync,
  // giving 2; effects alone let the three Play calls through, giving 3.
  struct Case {
    bool effects;
    bool bluetooth;
    int32_t added;
  };
  // Play(name), Play(name, vol), Play(name, vol, offset), playBluetoothSync(name, vol)
  const Case cases[] = {{true, false, 3}, {false, false, 1}, {false, true, 2}};
  for (const Case& c : cases) {
    // Empties the one-shot list, so that each row counts from 0.
    TW::StopOneshotPlayings();
    BgmPlayer::SetIsEffectSound(c.effects);
    BgmPlayer::SetIsBluetoothSync(c.bluetooth);
    SoundFx::Play("fx.a.bytes");
    SoundFx::Play("fx.a.bytes", 0.5f);
    SoundFx::Play("fx.a.bytes", 0.5f, 1.0f);
    SoundFx::playBluetoothSync("fx.a.bytes", 0.5f);
    EXPECT_EQ(TW::OneshotCount(), c.added);
  }
  // A missing effect plays nothing and tells nobody but the log.
  TW::StopOneshotPlayings();
  SoundFx::Play("none.a.bytes", 1, 0);
  EXPECT_EQ(TW::OneshotCount(), 0);
  SoundFx::Destroy();
  EXPECT_EQ(SoundFx::BaseFolder(), "");
}

}  // namespace
}  // namespace gn
