// Two measures of a play's frame on the dense sample chart (song 112 on
// HARD: 13 keys, at least 2,000 notes, 180 s).
//
// BM_PlayFrame: the engine's whole frame in the real play scene. The game is
// started through the host against the stand-in server run as its own
// process, as the roads do: a new guest through the calibration play's
// loading and the tutorial, then the game started again to the lobby, the
// music selection, the song chosen on HARD and started, its loading, and the
// play with the developer auto play hitting every note, headless and not
// captured. Each timed frame is one host step (the engine's whole frame);
// after it, outside the timed frame, the null audio device plays what the
// manual clock advanced, as a device's audio thread would. Reported, over
// the frames after the play's first second: the median (goal 83 us), 99th
// percentile and worst frame, the allocations per frame (must be none); the
// notes judged; and the peak resident memory in the lobby and in the play
// (goals 100 MB and 150 MB), counted anew from the second start (after the
// first start's memory has been handed back). The test build's run plays
// the chart's first seconds only.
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

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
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
#include "features/select_music/scene/select_music_scene.h"
#include "client/command/game.h"
#include "engine/device/preferences.h"
#include "play/session/failed_play_report.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"
#include "play/view/play_view_test_support.h"
#include "bench/bench_support.h"
#include "bench/road_run.h"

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
// ---- the real play scene ----

// The process's peak resident memory so far, in MB.
double PeakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Hands the freed memory back and counts the peak anew from what is resident now.
void ResetPeakResident() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// A start of the game on the road's server, its script's touches and shots
// in the run's folders, the song paced by the manual clock.
void StartGame(const benchroad::RoadServer& server, const std::filesystem::path& game, const char* script) {
  engine::HostOptions options = benchroad::RoadOptions(game.string(), script);
  options.scriptShots = (game / "shots").string();
  options.scriptServer = server.Url();
  engine::Host::Start(options, &BootGame);
  engine::NullAudioDevice().SetAutoPump(false);
}

// The road to the dense chart's play on HARD, loaded and shown, with auto
// play on; an empty string, or what stopped it.
std::string ToTheDensePlay(const benchroad::RoadServer& server, const std::filesystem::path& game,
                           double& lobbyPeakMb) {
  std::string error;
  // A new guest through the calibration play's loading and both tutorial
  // reports; the first-visit helps count as seen.
  StartGame(server, game, "new_guest.txt");
  if (!benchroad::RunUntil({})) return "the new guest's road: " + engine::Host::Script()->Error();
  for (int32_t step : {0, 1}) {
    bool answered = false;
    Game::tutorialStepComplete([&](const Client::Handle&, const auto&) { answered = true; }, step);
    if (!benchroad::RunUntil([&] { return answered; })) return "the tutorial's report";
  }
  for (const char* topic : {"League", "Music", "Card", "CardBook", "Message", "Store", "NovaLeague", "NovaMusic"})
    engine::Preferences::SetString(std::string("help_full_") + topic, "True");
  engine::Preferences::Save();
  engine::Host::Stop();
  GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);

  // The game started again, to the lobby and the music selection.
  ResetPeakResident();
  StartGame(server, game, "to_lobby.txt");
  if (!benchroad::RunUntil({}) || SceneControl::SceneId() != SCENE_TYPE::Lobby)
    return "the road to the lobby: " + engine::Host::Script()->Error();
  lobbyPeakMb = PeakResidentMb();
  if (!benchroad::Then("tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/Start 2400\nframes 240", &error))
    return "the music selection: " + error;
  auto* scene = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
  if (!scene) return "no music selection";
  scene->SetDifficult(Difficult::HARD);
  scene->SelectMusic(static_cast<int16_t>(content::kDenseSongCode), true, true, false);
  if (!benchroad::Then("frames 60", &error)) return error;
  if (GameControl::SelectedMusicCode() != content::kDenseSongCode || GameControl::SelectedDifficult() != Difficult::HARD)
    return "the dense song on HARD was not chosen";
  scene->OnStart();
  if (!benchroad::Then("wait BtnPause 3600\nframes 5", &error)) return "the play's loading: " + error;
  if (!IngameView::Instance) return "no play view";
  IngameView::Instance->SetAutoPlay(true);
  return {};
}

