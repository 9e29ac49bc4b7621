// The engine's whole frame in the real music selection while a finger flicks
// through its list of 300 songs (the sample catalogue, by song). The game is
// started through the host against the stand-in server run as its own
// process, as the roads do: a new guest through the calibration play's
// loading and the tutorial, then the game started again to the lobby and
// the music selection. There a finger flicks the list through the engine's
// touch injection, as the screen's touches reach the game: put down on the
// list, drawn across it over a few frames and lifted, the list gliding on,
// and flicked again, from the start to the end and back, again and again,
// so that cells leave the view and are recycled. The first trip there and
// back is the warm-up (the cells made, every album picture seen once); each
// timed frame after it is one host step (the engine's whole frame), headless
// and not captured. Reported: the median (goal 0.5 ms), 99th percentile and
// worst frame, the allocations per frame and the frames that allocate; the
// songs the list shows (must be 300), the first and last song seen (the
// list must go from its first song to its last), the trips and the cell
// objects (which must stay as many); and the CDN loader's memory cache after
// the flick (its size and entries: whether it keeps the album pictures, or
// the list reads them again on every trip). The test build's run makes one
// trip there and back, the way back timed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "data/cdn/www_file.h"
#include "bench/bench_support.h"
#include "bench/road_run.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "engine/input/input.h"
#include "engine/native/native_glue.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/scroll_rect.h"
#include "features/select_music/scene/select_music_control.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "play/session/game_control.h"

namespace {

using namespace gn;

constexpr int32_t kSongs = 300;
constexpr int32_t kFinger = 7;
// A flick: the finger drawn across the list over kDragFrames frames by
// kDragPixels, then the list left gliding for kGlideFrames before the next.
constexpr int32_t kDragFrames = 8;
constexpr float kDragPixels = 800;
constexpr int32_t kGlideFrames = 16;
constexpr int64_t kFlickFrames = kDragFrames + 2 + kGlideFrames;

engine::RecyclingScrollList* List() {
  auto* scene = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
  SelectMusicView* view = scene ? scene->View() : nullptr;
  SelectMusicSlotView* slots = view ? view->SlotView() : nullptr;
  return slots ? slots->Scroller() : nullptr;
}

// The road to the music selection shown by song; an empty string, or what stopped it.
std::string ToTheMusicSelection(const benchroad::RoadServer& server, const std::filesystem::path& game) {
  std::string error = benchroad::NewGuestPastTheTutorial(server, game);
  if (!error.empty()) return error;
  benchroad::StartGame(server, game, "to_lobby.txt");
  if (!benchroad::RunUntil({}) || SceneControl::SceneId() != SCENE_TYPE::Lobby)
    return "the road to the lobby: " + engine::Host::Script()->Error();
  if (!benchroad::Then("tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/Start 2400\nframes 240", &error))
    return "the music selection: " + error;
  if (SceneControl::SceneId() != SCENE_TYPE::SelectMusic || !List()) return "no music selection";
  return {};
}

// What the flick saw of the list.
struct Seen {
  int32_t firstAtStart = kSongs;  // the lowest first index shown
  int32_t lastAtEnd = -1;         // the highest last index shown
  int32_t ends = 0;               // the list's end reached
  int32_t starts = 0;             // back at its start: a trip done
};

// The flick's driver: touches through the engine's input injection before
// each frame, the way turned at each end of the list.
class Flick {
 public:
  explicit Flick(engine::Vector2 centre) : centre_(centre) {}

  // The touch of the frame about to run.
  void BeforeFrame(engine::RecyclingScrollList& list, Seen& seen) {
    const auto at = static_cast<int32_t>(frame_ % kFlickFrames);
    if (at == 0) {
      // The way turns at an end (within a unit of it, past any overshoot).
      const float position = list.ScrollPosition();
      if (way_ > 0 && position >= list.ScrollSize() - 1) {
        way_ = -1;
        ++seen.ends;
      } else if (way_ < 0 && position <= 1) {
        way_ = 1;
        ++seen.starts;
      }
      // Towards the end the content moves left: the finger goes right to left.
      from_ = {centre_.x + way_ * kDragPixels / 2, centre_.y};
      engine::Input::InjectTouchDown(kFinger, from_);
    } else if (at <= kDragFrames) {
      const float part = static_cast<float>(at) / kDragFrames;
      engine::Input::InjectTouchMove(kFinger, {from_.x - way_ * kDragPixels * part, from_.y});
    } else if (at == kDragFrames + 1) {
      engine::Input::InjectTouchUp(kFinger, {from_.x - way_ * kDragPixels, from_.y});
    }
    ++frame_;
  }

