// One frame of the lobby once its start chain has ended: the scene's
// per-frame work (marks, league countdown, mission checks) and the event
// button with three emblems turning, through the engine's frame. Frames in
// which no shown value changes must allocate nothing; the count is reported
// per frame over frames that include the countdown's second changes.

#include <benchmark/benchmark.h>

#include "app/shell/time_control.h"
#include "engine/core/test_support.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "features/lobby/lobby_scene.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/time_extension.h"

namespace {

using namespace gn;

// Neighbours that answer at once, so the chain ends inside the opening.
LobbyNeighbours AtOnce() {
  LobbyNeighbours n = LobbyNeighbours::Game();
  auto ok = [](LobbyNeighbours::Code cb) { cb(1000); };
  auto done = [](LobbyNeighbours::Done cb) { cb(); };
  auto no = [](LobbyNeighbours::Flag cb) { cb(false); };
  n.getAdminInfo = ok;
  n.takeHeadphone = done;
  n.tutorial = no;
  n.getMessageList = [](bool, LobbyNeighbours::Code cb) { cb(1000); };
  n.leagueReward = no;
  n.novaRankExpired = [] { return false; };
  n.attendance = no;
  n.getNewsData = ok;
  n.getCollectEventInfo = ok;
  n.help = [](int32_t, LobbyNeighbours::Done cb) { cb(); };
  n.preloadTextures = [](LobbyNeighbours::Paths, LobbyNeighbours::Done cb) { cb(); };
  n.announcement = no;
  n.wait = [](float, LobbyNeighbours::Done cb) { cb(); };
  n.getGMEvent = [](std::function<void(bool, const LobbyNeighbours::GMEntries&)> cb) { cb(false, {}); };
  n.text = [](int32_t code) { return std::to_string(code); };
  n.latestEventEndMs = [] { return TimeExtension::DateTimeToUnixTimeMs(TimeControl::CurrentTime()) + 86'400'000; };
  n.eventEmblemPaths = [] { return LobbyEventButton::EmblemPaths(3); };  // three emblems, no pictures to load
  return n;
}

void BM_LobbyFrame(benchmark::State& state) {
  engine::ManualEngine engine(60);
  engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
  TimeControl::SetServerTime(1'800'000'000'000);
  TimeControl::Update();
  BuildLobbySceneRoot();
  auto* view = engine::GameObject::Find("LobbyScene")->GetComponent<LobbyView>();
  LobbyScene scene(AtOnce());
  scene.Open(nullptr, view);
  for (int i = 0; i < 5; ++i) {
    engine.RunFrames(1);
    TimeControl::Update();
    scene.Update();
  }
  engine::test::AllocationCounter counter;
  int64_t frames = 0;
  for (auto _ : state) {
    engine.RunFrames(1);
    TimeControl::Update();
    scene.Update();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(counter.Count()) / static_cast<double>(frames));
  scene.Close();
  TimeControl::Reset();
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMicrosecond);

// The lobby's own part of a frame, without the engine's: the scene's update
// and the event button's, at a fixed time.
void BM_LobbyOwnWork(benchmark::State& state) {
  engine::ManualEngine engine(60);
  engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
  TimeControl::SetServerTime(1'800'000'000'000);
  TimeControl::Update();
  BuildLobbySceneRoot();
  auto* view = engine::GameObject::Find("LobbyScene")->GetComponent<LobbyView>();
  LobbyScene scene(AtOnce());
  scene.Open(nullptr, view);
  engine.RunFrames(5);
  LobbyEventButton* button = view->eventButton.get();
  engine::test::AllocationCounter counter;
  int64_t frames = 0;
  for (auto _ : state) {
    scene.Update();
    button->Update();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(counter.Count()) / static_cast<double>(frames));
  scene.Close();
  TimeControl::Reset();
}
BENCHMARK(BM_LobbyOwnWork)->Unit(benchmark::kMicrosecond);

}  // namespace
