// One read of a stored setting through the engine's preference store, as the
// play and the list views make it: a lookup of the device-wide key, nothing
// cached. The allocation count of the measured loop is reported as a
// counter; a read that allocates fails the benchmark.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/test_support.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "features/settings/setting.h"

namespace {

template <class Read>
void MeasureRead(benchmark::State& state, Read read) {
  const auto folder = std::filesystem::temp_directory_path() / "gn_bench_settings";
  std::filesystem::remove_all(folder);
  engine::Folders::SetFolders(folder.string());
  // A store with more than the six keys, as after a few sessions.
  for (int i = 0; i < 200; ++i) engine::Preferences::SetInt("key_" + std::to_string(i), i);
  gn::Setting::SetNoteSync(1);
  gn::Setting::SetCalibration(0.05f);
  gn::Setting::SetLocalNotice(false);
  benchmark::DoNotOptimize(read());  // warm-up

  engine::test::AllocationCounter counter;
  for (auto _ : state) benchmark::DoNotOptimize(read());
  const long allocated = static_cast<long>(counter.Count());

  state.counters["allocations"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("the read allocated");
  engine::Preferences::Close();
  engine::Folders::UseDefaultFolders();
  std::filesystem::remove_all(folder);
}

void NoteSyncRead(benchmark::State& state) { MeasureRead(state, [] { return gn::Setting::NoteSync(); }); }
void CalibrationRead(benchmark::State& state) { MeasureRead(state, [] { return gn::Setting::Calibration(); }); }
void LocalNoticeRead(benchmark::State& state) { MeasureRead(state, [] { return gn::Setting::LocalNotice(); }); }
BENCHMARK(NoteSyncRead);
BENCHMARK(CalibrationRead);
BENCHMARK(LocalNoticeRead);

}  // namespace
