// A headless play: a generated song plays fully decoded to the null audio
// device while a generated chart's sequencer runs, both on the manual clock;
// the song's position stays with the sequencer's seconds for three minutes.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/time/clock.h"
#include "native/chart_sequencer/qsv_sequencer.h"
#include "native/native_test_support.h"
#include "qsv/writer/chart_writer.h"

namespace gn {
namespace {

using TW = TuneWeaveCS;

TEST(PlayClockSync, TheSongFollowsTheSequencerWithinOneSampleForThreeMinutes) {
  constexpr double kSongSeconds = 185.0;
  constexpr int32_t kTicksPerSecond = 96;  // 120 beats a minute, 48 ticks a beat
  constexpr double kSamplePeriod = 1.0 / 48000.0;

  test::TempFolder folder("sync");
  ASSERT_TRUE(test::WriteTone(folder.File("song.a.bytes"), kSongSeconds));
  ::qsv::ChartSource chart;
  chart.tickLength = static_cast<int32_t>(kSongSeconds) * kTicksPerSecond;
  chart.channelProperties = {0};
  for (int32_t tick = 0; tick < chart.tickLength; tick += 48) chart.events.push_back({tick, 0, 0, -1, 0});
  ASSERT_TRUE(::qsv::WriteChartFile(chart, folder.File("song.qsv")));

  engine::Clock::UseManual(true);
  test::StartRealAudio();
  engine::NullAudioDevice().SetAutoPump(false);
  ASSERT_EQ(TW::DeviceIdx(), 0);  // the null device, listed first headless
  QSV::qsv::qsv_open(2, 2, 2);

  TW song;
  ASSERT_TRUE(song.Open(folder.Uri("song.a.bytes"), false));
  auto context = std::make_shared<QSV::QsvContext>();
  context->OpenFromUri(folder.Uri("song.qsv"));
  QSV::QsvSequencer sequencer;
  sequencer.Open(context, 0, 256);

  const int32_t play = song.Play(1.0f, 0.5f, 0.0f, false);
  ASSERT_GE(play, 0);
  ASSERT_TRUE(sequencer.Play());

  double worst = 0;
  const int64_t frameMicros = 16667;
  for (int64_t elapsed = 0; elapsed < 180'000'000; elapsed += frameMicros) {
    engine::Clock::Advance(frameMicros);
    engine::NullAudioDevice().Pump();
    TW::Update(static_cast<float>(frameMicros) / 1e6f);
    ASSERT_GE(sequencer.Update(), 1);
    const double sequencerSec = sequencer.TickReal() / kTicksPerSecond;
    const float songSec = TW::GetSecTime(play);
    // The song's position is a float: allow its rounding on top of one sample.
    const double rounding = std::nextafter(songSec, 1e9f) - songSec;
    const double gap = std::abs(static_cast<double>(songSec) - sequencerSec);
    worst = std::max(worst, gap - rounding);
    ASSERT_LE(gap, kSamplePeriod + rounding) << "at " << sequencerSec << " s";
  }
  EXPECT_GE(sequencer.Sec(), 179.9f);
  EXPECT_LE(worst, kSamplePeriod);

  sequencer.Close();
  context->Close();
  QSV::qsv::qsv_close();
  TW::CleanUp();
  engine::Clock::UseManual(false);
}

}  // namespace
}  // namespace gn
