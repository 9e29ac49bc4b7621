// The store's music on the audio engine's null device, one frame task pass
// per frame: the swap on load and close, the turns of queued tracks, an
// outdated fade after a quick reopening, music off, a track that dies in the
// middle of a fade, and the return from the background.

#include "features/store/screen/store_music.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/test_support.h"
#include "engine/engine.h"
#include "features/store/store_popup.h"
#include "foundation/coroutine_task_manager.h"
#include "native/audio/bgm_player.h"
#include "native/native_test_support.h"

namespace gn {
namespace {

using TW = TuneWeaveCS;

// The fades run as tasks of host_, so it must exist before a test opens the store. TearDown drops
// the queues before the host, the player and the audio go.
class StoreMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"lobby.a.bytes", "voice.a.bytes", "extra.a.bytes", "bgm_shop.a.bytes"})
      ASSERT_TRUE(test::WriteTone(folder_.File(name), 3.0));
    test::StartRealAudio();
    BgmPlayer::Destroy();
    BgmPlayer::SetIsBgmSound(true);
    BgmPlayer::Create("file://" + folder_.Path().string());
    host_ = engine::GameObject::Create("Startup")->AddComponent<CoroutineTaskManager>();
    StoreMusic::Reset();
  }
  void TearDown() override {
    StoreMusic::Reset();
    if (host_) engine::Object::Destroy(host_->gameObject());
    BgmPlayer::Destroy();
    TW::CleanUp();
  }
  static TW* Track(const std::string& name) {
    const int32_t i = BgmPlayer::FindIndex(name);
    return i < 0 ? nullptr : BgmPlayer::GetAt(i);
  }
  // Returns -1 for a track the player no longer lists, which no volume clamped to 0..1 can equal.
  static float Volume(const std::string& name) {
    TW* t = Track(name);
    return t ? TW::GetVolume(t->Handle) : -1.0f;
  }
  static TW* Lobby(float volume) { return BgmPlayer::Play("lobby.a.bytes", true, volume, true, true, false); }
  void Frames(int n) { engine_.RunFrames(n); }

  test::TempFolder folder_{"storemusic"};
  engine::ManualEngine engine_{60};
  CoroutineTaskManager* host_ = nullptr;
  engine::test::LogCollector log_;
};

TEST_F(StoreMusicTest, OpeningSilencesTheLobbyAndClosingBringsItBackToItsVolume) {
  TW* lobby = Lobby(0.7f);
  ASSERT_TRUE(lobby);
  StoreMusic::OnStoreLoaded();
  ASSERT_TRUE(Track(StorePopup::BGM_SHOP));
  EXPECT_NEAR(Volume(StorePopup::BGM_SHOP), 1.0f / 30, 1e-5) << "the first step runs at once";
  ASSERT_EQ(StoreMusic::PrevBgms().size(), 1u);
  EXPECT_FLOAT_EQ(StoreMusic::PrevBgms()[0].target, 0.7f);
  // One step ran inside OnStoreLoaded, so 28 frames make 29 steps and a volume of 29/30. The lobby
  // needs about 21 steps from 0.7 to 0.
  Frames(28);
  EXPECT_LT(Volume(StorePopup::BGM_SHOP), 1.0f) << "29 steps";
  Frames(1);
  EXPECT_FLOAT_EQ(Volume(StorePopup::BGM_SHOP), 1.0f) << "30 steps";
  EXPECT_FLOAT_EQ(Volume("lobby.a.bytes"), 0.0f);
  EXPECT_EQ(TW::GetState(lobby->Handle), TW::TNWV_STATE_PLAYING) << "silent, not stopped";

  StoreMusic::OnStoreClosed();
  // Enough for both fades: about 21 steps up to 0.7 and 30 steps down from 1.
  Frames(40);
  EXPECT_FLOAT_EQ(Volume("lobby.a.bytes"), 0.7f) << "back to the lobby's volume, not 1";
  EXPECT_LT(TW::GetSecTime(lobby->Handle), 2.0f) << "restarted from the beginning";
  TW* shop = Track(StorePopup::BGM_SHOP);
  EXPECT_TRUE(!shop || shop->Handle < 0) << "the store track was closed";
  EXPECT_EQ(log_.Count(engine::LogType::Warning), 0);
}

TEST_F(StoreMusicTest, QueuedTracksTakeTurnsOneStepPerFrame) {
  Lobby(1.0f);
  BgmPlayer::Play("voice.a.bytes", true, 1.0f, true, true, false);
  StoreMusic::OnStoreLoaded();
  Frames(3);  // four steps of the fade-out: two for each track
  EXPECT_NEAR(Volume("lobby.a.bytes"), 1.0f - 2.0f / 30, 1e-4);
  EXPECT_NEAR(Volume("voice.a.bytes"), 1.0f - 2.0f / 30, 1e-4);
  // Two tracks share the steps, so silence takes about 60 of them, twice the time of a single
  // track.
  Frames(60);
  EXPECT_FLOAT_EQ(Volume("lobby.a.bytes"), 0.0f);
  EXPECT_FLOAT_EQ(Volume("voice.a.bytes"), 0.0f);
}

