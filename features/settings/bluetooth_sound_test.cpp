// The earphone test's tick as the player hears it: through the audio
// library into the null sound device, on the manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/engine.h"
#include "engine/native/native_glue.h"
#include "engine/audio/audio_output.h"
#include "features/settings/bluetooth_assist.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "native/audio/tune_weave_cs.h"
#include "native/native_test_support.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

constexpr int kRate = 48000;
constexpr int kFps = 60;

class BluetoothSoundTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterSettingsTemplates();
    ASSERT_TRUE(test::WriteTone(folder_.File(BluetoothSyncView::kTickSound), 0.05));
    test::StartRealAudio();
    engine::NullAudioDevice().SetAutoPump(false);
    BgmPlayer::SetIsEffectSound(true);
    SoundFx::Create("file://" + folder_.Path().string());
    ViewControl::LocaleText = [](int32_t code) { return std::to_string(code); };
    GameControl::SetBluetoothEarphonesDelayTime(0);
  }
  void TearDown() override {
    BluetoothAssist::Close();
    ViewControl::LocaleText = nullptr;
    SoundFx::Destroy();
    engine::NullAudioDevice().SetAutoPump(true);
    TuneWeaveCS::CleanUp();
    PersistentUiTest::TearDown();
  }
  // Frames of the game, the device consuming what each advanced the clock by.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      engine::NullAudioDevice().Pump();
    }
  }
  // The seconds, from the capture's start, at which a sound begins after
  // at least a quarter second of silence.
  static std::vector<double> Onsets(const std::vector<float>& samples) {
    std::vector<double> onsets;
    int64_t lastLoud = -kRate;
    for (size_t i = 0; i < samples.size(); i += 2) {
      if (std::fabs(samples[i]) < 0.01f) continue;
      const auto frame = static_cast<int64_t>(i / 2);
      if (frame - lastLoud > kRate / 4) onsets.push_back(static_cast<double>(frame) / kRate);
      lastLoud = frame;
    }
    return onsets;
  }

  test::TempFolder folder_{"bluetooth_tick"};
};

TEST_F(BluetoothSoundTest, EachNotePassingTheMarkerTicksAboutASecondApartAndNoneOnceClosed) {
  engine::NullAudioDevice().StartCapture(static_cast<int64_t>(kRate) * 9);
  BluetoothAssist::Open({});
  Play(kFps * 6);
  const size_t whileOpen = Onsets(engine::NullAudioDevice().Captured()).size();
  for (Popup* p : Popup::Opened())
    if (dynamic_cast<BluetoothPopup*>(p)) p->OnX();
  Play(kFps * 3);
  const std::vector<double> onsets = Onsets(engine::NullAudioDevice().Captured());
  ASSERT_GE(onsets.size(), 3u);
  EXPECT_EQ(onsets.size(), whileOpen) << "a tick after the popup closed";
  for (size_t i = 1; i < onsets.size(); ++i) EXPECT_NEAR(onsets[i] - onsets[i - 1], 0.995, 0.04) << i;
  EXPECT_LT(onsets.back(), 6.1);
}

}  // namespace
}  // namespace gn
