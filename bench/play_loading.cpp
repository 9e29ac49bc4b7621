// The play loading's own work for the 3-minute sample song as the content
// tool makes it (44.1 kHz stereo Ogg Vorbis, the dense 13-key chart): the
// song decoded in full (the loading does it on a worker), then the chart
// steps as the loading runs them, one batch per frame: the chart and its
// sequencer, the containers, one note per event in batches of 20, the
// special notes, the long-note chains in batches of 10, the score data and
// fever table over two frames. Reported: the decode time, each chart step's
// share, the chart steps' total, the longest batch (a frame's main-thread
// work; limit 16.7 ms) and the frames the chart steps span.
//
// BM_LoadingTask runs the whole loading task as the game does, frame by frame
// on the manual clock, with the package's effect sounds and the song decoded
// on its worker, then opens the play scene as the game does (its root with
// the play screen, the scene's opening, which hands the record to the play
// view and loads it) and runs frames up to the view's first Running frame.
// The game's own work from step 0 to that frame is the main thread's work of
// those frames plus the worker's decode, without the deliberate waits: the
// frames of the 4 s pacing hold and the frames the view spends in its fade,
// theme-bonus intro and pre-start delay are reported apart (next to no work)
// and not counted. Reported: that work (limit 1.5 s), the main thread's part
// and the worker's decode, the longest frame of the loading and of the play's
// opening (limit 16.7 ms each), the frame count, and each leg's share of the
// main thread's work (a frame counts to the leg the record shows it in at
// the frame's end: the pictures and the resource scene, their binding and
// the card sprites, the effect sounds, the song, the chart steps, the hold;
// then the play's opening and its frames up to Running).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "content/tool/media_writer.h"
#include "app/shell/main_view.h"
#include "engine/core/test_support.h"
#include "engine/device/folders.h"
#include "engine/device/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/device/preferences.h"
#include "engine/engine.h"
#include "engine/native/native_glue.h"
#include "native/audio/tune_weave_cs.h"
#include "native/chart_sequencer/qsv.h"
#include "data/cdn/download_path.h"
#include "engine/core/game_object.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/cancellable_signal.h"
#include "play/loading/ingame_chart_loading.h"
#include "play/loading/ingame_loading_async_resources.h"
#include "play/loading/ingame_loading_scene.h"
#include "play/render/ingame_screen_layout.h"
#include "play/session/game_control.h"
#include "play/view/ingame_scene.h"
#include "play/view/ingame_screen_template.h"
#include "bench/bench_support.h"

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
BENCHMARK(BM_PlayLoading)->Iterations(benchsupport::Repeats(3))->Unit(benchmark::kMillisecond);

// The loading scene as far as the loading task needs it.
class BenchLoadingScene : public IngameLoadingScene {
 public:
  void SetStateGoToIngame() override { done = true; }
  void Rollback() override { failed = true; }
  bool done = false;
  bool failed = false;
};

std::string InstalledFile(const WWWFile::DownloadPath* path) {
  const auto uri = WWWFile::DownloadPath::GetFileInstalledUri(path, true);
  return IngameChartLoading::FileOfUri(uri.value_or("")).value_or("");
}

