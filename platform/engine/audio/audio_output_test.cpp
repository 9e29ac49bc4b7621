/*
 * Checks the null device frame by frame on a manual clock, which moves only when a test advances
 * it, and opens the SDL device once for its buffer size.
 */
#include "engine/audio/audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/time/clock.h"

namespace {

TEST(NullAudioOutputTest, ConsumesExactlyWhatTheClockAdvanced) {
  engine::Clock::UseManual(true);
  engine::NullAudioOutput device;
  // Switched off before Open, so the device's own thread never pumps between an advance and the
  // check that follows.
  device.SetAutoPump(false);
  int64_t rendered = 0;
  float next = 0.0f;
  ASSERT_TRUE(device.Open({48000, 2, 512}, [&](float* out, int32_t frames) {
    EXPECT_LE(frames, 512);
    // Both channels carry the frame's index, so captured samples show which frames they came from.
    for (int32_t i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = next++;
    rendered += frames;
  }));
  // Steps that are not whole frames add up without drift.
  struct Step {
    int64_t micros;
    int64_t total;
  } steps[] = {{0, 0}, {10, 0}, {11, 1}, {1'000'000, 48001}, {16'667, 48801}, {16'666, 49600}, {16'667, 50401}};
  // Totals follow the summed time: 10 µs is 0.48 frames, giving 0, and 21 µs is 1.008, giving 1.
  // Rounding each step separately would lose these fractions.
  for (const auto& s : steps) {
    engine::Clock::Advance(s.micros);
    device.Pump();
    EXPECT_EQ(device.FramesConsumed(), s.total) << s.micros;
  }
  EXPECT_EQ(rendered, 50401);

  device.StartCapture(3);
  EXPECT_EQ(device.CaptureStart(), 50401);
  engine::Clock::Advance(1'000);  // 48 frames, of which 3 are kept
  device.Pump();
  EXPECT_EQ(device.Captured(), (std::vector<float>{50401, 50401, 50402, 50402, 50403, 50403}));
  device.Close();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(device.Pump(), 0);
}

// The test-only imperfect device: its own rate and a stall move only the
// frames due after the change.
TEST(NullAudioOutputTest, ARateFactorAndAStallChangeOnlyWhatComesAfterThem) {
  engine::Clock::UseManual(true);
  engine::NullAudioOutput device;
  device.SetAutoPump(false);
  ASSERT_TRUE(device.Open({48000, 2, 512}, [](float* out, int32_t frames) {
    for (int32_t i = 0; i < 2 * frames; ++i) out[i] = 0.0f;
  }));
  engine::Clock::Advance(1'000'000);
  device.Pump();
  EXPECT_EQ(device.FramesConsumed(), 48000);
  device.SetRateFactor(1.002);
  engine::Clock::Advance(1'000'000);
  device.Pump();
  // One second at the factor 1.002 is 48000 × 1.002 = 48096 frames.
  EXPECT_EQ(device.FramesConsumed(), 48000 + 48096);
  device.Stall(40'000);
  engine::Clock::Advance(30'000);
  device.Pump();
  EXPECT_EQ(device.FramesConsumed(), 96096);  // nothing while stalled
  engine::Clock::Advance(20'000);              // 10 ms past the stall
  device.Pump();
  // The faster rate still applies: 10 ms gives 480.96 frames, cut to 480.
  EXPECT_EQ(device.FramesConsumed(), 96096 + 480);
  device.SetRateFactor(1.0);
  engine::Clock::Advance(1'000'000);
  device.Pump();
  EXPECT_EQ(device.FramesConsumed(), 96576 + 48000);
  device.Close();
}

TEST(SdlAudioOutputTest, OpensWithASmallBuffer) {
  // The final 0 keeps a driver already chosen in the environment; otherwise the dummy one lets the
  // test run without sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::SdlAudioOutput device;
  ASSERT_TRUE(device.Open({48000, 2, 512}, [](float* out, int32_t frames) {
    for (int32_t i = 0; i < 2 * frames; ++i) out[i] = 0.0f;
  }));
  EXPECT_LE(device.Format().bufferFrames, 512);
  EXPECT_GT(device.Format().bufferFrames, 0);
  EXPECT_LE(device.BufferLatency(), 512.0 / 48000.0);
  device.Close();
  EXPECT_FALSE(device.IsOpen());
}

}  // namespace