TEST_F(StoreMusicTest, AQuickCloseOutdatesTheOpeningFadesWhichEndWithTheirWarning) {
  Lobby(0.7f);
  StoreMusic::OnStoreLoaded();
  Frames(9);  // ten steps each way
  const float shopReached = Volume(StorePopup::BGM_SHOP);
  EXPECT_NEAR(shopReached, 10.0f / 30, 1e-4);
  // The lobby stands near 0.367 here, yet its return is aimed at the 0.7 remembered on opening.
  StoreMusic::OnStoreClosed();
  Frames(1);
  EXPECT_EQ(log_.Count(engine::LogType::Warning), 2);
  bool in = false, out = false;
  for (const auto& r : log_.records) {
    in = in || r.text.find("FadeInAudio is called again") != std::string::npos;
    out = out || r.text.find("FadeOutAudio is called again") != std::string::npos;
  }
  EXPECT_TRUE(in && out);
  // Two steps down from 10/30, one at once and one after the frame, leave about 8/30.
  EXPECT_LT(Volume(StorePopup::BGM_SHOP), shopReached) << "the newer fade goes on from the volume reached";
  Frames(40);
  EXPECT_FLOAT_EQ(Volume("lobby.a.bytes"), 0.7f);

  // Reopened while the lobby is still coming back: it still returns to 0.7.
  StoreMusic::OnStoreLoaded();
  Frames(40);
  // Four steps bring the lobby to about 0.133 before the next opening, which must take the 0.7
  // from the running fade's queue instead of that volume.
  StoreMusic::OnStoreClosed();
  Frames(3);
  StoreMusic::OnStoreLoaded();
  ASSERT_FALSE(StoreMusic::PrevBgms().empty());
  EXPECT_FLOAT_EQ(StoreMusic::PrevBgms()[0].target, 0.7f);
}

TEST_F(StoreMusicTest, WithMusicOffNoStoreTrackPlays) {
  Lobby(0.7f);
  BgmPlayer::SetIsBgmSound(false);
  // Play is skipped with music off, so the player's list gains no store track, here and in
  // ResetAudio.
  StoreMusic::OnStoreLoaded();
  Frames(40);
  EXPECT_EQ(BgmPlayer::FindIndex(StorePopup::BGM_SHOP), -1);
  StoreMusic::ResetAudio();
  EXPECT_EQ(BgmPlayer::FindIndex(StorePopup::BGM_SHOP), -1);
}

TEST_F(StoreMusicTest, ATrackThatDiesIsDroppedAndTheOthersStillFade) {
  Lobby(1.0f);
  TW* voice = BgmPlayer::Play("voice.a.bytes", true, 1.0f, true, true, false);
  BgmPlayer::Play("extra.a.bytes", true, 1.0f, true, true, false);
  StoreMusic::OnStoreLoaded();
  Frames(2);
  // The voice's queue entry outlives the track itself: FadeStep finds it missing from the player's
  // list and erases it.
  TW::Stop(voice->Handle);
  BgmPlayer::Update();  // the sweep drops the stopped track
  Frames(80);
  EXPECT_FLOAT_EQ(Volume("lobby.a.bytes"), 0.0f);
  EXPECT_FLOAT_EQ(Volume("extra.a.bytes"), 0.0f);
  // The remembered list still holds the voice, which the fade-in drops in the same way. The two
  // others need about 60 steps.
  StoreMusic::OnStoreClosed();
  Frames(80);
  EXPECT_FLOAT_EQ(Volume("lobby.a.bytes"), 1.0f);
  EXPECT_FLOAT_EQ(Volume("extra.a.bytes"), 1.0f);
}

TEST_F(StoreMusicTest, TheReturnFromTheBackgroundForgetsTheTracksAndPlaysTheStoreTrack) {
  Lobby(0.7f);
  StoreMusic::OnStoreLoaded();
  // Stopping the store track first lets the volume read below come from ResetAudio's Play at 0.7
  // and not from the opening fade's first step of 1/30.
  ASSERT_TRUE(BgmPlayer::Stop(StorePopup::BGM_SHOP));
  StoreMusic::ResetAudio();
  EXPECT_TRUE(StoreMusic::PrevBgms().empty());
  EXPECT_FLOAT_EQ(Volume(StorePopup::BGM_SHOP), 0.7f);
}

}  // namespace
}  // namespace gn