 private:
  engine::Vector2 centre_;
  engine::Vector2 from_{};
  int64_t frame_ = 0;
  float way_ = 1;
};

void BM_SelectMusicFlick(benchmark::State& state) {
  benchroad::RoadServer server("gn_bench_flick_server_", {"--master", content::DefaultSourceFolder(), "--test-sql"});
  if (!server.error().empty()) {
    state.SkipWithError(server.error().c_str());
    return;
  }
  static std::string error;
  error.clear();
  std::vector<double> micros;
  int64_t allocations = 0, allocatingFrames = 0;
  int32_t songs = 0, rows = 0, trips = 0;
  size_t cellsBefore = 0, cellsAfter = 0;
  double ramCacheMb = 0, ramCacheEntries = 0;
  Seen timed;
  const auto game = gn::integration::FreshFolder("gn_bench_flick_game_");
  for (auto _ : state) {
    error = ToTheMusicSelection(server, game);
    if (!error.empty()) break;
    engine::RecyclingScrollList* list = List();
    songs = list->NumberOfCells();
    rows = SelectMusicControl::DisplayList() ? SelectMusicControl::DisplayList()->Count() : 0;
    const auto centre = engine::InputScript::ScreenCentre(*list->gameObject());
    if (!centre) {
      error = "the list is not on screen";
      break;
    }
    engine::Transform* content = list->scrollRect() ? list->scrollRect()->content() : nullptr;
    Flick flick(*centre);
    // A flick is a drag, never a tap: the chosen song stays.
    const int16_t chosen = GameControl::SelectedMusicCode();
    // The warm-up: a trip there and back (the test build's: there only).
    trips = static_cast<int32_t>(benchsupport::Repeats(3));
    Seen warm;
    const int64_t limit = 40'000;
    for (int64_t i = 0; i < limit && (benchsupport::Smoke() ? warm.ends < 1 : warm.starts < 1); ++i) {
      flick.BeforeFrame(*list, warm);
      if (!engine::Host::Step()) break;
      engine::NullAudioDevice().Pump();
    }
    if (benchsupport::Smoke() ? warm.ends < 1 : warm.starts < 1) {
      error = "the warm-up's flick did not reach the list's end";
      break;
    }
    cellsBefore = content ? content->childCount() : 0;
    micros.reserve(static_cast<size_t>(trips) * 2000);
    for (int64_t i = 0; i < limit && timed.starts < trips; ++i) {
      flick.BeforeFrame(*list, timed);
      const benchroad::TimedStep step = benchroad::TimedHostStep();
      if (!step.stepped) break;
      micros.push_back(step.micros);
      allocations += step.allocations;
      allocatingFrames += step.allocations > 0 ? 1 : 0;
      if (List() != list) {
        error = "the music selection went away while flicked";
        break;
      }
      timed.firstAtStart = std::min(timed.firstAtStart, list->StartDataIndex());
      timed.lastAtEnd = std::max(timed.lastAtEnd, list->EndDataIndex());
      engine::NullAudioDevice().Pump();
    }
    cellsAfter = content ? content->childCount() : 0;
    if (error.empty() && GameControl::SelectedMusicCode() != chosen)
      error = "the flick chose song " + std::to_string(GameControl::SelectedMusicCode());
    // The loader's memory cache after the flick: the album pictures it keeps.
    if (const WWWFile::Cache* cache = WWWFile::RamCacheMap()) {
      ramCacheMb = cache->WeightCurrent() / (1024.0 * 1024.0);
      ramCacheEntries = cache->Count();
    }
  }
  engine::Host::Stop();
  engine::NullAudioDevice().SetAutoPump(true);
  std::error_code ec;
  std::filesystem::remove_all(game, ec);

  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros.empty() ? 0 : micros[static_cast<size_t>(static_cast<double>(micros.size() - 1) * q)]; };
  const double median = at(0.5), p99 = at(0.99);
  const double frames = static_cast<double>(micros.size());
  state.counters["frame_median_us"] = median;
  state.counters["frame_p99_us"] = p99;
  state.counters["frame_worst_us"] = at(1.0);
  state.counters["frames"] = frames;
  state.counters["allocs/frame"] = micros.empty() ? 0 : static_cast<double>(allocations) / frames;
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  state.counters["songs"] = songs;
  state.counters["rows"] = rows;
  state.counters["first_seen"] = timed.firstAtStart;
  state.counters["last_seen"] = timed.lastAtEnd;
  state.counters["trips"] = timed.starts;
  state.counters["cells"] = static_cast<double>(cellsAfter);
  state.counters["ram_cache_mb"] = ramCacheMb;
  state.counters["ram_cache_entries"] = ramCacheEntries;
  if (error.empty() && (songs != kSongs || rows != kSongs))
    error = "the list shows " + std::to_string(songs) + " cells of " + std::to_string(rows) + " rows, not " +
            std::to_string(kSongs) + " songs";
  else if (error.empty() && (timed.starts < trips || timed.firstAtStart != 0 || timed.lastAtEnd != kSongs - 1))
    error = "the flick went from song " + std::to_string(timed.firstAtStart) + " to " +
            std::to_string(timed.lastAtEnd) + " in " + std::to_string(timed.starts) + " trips";
  else if (error.empty() && cellsAfter != cellsBefore)
    error = "the list's cells went from " + std::to_string(cellsBefore) + " to " + std::to_string(cellsAfter);
  // Allocations and the time are reported, not held: the frame's figures
  // are this benchmark's finding.
  if (!error.empty()) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_SelectMusicFlick)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
