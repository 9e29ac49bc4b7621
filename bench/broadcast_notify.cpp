// Sending a notice on the bus: one look-up and one call per receiver, and no
// allocation. The allocation count of the measured loop is reported as a
// counter; a notice that allocates fails the benchmark.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/test_support.h"
#include "foundation/broadcast_keys.h"

namespace {

struct ItemView {
  int touched = 0;
  void DisableAlbumInfo(const gn::BroadcastArray&) { ++touched; }
};

void NotifyManyReceivers(benchmark::State& state) {
  using Bus = gn::StringArrayTunnel;
  std::vector<ItemView> views(static_cast<size_t>(state.range(0)));
  for (auto& v : views)
    Bus::Add(gn::BroadcastKey::kSelectMusicTouched, Bus::Receiver::Of<&ItemView::DisableAlbumInfo>(&v));
  Bus::Notify(gn::BroadcastKey::kSelectMusicTouched, nullptr);  // warm-up

  engine::test::AllocationCounter counter;
  for (auto _ : state) Bus::Notify(gn::BroadcastKey::kSelectMusicTouched, nullptr);
  const long allocated = static_cast<long>(counter.Count());

  state.counters["allocations"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("Notify allocated");
  benchmark::DoNotOptimize(views.data());
  Bus::RemoveAll();
}
BENCHMARK(NotifyManyReceivers)->Arg(1)->Arg(16)->Arg(200);

}  // namespace

