// The per-frame play-energy step while regenerating: the scene and level
// checks, the countdown set and its notice to the top bar (one listener).
// The allocation count of the measured loop is reported as a counter; a step
// that allocates fails the benchmark.

#include <benchmark/benchmark.h>

#include "app/shell/time_control.h"
#include "engine/core/test_support.h"
#include "engine/time/clock.h"
#include "features/account/player/user_control.h"
#include "foundation/broadcast_keys.h"

namespace {

struct TopBar {
  int heard = 0;
  void OnRemainingTime(const gn::BroadcastArray&) { ++heard; }
};

void RegenerationStep(benchmark::State& state) {
  using Bus = gn::StringArrayTunnel;
  engine::Clock::UseManual(true);
  const int64_t now = 1'750'000'000'000;
  gn::Player player;
  player.freeHeadphone = 2;
  player.lastHeadphoneCharge = now - 1000;  // below the level, no unit due
  gn::UserControl::Open(player);
  gn::TimeControl::SetServerTime(now);
  TopBar bar;
  Bus::Add(gn::BroadcastKey::kAccountUserRemainingTime, Bus::Receiver::Of<&TopBar::OnRemainingTime>(&bar));
  gn::UserControl::UpdateHeadphone();  // warm-up

  engine::test::AllocationCounter counter;
  for (auto _ : state) {
    gn::TimeControl::Update();
    gn::UserControl::UpdateHeadphone();
  }
  const long allocated = static_cast<long>(counter.Count());

  state.counters["allocations"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("the step allocated");
  if (bar.heard == 0) state.SkipWithError("the countdown was never announced");
  Bus::RemoveAll();
  gn::UserControl::Close();
  gn::TimeControl::Reset();
  engine::Clock::UseManual(false);
}
BENCHMARK(RegenerationStep);

}  // namespace
