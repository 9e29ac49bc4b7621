// Per-frame cost of the engine's input and device hooks, and proof that after
// warm-up a frame allocates nothing: every global allocation is counted and the
// count per frame is reported as "allocs/frame" (expected 0).

#include <benchmark/benchmark.h>


#include "engine/core/test_support.h"
#include "engine/device/device.h"
#include "engine/input/input.h"

namespace {

constexpr int kFingers = 10;

// A busy frame: ten fingers pressing, moving and lifting, and the back key.
void BusyFrame(int step) {
  using engine::Input;
  for (int f = 0; f < kFingers; ++f) {
    engine::Vector2 at(static_cast<float>(f * 50 + step % 7), static_cast<float>(100 + step % 5));
    switch (step % 4) {
      case 0: Input::InjectTouchDown(f, at); break;
      case 1:
      case 2: Input::InjectTouchMove(f, at); break;
      default: Input::InjectTouchUp(f, at); break;
    }
  }
  if (step % 4 == 0) Input::InjectKeyDown(engine::KeyCode::Escape);
  if (step % 4 == 2) Input::InjectKeyUp(engine::KeyCode::Escape);
  Input::NewFrame();
  engine::Device::Update();
  benchmark::DoNotOptimize(Input::TouchCount());
  benchmark::DoNotOptimize(Input::GetKeyDown(engine::KeyCode::Escape));
}

void BM_InputFrame(benchmark::State& state) {
  engine::Input::Reset();
  for (int i = 0; i < 64; ++i) BusyFrame(i);  // warm-up
  engine::test::AllocationCounter counter;
  int step = 0;
  for (auto _ : state) BusyFrame(step++);
  const int64_t allocations = counter.Count();
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_InputFrame);

}  // namespace
