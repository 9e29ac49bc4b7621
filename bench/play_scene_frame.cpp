// The engine's whole frame in the real play scene on the dense sample chart
// (song 112 on HARD: 13 keys, at least 2,000 notes, 180 s). The game is
// started through the host against the stand-in server run as its own
// process, as the roads do: a new guest through the calibration play's
// loading and the tutorial, then the game started again to the lobby, the
// music selection, the song chosen on HARD and started, its loading, and the
// play with the developer auto play hitting every note, headless and not
// captured. Each timed frame is one host step (the engine's whole frame);
// after it, outside the timed frame, the null audio device plays what the
// manual clock advanced, as a device's audio thread would. Reported, over
// the running frames after the play's first second (the frame that ends the
// play is its way out, not counted): the median (goal 83 us), 99th
// percentile and worst frame, the allocations per frame (must be none); the
// notes judged; and the peak resident memory in the lobby and in the play
// (goals 100 MB and 150 MB), counted anew from the second start (after the
// first start's memory has been handed back, its background decode ended).
// The test build's run plays the chart's first seconds only. Its own file,
// so that the test build runs it in a process of its own, after no other
// benchmark.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell/game_registration.h"
#include "app/shell/scene_control.h"
#include "bench/bench_support.h"
#include "bench/road_run.h"
#include "content/tool/media_writer.h"
#include "engine/native/native_glue.h"
#include "features/select_music/scene/select_music_scene.h"
#include "play/session/failed_play_report.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"

namespace {

using namespace gn;

// A figure of the process's memory in MB: "VmHWM:" the peak resident so
// far, "VmRSS:" what is resident now.
double StatusMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string name(field);
  while (std::getline(status, line))
    if (line.rfind(name, 0) == 0) return std::stod(line.substr(name.size())) / 1024.0;
  return 0;
}
double PeakResidentMb() { return StatusMb("VmHWM:"); }

// Hands the freed memory back and counts the peak anew from what is resident now.
void ResetPeakResident() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The road to the dense chart's play on HARD, loaded and shown, with auto
// play on; an empty string, or what stopped it.
std::string ToTheDensePlay(const benchroad::RoadServer& server, const std::filesystem::path& game,
                           double& lobbyPeakMb) {
  std::string error = benchroad::NewGuestPastTheTutorial(server, game);
  if (!error.empty()) return error;

  // The game started again, to the lobby and the music selection.
  ResetPeakResident();
  benchroad::StartGame(server, game, "to_lobby.txt");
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
  double lobbyPeakMb = 0, playPeakMb = 0, loadedPeakMb = 0, endResidentMb = 0;
  const auto game = gn::integration::FreshFolder("gn_bench_play_game_");
  for (auto _ : state) {
    error = ToTheDensePlay(server, game, lobbyPeakMb);
    if (!error.empty()) break;
    // Where the play's peak comes from: its loading, or its frames.
    loadedPeakMb = PeakResidentMb();
    // The play's frames to its end (the test build's run: its first seconds).
    const float lastSec = benchsupport::Smoke() ? 6.0f : 1e9f;
    for (int64_t frame = 0; frame < 100'000; ++frame) {
      IngameView* view = IngameView::Instance;
      if (!view || static_cast<int32_t>(view->State) > static_cast<int32_t>(IngameView::STATE::Running)) break;
      const bool running = view->State == IngameView::STATE::Running;
      const float sec = view->Sequencer ? view->Sequencer->Sec() : 0;
      if (running && sec > lastSec) break;
      const benchroad::TimedStep step = benchroad::TimedHostStep();
      if (!step.stepped) break;
      // The frame that ends the play (its closing wait and fade begin
      // there) is the way out of the play, not one of its frames.
      const bool stillRunning = IngameView::Instance && IngameView::Instance->State == IngameView::STATE::Running;
      if (running && stillRunning && sec >= 1.0f) {
        micros.push_back(step.micros);
        allocations += step.allocations;
      }
      engine::NullAudioDevice().Pump();
    }
    playPeakMb = PeakResidentMb();
    endResidentMb = StatusMb("VmRSS:");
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
  state.counters["play_loaded_peak_mb"] = loadedPeakMb;
  state.counters["play_end_rss_mb"] = endResidentMb;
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
