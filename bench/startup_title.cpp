// The game's start, headless on the manual clock and cold (fresh data folder:
// every table is downloaded), against the stand-in server run as its own
// process: the game's own work from the start until the master data is done
// (the time spent inside the game's start and its frames, not the time spent
// waiting for the server's answers). Then the title screen's frame while it
// is not captured (headless draws nothing), beside one captured frame (drawn
// when its pixels are read) and one full-surface fill of the same frame.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "app/shell/game_registration.h"
#include "content/tool/content_builder.h"
#include "data/asset/asset_control.h"
#include "engine/host/host.h"
#include "engine/render/render_pipeline.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
const char* const kTestKey = "0123456789abcdef0123456789ABCDEF";  // test key only

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

fs::path FreshFolder(const char* name) {
  std::random_device random;
  auto folder = fs::temp_directory_path() / (std::string(name) + std::to_string(random()));
  fs::create_directories(folder);
  return folder;
}

// The stand-in server as a child process; it prints its port first.
class DevServerProcess {
 public:
  DevServerProcess(const fs::path& data, const fs::path& content) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      execl(GN_DEVSERVER_EXE, GN_DEVSERVER_EXE, "--port", "0", "--data", data.c_str(), "--content", content.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    stream_ = fdopen(out[0], "r");
    if (stream_ == nullptr || std::fscanf(stream_, "%d", &port_) != 1) port_ = 0;
  }
  ~DevServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (stream_ != nullptr) std::fclose(stream_);
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = 0;
  FILE* stream_ = nullptr;
  int port_ = 0;
};

bool AssetsSettled() {
  const auto s = gn::AssetControl::State();
  return s == gn::AssetControl::STATE::Done || s == gn::AssetControl::STATE::Except;
}

void BM_ColdStartToMasterDataThenTitleFrames(benchmark::State& state) {
  setenv("GLINTNOVA_CIPHER_KEY", kTestKey, 1);
  const fs::path serverData = FreshFolder("gn_bench_server_");
  const fs::path content = serverData / "content";
  fs::create_directories(content);
  DevServerProcess server(serverData, content);
  if (server.port() <= 0) {
    state.SkipWithError("no stand-in server");
    return;
  }
  std::string error;
  if (!gn::content::BuildContent({content.string(), "http://127.0.0.1:" + std::to_string(server.port()) + "/cdn/",
                                  gn::content::DefaultSourceFolder(), kTestKey},
                                 &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  setenv("GLINTNOVA_MANIFEST_URL", ("http://127.0.0.1:" + std::to_string(server.port()) + "/manifest/").c_str(), 1);

  double bestStart = 1e9, bestFrame = 1e9, bestCaptured = 1e9, bestFill = 1e9;
  int64_t startFrames = 0;
  for (auto _ : state) {
    const fs::path gameData = FreshFolder("gn_bench_game_");
    engine::HostOptions options;
    options.headless = true;
    options.manualClock = true;
    options.frames = 100000;
    options.dataFolder = gameData.string();
    options.logLevel = 1;
    options.width = 1280;
    options.height = 720;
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
BENCHMARK(BM_ColdStartToMasterDataThenTitleFrames)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
