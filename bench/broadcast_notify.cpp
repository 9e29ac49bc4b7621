// Sending a notice on the bus: one look-up and one call per receiver, and no
// allocation. The allocation count of the measured loop is reported as a
// counter; a notice that allocates fails the benchmark.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/broadcast_keys.h"

namespace {

std::atomic<long> allocations{0};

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

  const long before = allocations.load();
  for (auto _ : state) Bus::Notify(gn::BroadcastKey::kSelectMusicTouched, nullptr);
  const long allocated = allocations.load() - before;

  state.counters["allocations"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("Notify allocated");
  benchmark::DoNotOptimize(views.data());
  Bus::RemoveAll();
}
BENCHMARK(NotifyManyReceivers)->Arg(1)->Arg(16)->Arg(200);

}  // namespace

// The counting replacement pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
