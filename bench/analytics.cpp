// One analytics event through the tracking control into the desktop
// recorder, as any screen sends it: the line is buffered in the local event
// file and logged. An event costing more than 2 µs on average fails the
// benchmark; so does a run of 100,000 events that leaves either file beyond
// its bound.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/device/folders.h"
#include "engine/services/analytics.h"
#include "services/tracking/tracking_control.h"
#include "bench/bench_support.h"

namespace {

namespace fs = std::filesystem;

struct RecorderFolder {
  RecorderFolder() : path(fs::temp_directory_path() / "gn_bench_analytics") {
    fs::remove_all(path);
    auto recorder = std::make_unique<engine::DesktopAnalytics>(path.string());
    file = recorder->FilePath();
    engine::Analytics::Install(std::move(recorder));
  }
  ~RecorderFolder() {
    engine::Analytics::Install(nullptr);
    fs::remove_all(path);
  }
  fs::path path;
  std::string file;
};

std::string error_;  // the failure text outlives the run that reports it

void Send(int64_t i) {
  gn::TrackingControl::TrackEvent("01_economy", "04_earnDiamond", "normal", {}, "quantity", i, "PAID_message", i / 2,
                                  "FREE_message", i - i / 2);
}

void TrackEventThroughTheDesktopRecorder(benchmark::State& state) {
  RecorderFolder folder;
  Send(0);  // the file opened
  int64_t i = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) Send(++i);
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(state.iterations());
  state.counters["us_per_event"] = us;
  if (benchsupport::HoldsTimeBudget() && us > 2.0) {
    error_ = "an event took " + std::to_string(us) + " us on average, more than 2";
    state.SkipWithError(error_.c_str());
  }
}
// A fixed count: the library's first trial runs of one or ten events would
// measure the file's first write alone.
BENCHMARK(TrackEventThroughTheDesktopRecorder)->Iterations(benchsupport::Smoke() ? 100 : 200000);

void HundredThousandEventsStayWithinTheBound(benchmark::State& state) {
  for (auto _ : state) {
    RecorderFolder folder;
    for (int64_t i = 0; i < 100000; ++i) Send(i);
    auto& recorder = static_cast<engine::DesktopAnalytics&>(engine::Analytics::Current());
    recorder.Flush();
    const auto limit = engine::DesktopAnalytics::kFileLimit;
    if (fs::file_size(folder.file) > limit || !fs::exists(folder.file + ".1") ||
        fs::file_size(folder.file + ".1") > limit || fs::exists(folder.file + ".2"))
      state.SkipWithError("the event files passed their bound");
  }
}
BENCHMARK(HundredThousandEventsStayWithinTheBound)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
