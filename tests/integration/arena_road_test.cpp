// The arena road, headless on the manual clock against the stand-in server
// run as its own process: a new guest reaches the calibration play; a second
// run logs in through the whole login chain (its arena step answers at once)
// to the lobby, whose arena button shows that no arena runs (popup text 82,
// screenshot 70_arena_not_running.png in road_shots/<test name>/ of the build folder).
// The server is never asked about the arena.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/game_registration.h"
#include "app/shell/scene_control.h"
#include "client/client.h"
#include "client/command/game.h"
#include "content/tool/content_builder.h"
#include "content/tool/media_writer.h"
#include "data/asset/asset_control.h"
#include "engine/device/application.h"
#include "engine/device/preferences.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "features/account/login/login_control.h"
#include "features/league/arena/arena_control.h"
#include "play/session/game_control.h"
#include "tests/integration/game_run.h"

namespace gn {
namespace {

constexpr int kFrameLimit = 16000;
const char* const kTestKey = "0123456789abcdef0123456789ABCDEF";  // test key only

class ArenaRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GLINTNOVA_CIPHER_KEY", kTestKey, 1);
    serverData_ = integration::FreshFolder("gn_arena_server_");
    gameData_ = integration::FreshFolder("gn_arena_game_");
    const auto content = serverData_ / "content";
    std::filesystem::create_directories(content);
    // The content names the CDN by the server's port: a first start finds a
    // free port, the second serves the content built for it.
    server_ = std::make_unique<integration::DevServerProcess>(serverData_, content);
    ASSERT_GT(server_->port(), 0);
    const int port = server_->port();
    std::string error;
    ASSERT_TRUE(content::BuildContent(
        {content.string(), "http://127.0.0.1:" + std::to_string(port) + "/cdn/", content::DefaultSourceFolder(), kTestKey},
        &error))
        << error;
    ASSERT_TRUE(integration::ShareSampleMedia(content, &error)) << error;
    server_.reset();
    server_ = std::make_unique<integration::DevServerProcess>(
        serverData_, content,
        std::vector<std::string>{"--master", content::DefaultSourceFolder(), "--port", std::to_string(port), "--call-log",
                                 (serverData_ / "calls.log").string()});
    ASSERT_EQ(server_->port(), port);
    setenv("GLINTNOVA_MANIFEST_URL", ("http://127.0.0.1:" + std::to_string(port) + "/manifest/").c_str(), 1);
    // Each test its own folder: roads running side by side write the same
    // shot names.
    shots_ = std::filesystem::path(GN_ROAD_SHOTS_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(shots_);
  }
  void TearDown() override {
    engine::Host::Stop();
    server_.reset();
    unsetenv("GLINTNOVA_MANIFEST_URL");
    std::filesystem::remove_all(serverData_);
    std::filesystem::remove_all(gameData_);
  }

  void Start(const std::string& script) {
    engine::HostOptions options;
    options.headless = true;
    options.manualClock = true;
    options.frames = kFrameLimit;
    options.dataFolder = gameData_.string();
    options.logLevel = getenv("GN_ROAD_LOG") ? atoi(getenv("GN_ROAD_LOG")) : 1;
    options.script = std::string(GN_ROAD_SCRIPTS_DIR) + "/" + script;
    options.scriptShots = shots_.string();
    engine::Host::Start(options, &BootGame);
    ASSERT_NE(engine::Host::Script(), nullptr);
  }
  bool Run(const std::function<bool()>& done = {}) {
    while (engine::Host::Step()) {
      if (done ? done() : engine::Host::Script()->Done()) return true;
      integration::PaceFrame();
    }
    return done ? done() : engine::Host::Script()->Done();
  }
  bool RunToShot(size_t count) {
    return Run([count] { return engine::Host::Script()->ShotsWritten().size() >= count; });
  }
  std::string Where() const {
    return engine::Host::Script()->Error() + " (" + std::to_string(engine::Host::FramesRun()) + " frames, scene " +
           std::string(SceneControl::SceneName(SceneControl::SceneId())) + ")";
  }
  // The commands the server was called with, one "class/method" a line.
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    std::ifstream in(serverData_ / "calls.log");
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
  }

  std::filesystem::path serverData_, gameData_, shots_;
  std::unique_ptr<integration::DevServerProcess> server_;
};

TEST_F(ArenaRoad, TheLobbysArenaButtonSaysNoArenaRunsAndTheServerIsNeverAsked) {
  Start("settings_guest.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_TRUE(LoginControl::IsGuest());
  bool first = false;
  Game::tutorialStepComplete([&](const Client::Handle&, const auto&) { first = true; }, 0);
  ASSERT_TRUE(Run([&] { return first; }));
  bool answered = false;
  Game::tutorialStepComplete([&](const Client::Handle&, const auto&) { answered = true; }, 1);
  ASSERT_TRUE(Run([&] { return answered; }));
  for (const char* topic : {"League", "Music", "Card", "CardBook", "Message", "Store", "NovaLeague", "NovaMusic"})
    engine::Preferences::SetString(std::string("help_full_") + topic, "True");
  engine::Preferences::Save();
  engine::Host::Stop();
  SceneControl::SetIsTutorialBackbuttonLock(false);

  const size_t before = Calls().size();
  Start("arena_lobby.txt");
  ASSERT_TRUE(RunToShot(1)) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  ASSERT_TRUE(Run()) << Where();
  const std::vector<std::string> calls = Calls();
  // The second run logged in again (the chain's steps were asked for) ...
  EXPECT_GT(calls.size(), before);
  EXPECT_NE(std::find(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end(), "Account/login"), calls.end());
  // ... and no arena call reached the server, the chain's arena step
  // included.
  for (const std::string& call : calls) EXPECT_FALSE(call.starts_with("Arena/")) << call;
  std::optional<int32_t> rank;
  ArenaControl::GetRank([&](int32_t code) { rank = code; });
  EXPECT_EQ(rank, 1000) << "at once";
  EXPECT_TRUE(std::filesystem::exists(shots_ / "70_arena_not_running.png"));
}

}  // namespace
}  // namespace gn
