#pragma once
// The real game's runs for the benchmarks, as the roads run it: the
// stand-in server as its own process on a free loopback port with the
// sample content built for that port, and the game started headless on the
// manual clock through the host, with a script of touches.

#include <filesystem>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/game_registration.h"
#include "client/command/game.h"
#include "content/tool/content_builder.h"
#include "engine/device/preferences.h"
#include "engine/core/test_support.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "engine/native/native_glue.h"
#include "play/loading/ingame_loading_scene.h"
#include "play/session/game_control.h"
#include "tests/integration/game_run.h"

namespace benchroad {

inline constexpr const char* kTestKey = "0123456789abcdef0123456789ABCDEF";  // test key only

// The stand-in server with its content; its folder goes with it.
class RoadServer {
 public:
  // `flags` are the server's own beyond its folders and port; an empty
  // error() when it runs.
  RoadServer(const char* prefix, std::vector<std::string> flags) {
    setenv("GLINTNOVA_CIPHER_KEY", kTestKey, 1);
    data_ = gn::integration::FreshFolder(prefix);
    const auto content = data_ / "content";
    std::filesystem::create_directories(content);
    // The server reads its own rows from the content at start: it starts
    // again on the same port once the content holds them.
    process_ = std::make_unique<gn::integration::DevServerProcess>(data_, content, flags);
    const int port = process_->port();
    if (port <= 0) {
      error_ = "no stand-in server";
      return;
    }
    if (!gn::content::BuildContent({content.string(), "http://127.0.0.1:" + std::to_string(port) + "/cdn/",
                                    gn::content::DefaultSourceFolder(), kTestKey},
                                   &error_) ||
        !gn::integration::ShareSampleMedia(content, &error_))
      return;
    process_.reset();
    flags.insert(flags.end(), {"--port", std::to_string(port)});
    process_ = std::make_unique<gn::integration::DevServerProcess>(data_, content, flags);
    if (process_->port() != port) {
      error_ = "the stand-in server did not start again";
      return;
    }
    setenv("GLINTNOVA_MANIFEST_URL", (Url() + "/manifest/").c_str(), 1);
  }
  ~RoadServer() {
    process_.reset();
    unsetenv("GLINTNOVA_MANIFEST_URL");
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }
  RoadServer(const RoadServer&) = delete;
  RoadServer& operator=(const RoadServer&) = delete;

  const std::string& error() const { return error_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(process_ ? process_->port() : 0); }

 private:
  std::filesystem::path data_;
  std::unique_ptr<gn::integration::DevServerProcess> process_;
  std::string error_;
};

// The host's options of a road's start: headless, manual clock, a script of
// tests/integration/scripts/ (none for an empty name).
inline engine::HostOptions RoadOptions(const std::string& dataFolder, const std::string& script) {
  engine::HostOptions options;
  options.headless = true;
  options.manualClock = true;
  options.frames = 1'000'000;
  options.dataFolder = dataFolder;
  options.logLevel = getenv("GN_BENCH_LOG") ? atoi(getenv("GN_BENCH_LOG")) : 1;
  options.width = 1280;
  options.height = 720;
  if (!script.empty()) options.script = std::string(GN_SOURCE_DIR) + "/tests/integration/scripts/" + script;
  return options;
}

// Steps paced frames until `done` holds (or the script is done), at most
// `limit` frames; false when the run or its script stops first. After each
// frame the null audio device plays what the manual clock advanced (its own
// pumping is off: a song keeps the clock's pace).
inline bool RunUntil(const std::function<bool()>& done, int64_t limit = 20000) {
  for (int64_t i = 0; i < limit; ++i) {
    if (!engine::Host::Step()) return false;
    engine::NullAudioDevice().Pump();
    if (done ? done() : engine::Host::Script()->Done()) return true;
    gn::integration::PaceFrame();
  }
  return false;
}

// One host step (the engine's whole frame), timed, with the heap
// allocations made inside it.
struct TimedStep {
  bool stepped = false;
  double micros = 0;
  int64_t allocations = 0;
};

inline TimedStep TimedHostStep() {
  TimedStep step;
  engine::test::AllocationCounter counter;
  const auto begin = std::chrono::steady_clock::now();
  step.stepped = engine::Host::Step();
  const auto end = std::chrono::steady_clock::now();
  step.allocations = counter.Count();
  step.micros = std::chrono::duration<double, std::micro>(end - begin).count();
  return step;
}

// More commands for the running script, played to their end.
inline bool Then(const std::string& commands, std::string* error) {
  if (!engine::Host::Script()->Parse(commands, error)) return false;
  const bool done = RunUntil({}) && !engine::Host::Script()->Failed();
  if (!done && error) *error = "script: " + engine::Host::Script()->Error();
  return done;
}

// A start of the game on the road's server, its script's touches and shots
// in the run's folders, a song paced by the manual clock (the null audio
// device's own pumping off: RunUntil pumps it after each frame).
inline void StartGame(const RoadServer& server, const std::filesystem::path& game, const char* script) {
  engine::HostOptions options = RoadOptions(game.string(), script);
  options.scriptShots = (game / "shots").string();
  options.scriptServer = server.Url();
  engine::Host::Start(options, &gn::BootGame);
  engine::NullAudioDevice().SetAutoPump(false);
}

// A new guest through the calibration play's loading and both tutorial
// reports, the first-visit helps counted as seen, and the game stopped: its
// next start in `game` is a returning player's (to_lobby.txt). An empty
// string, or what stopped it.
inline std::string NewGuestPastTheTutorial(const RoadServer& server, const std::filesystem::path& game) {
  StartGame(server, game, "new_guest.txt");
  if (!RunUntil({})) return "the new guest's road: " + engine::Host::Script()->Error();
  // The road ends a few frames into the calibration play's loading, whose
  // play atlas decodes on a worker that the stop does not wait for: the
  // loading goes on until the atlas is in, so that no decode of the first
  // start runs on into the second start's count.
  if (!RunUntil([] { return static_cast<bool>(gn::IngameLoadingScene::Datas.LoadedIngameAtlas4); }, 3600))
    return "the calibration play's atlas";
  for (int32_t step : {0, 1}) {
    bool answered = false;
    gn::Game::tutorialStepComplete([&](const gn::Client::Handle&, const auto&) { answered = true; }, step);
    if (!RunUntil([&] { return answered; })) return "the tutorial's report";
  }
  for (const char* topic : {"League", "Music", "Card", "CardBook", "Message", "Store", "NovaLeague", "NovaMusic"})
    engine::Preferences::SetString(std::string("help_full_") + topic, "True");
  engine::Preferences::Save();
  engine::Host::Stop();
  gn::GameControl::SetPlayMode(gn::GameControl::PLAYMODE_TYPE::Game);
  return {};
}

}  // namespace benchroad
