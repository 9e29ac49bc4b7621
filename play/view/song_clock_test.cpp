// The play's chart clock (a chart's sequencer on the song clock) against the
// song's heard position, on devices that pull buffers at their own pace: at
// several buffer sizes, and with a device clock 100 ppm off the system's,
// for three minutes of play simulated on the manual clock.

#include "play/view/song_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/native/native_library.h"
#include "engine/time/clock.h"
#include "native/chart_sequencer/qsv_sequencer.h"
#include "native/native_test_support.h"
#include "qsv/writer/chart_writer.h"
#include "tuneweave/tuneweave.h"

namespace gn {
namespace {

using TW = TuneWeaveCS;
constexpr int32_t kRate = 48000;
constexpr int32_t kTicksPerSecond = 96;  // 120 beats a minute, 48 ticks a beat

// A device that pulls a period of frames whenever its own clock has played
// the last one; its clock runs `ppm` parts per million slow (negative: fast).
struct PullingDevice {
  int32_t period = 512;
  double ppm = 0;
  tnwv_gn_render_fn render = nullptr;
  void* renderCtx = nullptr;
  int64_t pulls = 0;
  int64_t firstMicros = 0;
  std::vector<float> out;

  tnwv_gn_device Device() { return {"Pulling", this, &Open, &Close}; }
  static int32_t Open(void* ctx, int32_t rate, int32_t channels, int32_t, tnwv_gn_render_fn render, void* renderCtx,
                      tnwv_gn_output_info* obtained) {
    auto* self = static_cast<PullingDevice*>(ctx);
    self->render = render;
    self->renderCtx = renderCtx;
    self->out.assign(static_cast<size_t>(2 * self->period), 0.0f);
    self->firstMicros = engine::Clock::NowMicros() + 3'000;  // it starts pulling 3 ms later
    self->pulls = 0;
    *obtained = {rate, channels, self->period, self->period / static_cast<float>(rate), 0.0f, 0.0f, 0};
    return 0;
  }
  static void Close(void* ctx) { static_cast<PullingDevice*>(ctx)->render = nullptr; }
  int64_t PullMicros(int64_t k) const {
    return firstMicros + std::llround(static_cast<double>(k) * period * 1e6 / kRate * (1.0 + ppm * 1e-6));
  }
  // Moves the manual clock on by `micros`, pulling every period due on the way.
  void Run(int64_t micros) {
    const int64_t to = engine::Clock::NowMicros() + micros;
    while (render != nullptr && PullMicros(pulls) <= to) {
      engine::Clock::Advance(PullMicros(pulls) - engine::Clock::NowMicros());
      render(renderCtx, out.data(), period);
      ++pulls;
    }
    engine::Clock::Advance(to - engine::Clock::NowMicros());
  }
};

class SongClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Clock::UseManual(true);
    // The libraries as the game binds them; then the audio engine's output
    // is the test's device.
    engine::NativeGlueOptions options;
    options.nullAudioFirst = true;
    engine::BindNativeLibraries(options);
    QSV::qsv::qsv_open(2, 2, 2);
  }
  void TearDown() override {
    QSV::qsv::qsv_close();
    TW::CleanUp();
    engine::Clock::UseManual(false);
  }
  void StartAudio(PullingDevice& device) {
    engine::NativeLibrary library{"tuneweave"};
    engine::NativeEntry<int32_t(const tnwv_gn_device*, int32_t, int64_t (*)(void), const char*)> bind{
        library, "tnwv_gn_bind_output"};
    TW::CleanUp();
    tnwv_gn_device d = device.Device();
    ASSERT_EQ(bind(&d, 1, &ClockMicros, folder_.Path().c_str()), TNWV_OK);
    TW::StartUp(nullptr, nullptr, nullptr);
    ASSERT_TRUE(TW::IsActivate());
  }
  static int64_t ClockMicros() { return engine::Clock::NowMicros(); }

