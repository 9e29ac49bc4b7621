// The play's per-frame game work on the dense sample chart (song 112 on
// HARD: 13 keys, at least 2,000 notes, 180 s). (The engine's whole frame of
// the real play scene is bench/play_scene_frame.cpp.)
//
// BM_PlayViewAndParticles: the play's per-frame game work alone, at 120
// frames a second on the manual clock with the null audio device, scripted
// fingers hitting every note: the sequencer step,
// input, judgement, the note walk with placement, score, combo, life, fever,
// card rotation and the drift check, with drawing off; and the late pass's
// particle work of the real play screen (layout and the content tool's
// atlas) with every fever look's particle field full, at its most particles
// (moved, replaced as they die, depth-sorted and drawn into the particle
// sorter's widget). Reported: the mean and 99th-percentile frame (limit
// 83 us each), the worst frame, the notes judged, the particles alive per
// frame with the particle work's share of the mean, and the allocations per
// steady frame (expected 0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "app/sprite_ui/core/ui_camera.h"
#include "app/sprite_ui/core/ui_root.h"
#include "content/tool/media_writer.h"
#include "engine/core/test_support.h"
#include "engine/device/folders.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/native/native_glue.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/time/clock.h"
#include "native/audio/bgm_player.h"
#include "native/audio/tune_weave_cs.h"
#include "native/native_test_support.h"
#include "native/chart_sequencer/qsv.h"
#include "play/loading/ingame_note_rules.h"
#include "play/render/ingame_screen_layout.h"
#include "play/view/ingame_view.h"
#include "play/view/play_view_test_support.h"
#include "bench/bench_support.h"

namespace {

using namespace gn;

constexpr int64_t kFrameMicros = 8333;  // 120 frames a second
constexpr float kFrameSec = 1.0f / 120;

// The real play screen, whose fever looks carry the particle fields; each
// field is kept at its most particles: dead ones are replaced at once.
IngameRenderer* BuildParticleScreen() {
  engine::GameObject* go = engine::GameObject::Create("UI Root");
  auto* root = go->AddComponent<UIRoot>();
  root->minimumHeight = root->maximumHeight = root->manualHeight = 640;
  engine::GameObject* camGo = engine::GameObject::Create("Camera", go->transform());
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->SetOrthographicSize(1);
  cam->SetNearClipPlane(-2);
  cam->SetFarClipPlane(2);
  camGo->AddComponent<UICamera>();
  IngameRenderer* screen = IngameScreenLayout::Build(root->transform(), IngameScreenLayout::LoadPlayAtlas());
  for (auto& fx : screen->FeverFxs) {
    Perspective2dParticle* particle = fx.Particle.get();
    if (!particle) continue;
    particle->CountMin = particle->CountMax;
    particle->Reset();
    particle->Clear();
    particle->GenerateParticles(0, 100, 100, true);
  }
  return screen;
}

// The particle work of a frame for every look, as the renderer does it for a
// look shown or fading: the batches begun with the frame, then the late pass.
int32_t RunEveryFeverParticle(IngameRenderer& screen, float now) {
  screen.ParticleBatchSorter->BeginUpdate();
  for (auto& fx : screen.FeverFxs)
    if (fx.Particle) fx.Particle->PolySprite->BeginUpdate();
  auto& list = screen.ParticleBatchSorter->UpdateRenderingOrder();
  int32_t alive = 0;
  for (auto& fx : screen.FeverFxs) {
    if (!fx.Particle) continue;
    screen.RunParticles(fx, now, list);
    alive += fx.Particle->Count();
  }
  screen.ParticleBatchSorter->EndUpdate();
  return alive;
}

void BM_PlayViewAndParticles(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("gn_bench_play_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  engine::ManualEngine manual(120);
  engine::Screen::SetSize(1136, 640);
  engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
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

  // The play view draws on the real play screen, so its head-up display's
  // per-frame work (gauge actions, the count-up, the fades) is in the frame.
  IngameRenderer* particles = BuildParticleScreen();
  IngameRenderer& renderer = *particles;
  float particleSec = 0;
  for (int i = 0; i < 120; ++i) RunEveryFeverParticle(*particles, particleSec += kFrameSec);  // warm-up

  std::vector<double> micros;
  micros.reserve(200 * 120);
  int64_t steadyAllocations = 0, steadyFrames = 0, judged = 0, steadyParticles = 0;
  double particleMicros = 0;
  for (auto _ : state) {
    IngameView view;
    view.Renderer = &renderer;
    view.Difficult = IngameView::DIFFICULT_MODE::Hard;
    playtest::LayOutLanes(view, *renderer.Perspective2dSetting);
    IngameStandaloneLoader::Load(view, {chartPath, songPath, 10, 0});
    const auto script = playtest::ScriptEveryNote(view, kFrameSec);
    engine::Input::Reset();
    view.Update();
    view.GameFireRun();
    size_t next = 0;
    int64_t frame = 0;
    // The test build's run plays the chart's first seconds.
    while (view.State == IngameView::STATE::Running && !(benchsupport::Smoke() && frame >= 6 * 120)) {
      playtest::InjectScript(view, script, next, view.Sequencer->Sec(), kFrameSec);
      engine::Clock::Advance(kFrameMicros);
      engine::Input::NewFrame();
      int64_t allocated = 0;
      int32_t alive = 0;
      std::chrono::steady_clock::time_point begin, middle, end;
      {
        engine::test::AllocationCounter counter;
        begin = std::chrono::steady_clock::now();
        view.Update();
        renderer.LateUpdate();  // the late pass: the fades
        middle = std::chrono::steady_clock::now();
        alive = RunEveryFeverParticle(*particles, particleSec += kFrameSec);
        end = std::chrono::steady_clock::now();
        allocated = counter.Count();
      }
      if (frame >= 240 && view.State == IngameView::STATE::Running) {
        micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        steadyAllocations += allocated;
        steadyParticles += alive;
        particleMicros += std::chrono::duration<double, std::micro>(end - middle).count();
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
  state.counters["particles_mean_us"] = steadyFrames == 0 ? 0 : particleMicros / static_cast<double>(steadyFrames);
  state.counters["particles/frame"] =
      steadyFrames == 0 ? 0 : static_cast<double>(steadyParticles) / static_cast<double>(steadyFrames);
  state.counters["allocs/frame"] =
      steadyFrames == 0 ? 0 : static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames);
  // The frame's budget: a mean and a 99th percentile of 83 us, no allocation.
  // A repetition's own message: one that failed says nothing of the next.
  static std::string error;
  error.clear();
  if (benchsupport::HoldsTimeBudget() && (mean > 83 || p99 > 83))
    error = "a play frame took " + std::to_string(mean) + " us on average and " + std::to_string(p99) +
            " us at the 99th percentile, more than 83";
  else if (steadyAllocations > 0)
    error = std::to_string(steadyAllocations) + " allocations in the steady frames (mean " + std::to_string(mean) +
            " us, 99th percentile " + std::to_string(p99) + " us)";
  if (!error.empty()) state.SkipWithError(error.c_str());

  QSV::qsv::qsv_close();
  TuneWeaveCS::CleanUp();
  engine::Folders::UseDefaultFolders();
  engine::RenderPipeline::Reset();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_PlayViewAndParticles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
