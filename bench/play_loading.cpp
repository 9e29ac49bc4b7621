// The play loading's own work for the 3-minute sample song as the content
// tool makes it (44.1 kHz stereo Ogg Vorbis, the dense 13-key chart): the
// song decoded in full (the loading does it on a worker), then the chart
// steps as the loading runs them, one batch per frame: the chart and its
// sequencer, the containers, one note per event in batches of 20, the
// special notes, the long-note chains in batches of 10, the score data and
// fever table over two frames. Reported: the decode time, each chart step's
// share, the chart steps' total, the longest batch (a frame's main-thread
// work; limit 16.7 ms) and the frames the chart steps span.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/tool/media_writer.h"
#include "engine/core/test_support.h"
#include "engine/device/folders.h"
#include "engine/engine.h"
#include "engine/native/native_glue.h"
#include "native/audio/tune_weave_cs.h"
#include "native/chart_sequencer/qsv.h"
#include "play/loading/ingame_chart_loading.h"

namespace {

using namespace gn;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void BM_PlayLoading(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("gn_bench_loading_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  engine::ManualEngine manual(60);
  engine::Folders::SetFolders(folder.string());
  engine::NativeGlueOptions options;
  options.nullAudioFirst = true;
  engine::BindNativeLibraries(options);
  TuneWeaveCS::StartUp(nullptr, nullptr, nullptr);
  QSV::qsv::qsv_open(2, 2, 2);

  const int32_t code = content::kDenseSongCode;
  const double bpm = content::SongBpm(code);
  const int32_t beats = content::SongBeats(code);
  const auto chart = content::MakePlayChart(bpm, beats, *content::FindKeyMode(13), 6, "112.a.bytes", true);
  const std::string chartPath = (folder / "112_13.qsv").string(), songPath = (folder / "112.a.bytes").string();
  std::ofstream(chartPath, std::ios::binary).write(reinterpret_cast<const char*>(chart.data()),
                                                   static_cast<std::streamsize>(chart.size()));
  std::string error;
  if (!content::WriteBeatOgg(songPath, bpm, beats * 60.0 / bpm, 330.0 + 10.0 * (code % 12), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }

  double decode = 0, open = 0, capacity = 0, notes = 0, special = 0, longs = 0, data = 0, longest = 0;
  int64_t frames = 0;
  auto batch = [&](double ms) {
    longest = std::max(longest, ms);
    ++frames;
    return ms;
  };
  for (auto _ : state) {
    auto t0 = Clock::now();
    TuneWeaveCS song;
    const bool decoded = song.Open("file://" + songPath, false);
    decode += Ms(t0, Clock::now());
    if (!decoded) {
      state.SkipWithError("the song did not decode");
      break;
    }

    IngameLoadingDatas datas;
    IngameChartLoading steps(datas);
    const float noteSync = IngameView::NoteSyncSec(), cali = IngameView::CalibrationSec();
    t0 = Clock::now();
    steps.ResetChart();
    steps.OpenChart(chartPath);
    steps.OpenSequencer();
    auto t1 = Clock::now();
    open += Ms(t0, t1);
    steps.NoteCapacity();
    auto t2 = Clock::now();
    capacity += Ms(t1, t2);
    // Steps 7, 8, 9 and the first batch of step 10 share one frame.
    double first = Ms(t0, t2);
    for (bool more = true; more;) {
      const auto b = Clock::now();
      more = steps.PlayNotes(noteSync, cali, code).has_value();
      const double ms = Ms(b, Clock::now());
      notes += batch(first + ms) - first;
      first = 0;
    }
    auto t3 = Clock::now();
    steps.SpecialNotes(GameControl::PLAYMODE_TYPE::Game, 6, true, 4);
    special += Ms(t3, Clock::now());
    for (bool more = true; more;) {
      const auto b = Clock::now();
      more = steps.LongNotes().has_value();
      longs += batch(Ms(b, Clock::now()));
    }
    for (bool more = true; more;) {
      const auto b = Clock::now();
      more = steps.IngameData(5, 3, 2, 2).has_value();
      data += batch(Ms(b, Clock::now()));
    }
    if (!IngameLoadingDatas::IsSucceed(&datas)) {
      state.SkipWithError("the chart did not load");
      break;
    }
    state.counters["play_notes"] = datas.LoadedPlayNoteCount;
    datas.Clear();
    song.Close();
  }
  const double n = static_cast<double>(state.iterations());
  const double chartTotal = open + capacity + notes + special + longs + data;
  state.counters["decode_ms"] = decode / n;
  state.counters["step7_8_open_ms"] = open / n;
  state.counters["step9_capacity_ms"] = capacity / n;
  state.counters["step10_notes_ms"] = notes / n;
  state.counters["step10_2_special_ms"] = special / n;
  state.counters["step11_long_ms"] = longs / n;
  state.counters["step12_data_ms"] = data / n;
  state.counters["chart_steps_ms"] = chartTotal / n;
  state.counters["work_ms"] = (decode + chartTotal) / n;
  state.counters["longest_frame_ms"] = longest;
  state.counters["frames"] = static_cast<double>(frames) / n;

  QSV::qsv::qsv_close();
  TuneWeaveCS::CleanUp();
  engine::Folders::UseDefaultFolders();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_PlayLoading)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