  // A chart of `seconds` and a song as long, written once.
  void WriteSong(double seconds) {
    if (written_) return;
    ASSERT_TRUE(test::WriteTone(folder_.File("song.a.bytes"), seconds + 2));
    ::qsv::ChartSource chart;
    chart.tickLength = static_cast<int32_t>(seconds) * kTicksPerSecond;
    chart.channelProperties = {0};
    for (int32_t tick = 0; tick < chart.tickLength; tick += 48) chart.events.push_back({tick, 0, 0, -1, 0});
    ASSERT_TRUE(::qsv::WriteChartFile(chart, folder_.File("song.qsv")));
    written_ = true;
  }

  // Plays `seconds` of chart at 60 frames a second as the play view does:
  // the sequencer on the song clock, the song started in the first frame at
  // the chart's second. Answers the largest gap between the chart's second
  // and the song's heard position after each frame, and the gap at the end.
  struct Gaps {
    double worst = 1;
    double last = 1;
    double firstStep = 0;  // the chart's step at its first reading after the song started
    double firstSongStep = 0;
  };
  Gaps Play(PullingDevice& device, double seconds) {
    Gaps gaps;
    WriteSong(seconds);
    StartAudio(device);
    if (HasFatalFailure()) return gaps;
    TW song;
    EXPECT_TRUE(song.Open(folder_.Uri("song.a.bytes"), false));
    auto context = std::make_shared<QSV::QsvContext>();
    context->OpenFromUri(folder_.Uri("song.qsv"));
    QSV::QsvSequencer sequencer;
    sequencer.Open(context, 0, 256);
    SongClock clock;
    int32_t handle = -1;
    sequencer.SetClock([&] { return clock.NowMicros(handle); });
    EXPECT_TRUE(sequencer.Play());

    gaps.worst = 0;
    const int64_t frame = 16'667;
    for (int64_t elapsed = 0; elapsed < static_cast<int64_t>(seconds * 1e6) - frame; elapsed += frame) {
      device.Run(frame);
      const float before = sequencer.Sec();
      if (sequencer.Update() < 1) break;
      const float sec = sequencer.Sec();
      if (handle < 0) {
        // The first frame: the song starts at the chart's second, as the
        // song-start object of a chart at second 0 starts it.
        handle = song.Play(1.0f, 0.5f, sec, false);
        EXPECT_GE(handle, 0);
        clock.SongStarted(sec);
        continue;
      }
      const double heard = TW::GetSecTime(handle);
      if (gaps.firstStep == 0) {
        gaps.firstStep = static_cast<double>(sec) - before;
        gaps.firstSongStep = heard - before;
      }
      const double gap = std::abs(static_cast<double>(sec) - heard);
      gaps.worst = std::max(gaps.worst, gap);
      gaps.last = gap;
    }
    sequencer.Close();
    context->Close();
    song.Close();
    return gaps;
  }

  test::TempFolder folder_{"song_clock"};
  bool written_ = false;
};

// Right after the song starts the device has played a part of a frame: the
// chart's first reading takes that step, not the engine's whole frame.
TEST_F(SongClockTest, TheFirstReadingAfterTheSongStartsTakesTheSongsStep) {
  for (int32_t period : {256, 512, 1024}) {
    SCOPED_TRACE("period " + std::to_string(period));
    PullingDevice device;
    device.period = period;
    const Gaps gaps = Play(device, 2);
    EXPECT_NEAR(gaps.firstStep, gaps.firstSongStep, 1e-4);
    EXPECT_LT(gaps.firstStep, 0.016);  // less than the frame
    EXPECT_LE(gaps.worst, 0.001);
  }
}

// Three minutes on a device whose clock runs 100 ppm off the system clock,
// either way and at several buffer sizes: the chart stays within 1 ms of
// what is heard (the system clock alone would be 18 ms off by then).
TEST_F(SongClockTest, AfterThreeMinutesOnADeviceOfItsOwnClockTheChartIsWithinOneMillisecondOfTheHeardSong) {
  for (int32_t period : {256, 512, 1024}) {
    for (double ppm : {100.0, -100.0}) {
      SCOPED_TRACE("period " + std::to_string(period) + ", " + std::to_string(ppm) + " ppm");
      PullingDevice device;
      device.period = period;
      device.ppm = ppm;
      const Gaps gaps = Play(device, 181);
      EXPECT_LE(gaps.worst, 0.001);
      EXPECT_LE(gaps.last, 0.001);
    }
  }
}

}  // namespace
}  // namespace gn
