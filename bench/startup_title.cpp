// The game's start, headless on the manual clock and cold (fresh data folder:
// every table is downloaded), against the stand-in server run as its own
// process: the game's own work from the start until the master data is done
// (the time spent inside the game's start and its frames, not the time spent
// waiting for the server's answers). Then the title screen's frame while it
// is not captured (headless draws nothing), beside one captured frame (drawn
// when its pixels are read) and one full-surface fill of the same frame.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/game_registration.h"
#include "content/tool/content_builder.h"
#include "content/tool/media_writer.h"
#include "data/asset/asset_control.h"
#include "engine/host/host.h"
#include "engine/render/render_pipeline.h"
#include "bench/road_run.h"
#include "bench/bench_support.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

using gn::integration::FreshFolder;

bool AssetsSettled() {
  const auto s = gn::AssetControl::State();
  return s == gn::AssetControl::STATE::Done || s == gn::AssetControl::STATE::Except;
}

void BM_ColdStartToMasterDataThenTitleFrames(benchmark::State& state) {
  benchroad::RoadServer server("gn_bench_server_", {"--master", gn::content::DefaultSourceFolder()});
  if (!server.error().empty()) {
    state.SkipWithError(server.error().c_str());
    return;
  }

  double bestStart = 1e9, bestFrame = 1e9, bestCaptured = 1e9, bestFill = 1e9;
  int64_t startFrames = 0;
  for (auto _ : state) {
    const fs::path gameData = FreshFolder("gn_bench_game_");
    // The terms are accepted by touches, as a new player does, so that the title goes on to the master data.
    engine::HostOptions options = benchroad::RoadOptions(gameData.string(), "accept_terms.txt");
    double work = 0;
    auto t0 = Clock::now();
    engine::Host::Start(options, &gn::BootGame);
    work += Seconds(t0);
    bool ok = true;
    while (ok && !AssetsSettled()) {
      auto s0 = Clock::now();
      ok = engine::Host::Step();
      work += Seconds(s0);
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // the server's answers arrive in real time
    }
    if (gn::AssetControl::State() != gn::AssetControl::STATE::Done) state.SkipWithError("the master data did not load");
    startFrames = engine::Host::FramesRun();
    state.SetIterationTime(work);
    bestStart = std::min(bestStart, work);

    // The title screen, frame after frame, not captured.
    for (int i = 0; i < 60; ++i) engine::Host::Step();
    constexpr int kFrames = 600;
    auto f0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) engine::Host::Step();
    bestFrame = std::min(bestFrame, Seconds(f0) / kFrames);

    // One captured frame: the frame, then the read of its pixels draws it.
    engine::RenderDevice* device = engine::RenderPipeline::device();
    if (device) {
      auto c0 = Clock::now();
      engine::Host::Step();
      auto pixels = device->ReadPixels();
      bestCaptured = std::min(bestCaptured, Seconds(c0));
    }
    // One full-surface fill of a surface of the frame's size.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
      for (int i = 0; i < 3; ++i) {
        auto s0 = Clock::now();
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 20, 30, 255));
        bestFill = std::min(bestFill, Seconds(s0));
      }
      SDL_FreeSurface(surface);
    }
    engine::Host::Stop();
    std::error_code ec;
    fs::remove_all(gameData, ec);
  }
  state.counters["start_work_ms"] = bestStart * 1e3;
  state.counters["start_frames"] = static_cast<double>(startFrames);
  state.counters["title_frame_us"] = bestFrame * 1e6;
  state.counters["captured_title_frame_us"] = bestCaptured * 1e6;
  state.counters["full_fill_us"] = bestFill * 1e6;
}
BENCHMARK(BM_ColdStartToMasterDataThenTitleFrames)->Iterations(benchsupport::Repeats(3))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
