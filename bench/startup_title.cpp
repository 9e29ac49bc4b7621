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
#include "tests/integration/game_run.h"
#include "bench/bench_support.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
const char* const kTestKey = "0123456789abcdef0123456789ABCDEF";  // test key only

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

using gn::integration::FreshFolder;

bool AssetsSettled() {
  const auto s = gn::AssetControl::State();
  return s == gn::AssetControl::STATE::Done || s == gn::AssetControl::STATE::Except;
}

void BM_ColdStartToMasterDataThenTitleFrames(benchmark::State& state) {
  setenv("GLINTNOVA_CIPHER_KEY", kTestKey, 1);
  const fs::path serverData = FreshFolder("gn_bench_server_");
  const fs::path content = serverData / "content";
  fs::create_directories(content);
  // As the game's runs start it: the server, the content built for its
  // port, then the server again on that port, reading its rows from it.
  const std::vector<std::string> master{"--master", gn::content::DefaultSourceFolder()};
  auto server = std::make_unique<gn::integration::DevServerProcess>(serverData, content, master);
  const int port = server->port();
  if (port <= 0) {
    state.SkipWithError("no stand-in server");
    return;
  }
  std::string error;
  if (!gn::content::BuildContent({content.string(), "http://127.0.0.1:" + std::to_string(port) + "/cdn/",
                                  gn::content::DefaultSourceFolder(), kTestKey},
                                 &error) ||
      !gn::content::WriteSampleMedia(content.string(), gn::content::DefaultSourceFolder(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  server.reset();
  std::vector<std::string> flags = master;
  flags.insert(flags.end(), {"--port", std::to_string(port)});
  server = std::make_unique<gn::integration::DevServerProcess>(serverData, content, flags);
  if (server->port() != port) {
    state.SkipWithError("the stand-in server did not start again");
    return;
  }
  setenv("GLINTNOVA_MANIFEST_URL", ("http://127.0.0.1:" + std::to_string(port) + "/manifest/").c_str(), 1);

  double bestStart = 1e9, bestFrame = 1e9, bestCaptured = 1e9, bestFill = 1e9;
  int64_t startFrames = 0;
  for (auto _ : state) {
    const fs::path gameData = FreshFolder("gn_bench_game_");
    engine::HostOptions options;
    options.headless = true;
    options.manualClock = true;
    options.frames = 100000;
    options.dataFolder = gameData.string();
    options.logLevel = getenv("GN_BENCH_LOG") ? atoi(getenv("GN_BENCH_LOG")) : 1;
    options.width = 1280;
    options.height = 720;
    // The terms are accepted by touches, as a new player does, so that the title goes on to the master data.
    options.script = std::string(GN_SOURCE_DIR) + "/tests/integration/scripts/accept_terms.txt";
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
  unsetenv("GLINTNOVA_MANIFEST_URL");
  std::error_code ec;
  fs::remove_all(serverData, ec);
  state.counters["start_work_ms"] = bestStart * 1e3;
  state.counters["start_frames"] = static_cast<double>(startFrames);
  state.counters["title_frame_us"] = bestFrame * 1e6;
  state.counters["captured_title_frame_us"] = bestCaptured * 1e6;
  state.counters["full_fill_us"] = bestFill * 1e6;
}
BENCHMARK(BM_ColdStartToMasterDataThenTitleFrames)->Iterations(benchsupport::Repeats(3))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