void BM_LoadingTask(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("gn_bench_task_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  engine::ManualEngine manual(60);
  engine::Folders::SetFolders(folder.string());
  engine::NativeGlueOptions options;
  options.nullAudioFirst = true;
  engine::BindNativeLibraries(options);
  TuneWeaveCS::StartUp(nullptr, nullptr, nullptr);
  QSV::qsv::qsv_open(2, 2, 2);
  engine::Screen::SetSize(1136, 640);
  engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
  GameControl::Open();
  engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
  // The play's resource scene, as the game registers it.
  IngameLoadingAsyncResources::RegisterScene();

  const int32_t code = content::kDenseSongCode;
  const double bpm = content::SongBpm(code);
  const int32_t beats = content::SongBeats(code);
  auto model = std::make_shared<MusicData>();
  model->code = static_cast<int16_t>(code);
  model->qsvEasy = model->qsvNormal = model->qsvHard = "112_13.qsv";  // whatever the stored difficulty
  model->sound = "112.a.bytes";
  auto md = std::make_shared<MusicControlData>(model);
  GameControl::SetSelectedMusic(md);
  GameControl::SetSelectedDifficult(Difficult::HARD);
  GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);
  const std::string chartPath = InstalledFile(md->QsvDownloadPathHard().get());
  const std::string songPath = InstalledFile(md->SoundDownloadPath().get());
  for (const auto& p : {chartPath, songPath}) std::filesystem::create_directories(std::filesystem::path(p).parent_path());
  const auto chart = content::MakePlayChart(bpm, beats, *content::FindKeyMode(13), 6, "112.a.bytes", true);
  std::ofstream(chartPath, std::ios::binary).write(reinterpret_cast<const char*>(chart.data()),
                                                   static_cast<std::streamsize>(chart.size()));
  std::string error;
  if (!content::WriteBeatOgg(songPath, bpm, beats * 60.0 / bpm, 330.0 + 10.0 * (code % 12), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }

  // The game opens its preferences at start-up, long before a loading.
  engine::Preferences::GetInt("bench", 0);

  // The legs as the record shows them at a frame's end, then the play's.
  enum Leg { kScene, kBind, kSfx, kSong, kChart, kHold, kOpen, kStart, kLegs };
  constexpr const char* kLegNames[kLegs] = {"share_0_1_scene_ms", "share_2_3_bind_ms",  "share_5_sfx_ms",
                                            "share_6_song_ms",    "share_7_12_chart_ms", "share_hold_ms",
                                            "share_play_open_ms", "share_play_start_ms"};
  auto legOf = [](const IngameLoadingScene& scene) {
    const IngameLoadingDatas& d = IngameLoadingScene::Datas;
    if (!d.LoadedIngameResources) return kScene;
    if (d.LoadedIngameSfxs.empty()) return kBind;
    if (d.LoadedIngameSfxs.size() < 10) return kSfx;
    if (!scene.songDecode.expired() || !d.LoadedContext) return kSong;
    if (!IngameLoadingDatas::IsSucceed(&d)) return kChart;
    return kHold;
  };
  double legMs[kLegs] = {};
  double legLongest[kLegs] = {};
  auto count = [&](Leg leg, double ms) {
    legMs[leg] += ms;
    legLongest[leg] = std::max(legLongest[leg], ms);
  };

  double mainWork = 0, decode = 0, waits = 0, longestLoading = 0, longestPlay = 0, screenMs = 0, sceneOpenMs = 0;
  float longestLeg = 0;
  int64_t frames = 0;
  std::string failure;
  for (auto _ : state) {
    // The song's files are emptied after each decode (streaming mode): write it again.
    if (!std::filesystem::exists(songPath)) {
      std::filesystem::create_directories(std::filesystem::path(songPath).parent_path());
      content::WriteBeatOgg(songPath, bpm, beats * 60.0 / bpm, 330.0 + 10.0 * (code % 12), &error);
    }
    BenchLoadingScene scene;
    scene.isNetworkDone = true;
    auto signal = Ext::Async::CancellableSignal::Create();
    auto t0 = Clock::now();
    scene.Loading(signal);  // the first step runs inside
    double frameMs = Ms(t0, Clock::now());
    Clock::time_point decodeStart{};
    bool decoding = false, holding = false;
    while (!scene.done && !scene.failed) {
      const auto b = Clock::now();
      manual.RunFrames(1);
      frameMs += Ms(b, Clock::now());
      const Leg leg = legOf(scene);
      count(leg, frameMs);
      // The pacing hold is a deliberate wait: its frames are not the work,
      // but for the first, in which the last chart step ended.
      if (leg == kHold && holding) {
        waits += frameMs;
      } else {
        mainWork += frameMs;
      }
      holding = leg == kHold;
      if (frameMs > longestLoading) {
        longestLoading = frameMs;
        longestLeg = scene.progress.progressNext;
      }
      frameMs = 0;
      ++frames;
      const std::shared_ptr<IngameSongDecode> song = scene.songDecode.lock();
      if (song && !decoding) decodeStart = b;
      if (!song && decodeStart != Clock::time_point{}) {
        decode += Ms(decodeStart, Clock::now());  // it ended within a frame
        decodeStart = {};
      }
      decoding = song != nullptr;
      // The rest of a 60 Hz frame, in which the workers decode (not counted);
      // the song's end is noted as the worker reaches it.
      if (song || !scene.atlasDecode.expired()) {
        const auto frameEnd = b + std::chrono::microseconds(16667);
        while (Clock::now() < frameEnd) {
          if (song && decodeStart != Clock::time_point{} && song->IsCompleted()) {
            decode += Ms(decodeStart, Clock::now());
            decodeStart = {};
          }
          std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
      }
    }
    if (scene.failed) {
      failure = "the loading failed";
      break;
    }
    state.counters["play_notes"] = IngameLoadingScene::Datas.LoadedPlayNoteCount;

    // The play scene as the game opens it: the scene's root with the play
    // screen, then the scene's opening, which hands the record to the view
    // and loads it.
    auto b = Clock::now();
    engine::GameObject* root = engine::GameObject::Create("Ingame");
    auto* mainView = root->AddComponent<MainView>();
    try {
      IngameScreenTemplate::Build(*root);
    } catch (const IngameLayoutError& e) {
      failure = e.what();
      break;
    }
    const auto built = Clock::now();
    screenMs += Ms(b, built);
    IngameScene play;
    play.Open(mainView, nullptr);
    sceneOpenMs += Ms(built, Clock::now());
    double openMs = Ms(b, Clock::now());
    IngameView& view = play.View();
    if (view.Context == nullptr || IngameLoadingDatas::IsSucceed(&IngameLoadingScene::Datas)) {
      failure = "the play view did not take the loading's record";
      break;
    }
    // The opening's frame, then frames up to the first Running one; the
    // fade, the intro and the pre-start delay are waits.
    frameMs = openMs;
    bool first = true;
    for (int i = 0; i < 1800 && view.State != IngameView::STATE::Running; ++i) {
      const IngameView::STATE before = view.State;
      b = Clock::now();
      manual.RunFrames(1);
      frameMs += Ms(b, Clock::now());
      const bool waiting = !first && view.State != IngameView::STATE::Running &&
                           (before == IngameView::STATE::Idle || before == IngameView::STATE::Intro ||
                            before == IngameView::STATE::DelayTime);
      count(first ? kOpen : kStart, frameMs);
      if (waiting) waits += frameMs;
      else mainWork += frameMs;
      longestPlay = std::max(longestPlay, frameMs);
      first = false;
      frameMs = 0;
      ++frames;
    }
    if (view.State != IngameView::STATE::Running) {
      failure = "the play view never ran";
      break;
    }
    play.Close();
    engine::Object::Destroy(root);
    IngameLoadingScene::Datas.Clear();
    manual.RunFrames(1);
  }
  const double n = static_cast<double>(state.iterations());
  const double work = (mainWork + decode) / n;
  state.counters["main_thread_ms"] = mainWork / n;
  state.counters["worker_decode_ms"] = decode / n;
  state.counters["work_ms"] = work;
  state.counters["waits_ms"] = waits / n;
  state.counters["longest_frame_ms"] = longestLoading;
  state.counters["longest_play_open_frame_ms"] = longestPlay;
  state.counters["play_screen_build_ms"] = screenMs / n;  // the opening frame's parts: the play screen,
  state.counters["play_scene_open_ms"] = sceneOpenMs / n;  // then the scene's opening with the view's Load
  state.counters["frames"] = static_cast<double>(frames) / n;
  state.counters["longest_frame_leg_end"] = longestLeg;  // the gauge target of the step it ran in
  for (int leg = 0; leg < kLegs; ++leg) {
    state.counters[kLegNames[leg]] = legMs[leg] / n;
    state.counters[std::string(kLegNames[leg]).replace(0, 5, "longest")] = legLongest[leg];
  }
  // The budget: 1.5 s of the game's own work, no frame above 16.7 ms.
  static std::string verdict;
  verdict = failure;
  if (verdict.empty() && benchsupport::HoldsTimeBudget()) {
    if (work > 1500)
      verdict = "the loading into the play took " + std::to_string(work) + " ms of work, more than 1500";
    else if (std::max(longestLoading, longestPlay) > 16.7)
      verdict = "a frame of the loading took " + std::to_string(longestLoading) + " ms and one of the play's opening " +
                std::to_string(longestPlay) + " ms, more than 16.7";
  }
  if (!verdict.empty()) state.SkipWithError(verdict.c_str());

  GameControl::SetSelectedMusic(nullptr);
  GameControl::Close();
  engine::RenderPipeline::Reset();
  QSV::qsv::qsv_close();
  TuneWeaveCS::CleanUp();
  engine::Folders::UseDefaultFolders();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_LoadingTask)->Iterations(benchsupport::Repeats(3))->Unit(benchmark::kMillisecond);

}  // namespace
