// The play's per-frame game work on the dense sample chart (13 keys, at least
// 2,000 notes, 180 s) at 120 frames a second on the manual clock with the null
// audio device, scripted fingers hitting every note: the sequencer step,
// input, judgement, the note walk with placement, score, combo, life, fever,
// card rotation and the drift check, with drawing off. Reported: the mean and
// 99th-percentile frame (limit 83 µs each), the worst frame, the notes judged
// and the allocations per steady frame (expected 0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "content/tool/media_writer.h"
#include "engine/core/allocation_counter_impl.h"
#include "engine/core/test_support.h"
#include "engine/device/folders.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/native/native_glue.h"
#include "engine/time/clock.h"
#include "native/audio/bgm_player.h"
#include "native/audio/tune_weave_cs.h"
#include "native/native_test_support.h"
#include "native/chart_sequencer/qsv.h"
#include "play/loading/ingame_note_rules.h"
#include "play/view/play_view_test_support.h"

namespace {

using namespace gn;

constexpr int64_t kFrameMicros = 8333;  // 120 frames a second
constexpr float kFrameSec = 1.0f / 120;

void BM_PlayFrame(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("gn_bench_play_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  engine::ManualEngine manual(120);
  engine::Folders::SetFolders(folder.string());
  engine::NativeGlueOptions options;
  options.nullAudioFirst = true;
  engine::BindNativeLibraries(options);
  TuneWeaveCS::StartUp(nullptr, nullptr, nullptr);
  engine::NullAudioDevice().SetAutoPump(false);
  QSV::qsv::qsv_open(2, 2, 2);
  BgmPlayer::SetIsEffectSound(true);  // the game sets it from the settings at start-up

  // The dense chart and a silent song as long as it.
  const int32_t code = content::kDenseSongCode;
  const double bpm = content::SongBpm(code);
  const int32_t beats = content::SongBeats(code);
  const auto chart = content::MakePlayChart(bpm, beats, *content::FindKeyMode(13), 6, "112.a.bytes", true);
  const std::string chartPath = (folder / "test.qsv").string(), songPath = (folder / "test.a.bytes").string();
  std::ofstream(chartPath, std::ios::binary).write(reinterpret_cast<const char*>(chart.data()),
                                                   static_cast<std::streamsize>(chart.size()));
  test::WriteTone(songPath, beats * 60.0 / bpm + 0.5);

  Perspective2dSettings fan;
  playtest::MakeFan(fan);
  IngameRenderer renderer;
  renderer.Perspective2dSetting = &fan;
  renderer.NoteScaleMaximum = {100, 30, 1};

  std::vector<double> micros;
  micros.reserve(200 * 120);
  int64_t steadyAllocations = 0, steadyFrames = 0, judged = 0;
  for (auto _ : state) {
    IngameView view;
    view.Renderer = &renderer;
    view.Difficult = IngameView::DIFFICULT_MODE::Hard;
    playtest::LayOutLanes(view, fan);
    IngameStandaloneLoader::Load(view, {chartPath, songPath, 10, 0});
    const auto script = playtest::ScriptEveryNote(view, kFrameSec);
    engine::Input::Reset();
    view.Update();
    view.GameFireRun();
    size_t next = 0;
    int64_t frame = 0;
    while (view.State == IngameView::STATE::Running) {
      playtest::InjectScript(view, script, next, view.Sequencer->Sec(), kFrameSec);
      engine::Clock::Advance(kFrameMicros);
      engine::Input::NewFrame();
      int64_t allocated = 0;
      std::chrono::steady_clock::time_point begin, end;
      {
        engine::test::AllocationCounter counter;
        begin = std::chrono::steady_clock::now();
        view.Update();
        end = std::chrono::steady_clock::now();
        allocated = counter.Count();
      }
      if (frame >= 240 && view.State == IngameView::STATE::Running) {
        micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        steadyAllocations += allocated;
        ++steadyFrames;
      }
      engine::NullAudioDevice().Pump();
      TuneWeaveCS::Update(kFrameSec);
      ++frame;
    }
    for (int32_t j = 1; j < 4; ++j) judged += view.JudgementCount[static_cast<size_t>(j)];
    view.Unload();
  }
  std::sort(micros.begin(), micros.end());
  double sum = 0;
  for (double m : micros) sum += m;
  const double mean = micros.empty() ? 0 : sum / static_cast<double>(micros.size());
  const double p99 = micros.empty() ? 0 : micros[static_cast<size_t>(static_cast<double>(micros.size() - 1) * 0.99)];
  state.counters["mean_us"] = mean;
  state.counters["p99_us"] = p99;
  state.counters["worst_us"] = micros.empty() ? 0 : micros.back();
  state.counters["notes_judged"] = static_cast<double>(judged) / static_cast<double>(state.iterations());
  state.counters["allocs/frame"] =
      steadyFrames == 0 ? 0 : static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames);

  QSV::qsv::qsv_close();
  TuneWeaveCS::CleanUp();
  engine::Folders::UseDefaultFolders();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_PlayFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