void BM_PlayFrame(benchmark::State& state) {
  benchroad::RoadServer server("gn_bench_play_server_", {"--master", content::DefaultSourceFolder(), "--test-sql"});
  if (!server.error().empty()) {
    state.SkipWithError(server.error().c_str());
    return;
  }
  setenv(FailedPlayReport::kHostSetting, server.Url().c_str(), 1);
  static std::string error;
  error.clear();
  std::vector<double> micros;
  micros.reserve(200 * 60);
  int64_t allocations = 0, judged = 0, notes = 0;
  double lobbyPeakMb = 0, playPeakMb = 0;
  const auto game = gn::integration::FreshFolder("gn_bench_play_game_");
  for (auto _ : state) {
    error = ToTheDensePlay(server, game, lobbyPeakMb);
    if (!error.empty()) break;
    // The play's frames to its end (the test build's run: its first seconds).
    const float lastSec = benchsupport::Smoke() ? 6.0f : 1e9f;
    for (int64_t frame = 0; frame < 100'000; ++frame) {
      IngameView* view = IngameView::Instance;
      if (!view || static_cast<int32_t>(view->State) > static_cast<int32_t>(IngameView::STATE::Running)) break;
      const bool running = view->State == IngameView::STATE::Running;
      const float sec = view->Sequencer ? view->Sequencer->Sec() : 0;
      if (running && sec > lastSec) break;
      int64_t allocated = 0;
      bool stepped = false;
      std::chrono::steady_clock::time_point begin, end;
      {
        engine::test::AllocationCounter counter;
        begin = std::chrono::steady_clock::now();
        stepped = engine::Host::Step();
        end = std::chrono::steady_clock::now();
        allocated = counter.Count();
      }
      if (!stepped) break;
      // The frame that ends the play (its closing wait and fade begin
      // there) is the way out of the play, not one of its frames.
      const bool stillRunning = IngameView::Instance && IngameView::Instance->State == IngameView::STATE::Running;
      if (running && stillRunning && sec >= 1.0f) {
        micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        allocations += allocated;
      }
      engine::NullAudioDevice().Pump();
    }
    playPeakMb = PeakResidentMb();
    if (IngameView* view = IngameView::Instance) {
      for (int32_t j = 1; j < 4; ++j) judged += view->JudgementCount[static_cast<size_t>(j)];
      notes = view->PlayNoteCount;
    }
  }
  engine::Host::Stop();
  engine::NullAudioDevice().SetAutoPump(true);
  unsetenv(FailedPlayReport::kHostSetting);
  std::error_code ec;
  std::filesystem::remove_all(game, ec);

  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros.empty() ? 0 : micros[static_cast<size_t>(static_cast<double>(micros.size() - 1) * q)]; };
  const double median = at(0.5), p99 = at(0.99);
  state.counters["frame_median_us"] = median;
  state.counters["frame_p99_us"] = p99;
  state.counters["frame_worst_us"] = at(1.0);
  state.counters["frames"] = static_cast<double>(micros.size());
  state.counters["allocs/frame"] = micros.empty() ? 0 : static_cast<double>(allocations) / static_cast<double>(micros.size());
  state.counters["notes_hit"] = static_cast<double>(judged);
  state.counters["notes"] = static_cast<double>(notes);
  state.counters["lobby_peak_mb"] = lobbyPeakMb;
  state.counters["play_peak_mb"] = playPeakMb;
  const std::string figures = " (median " + std::to_string(median) + " us, 99th percentile " + std::to_string(p99) +
                              " us, peak " + std::to_string(lobbyPeakMb) + " MB in the lobby, " +
                              std::to_string(playPeakMb) + " MB in the play)";
  if (error.empty() && micros.empty())
    error = "no frame of the play was timed";
  else if (error.empty() && allocations > 0)
    error = std::to_string(allocations) + " allocations in " + std::to_string(micros.size()) + " play frames" + figures;
  else if (error.empty() && benchsupport::HoldsTimeBudget() && median > 83)
    error = "the play frame's median is above 83 us" + figures;
  if (!error.empty()) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_PlayFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
