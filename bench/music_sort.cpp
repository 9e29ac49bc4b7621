// The music list's costly steps over a catalogue of 300 songs in 8 groups:
// opening the song catalogue (wrappers and alphabetical places), and
// SortDisplayList for each sort and filter type from the same display list,
// with its allocations per iteration. Targets (release preset): Open 5 ms,
// each sort 0.1 ms without allocation, the first bonus sort of a day 2 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "app/shell/time_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "engine/core/allocation_counter_impl.h"
#include "engine/device/folders.h"
#include "features/select_music/catalogue/music_sort.h"
#include "features/select_music/group_control.h"
#include "features/select_music/music_control.h"

namespace {

template <class V>
void Open(const std::string& json, const char* name) {
  gn::TableType<gn::AssetKey<V>, V> type(name, [](const V& v) { return gn::AssetCode(v); });
  if (!gn::AssetControl::OpenStorage(json, type)) std::abort();
}

struct World {
  World() {
    std::string groups = "[", songs = "[";
    for (int g = 1; g <= 8; ++g)
      groups += (g > 1 ? "," : "") + std::string(R"({"code":)") + std::to_string(g) + R"(,"groupType":)" +
                std::to_string(g % 2) + "}";
    for (int s = 1; s <= 300; ++s) {
      const int mixed = (s * 7919) % 300;
      songs += (s > 1 ? "," : "") + std::string(R"({"code":)") + std::to_string(s) + R"(,"orderIndex":)" +
               std::to_string(mixed) + R"(,"secondOrderIndex":)" + std::to_string((s * 31) % 300) +
               R"(,"musicType":")" + std::to_string(s % 5) + R"(","groupData":)" + std::to_string(s % 8 + 1) +
               R"(,"releaseDate":)" + std::to_string(1'500'000'000'000 + int64_t{mixed} * 86'400'000) +
               R"(,"artistCode":"[]","image":"http://cdn.test/i)" + std::to_string(s) + R"(.png?1"})";
    }
    Open<gn::GroupData>(groups + "]", "GroupData");
    Open<gn::MusicData>(songs + "]", "MusicData");
    gn::GroupControl::Open();
    gn::MusicControl::Open();
    gn::TimeControl::SetServerTime(1'800'000'000'000);
    gn::TimeControl::Update();
  }
};

World& TheWorld() {
  static World world;
  return world;
}

void MusicOpen(benchmark::State& state) {
  TheWorld();
  for (auto _ : state) gn::MusicControl::Open();
}
BENCHMARK(MusicOpen)->Unit(benchmark::kMillisecond);

void SortDisplayList(benchmark::State& state) {
  TheWorld();
  const gn::MusicSortOptions options{static_cast<int32_t>(state.range(0)), 0, false};
  gn::MusicControl::UpdateDisplayList();
  gn::MusicControl::SortDisplayList(options);  // warm: the merge buffer and the day's bonus state
  int64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gn::MusicControl::UpdateDisplayList();
    state.ResumeTiming();
    engine::test::AllocationCounter counter;
    gn::MusicControl::SortDisplayList(options);
    allocations += counter.Count();
  }
  state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SortDisplayList)
    ->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(100)->Arg(101)->Arg(102)->Arg(103)->Arg(104)->Arg(105)
    ->Arg(150)->Arg(151)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
