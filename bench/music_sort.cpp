// The music list's costly steps over the sample catalogue (content/data: 300
// shown songs over 27 groups, 53 artists): opening the song catalogue
// (wrappers, paths and alphabetical places), SortDisplayList for each sort
// and filter type from the same display list with its allocations per
// iteration, and the first bonus sort of a day (the anniversary state
// brought up to date for every song). Targets (release preset): Open 5 ms,
// each sort 0.1 ms without allocation, the first bonus sort of a day 2 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "app/shell/time_control.h"
#include "bench/sample_tables.h"
#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "engine/core/test_support.h"
#include "engine/device/folders.h"
#include "features/select_music/catalogue/music_sort.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/music_control.h"

namespace {

using benchsample::Open;

constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kStartMs = 1'800'000'000'000;

struct World {
  World() {
    Open<gn::LocaleData>("LocaleData");
    Open<gn::ArtistData>("ArtistData");
    Open<gn::MajorGroupData>("MajorGroupData");
    Open<gn::GroupData>("GroupData");
    Open<gn::MusicData>("MusicData");
    gn::ArtistControl::Open();
    gn::MajorGroupControl::Open();
    gn::GroupControl::Open();
    gn::MusicControl::Open();
    gn::TimeControl::SetServerTime(kStartMs);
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

// Each iteration on the next day: the first FILTER_BONUS sort of that day
// brings every song's anniversary state up to date.
void FirstBonusSortOfADay(benchmark::State& state) {
  TheWorld();
  const gn::MusicSortOptions options{103, 0, false};
  int64_t day = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gn::TimeControl::SetServerTime(kStartMs + ++day * kDayMs);
    gn::TimeControl::Update();
    gn::MusicControl::UpdateDisplayList();
    state.ResumeTiming();
    gn::MusicControl::SortDisplayList(options);
  }
  gn::TimeControl::SetServerTime(kStartMs);
  gn::TimeControl::Update();
}
BENCHMARK(FirstBonusSortOfADay)->Unit(benchmark::kMicrosecond);

}  // namespace
