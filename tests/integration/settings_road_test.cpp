// The settings road, headless on the manual clock against the stand-in
// server run as its own process, driven by scripted touches: a new guest
// reaches the calibration play; a second run reaches the lobby, opens the
// information popup's settings from the top bar and closes them, opens the
// help scene from the "more" menu (tabs, a second page, the probability
// page through the router) and goes back; saves an earphone delay of
// 0.35 s; clears the cache (every downloaded file but the asset list and the
// emblems goes, the soft restart downloads them again and logs the stored
// guest in); and answers the back key's quit question with OK.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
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
#include "features/settings/bluetooth_assist.h"
#include "features/settings/clear_data_assist.h"
#include "features/settings/exit_assist.h"
#include "play/session/game_control.h"
#include "tests/integration/game_run.h"

namespace gn {
namespace {

constexpr int kFrameLimit = 16000;
const char* const kTestKey = "0123456789abcdef0123456789ABCDEF";  // test key only

class SettingsRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GLINTNOVA_CIPHER_KEY", kTestKey, 1);
    serverData_ = integration::FreshFolder("gn_settings_server_");
    gameData_ = integration::FreshFolder("gn_settings_game_");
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
        std::vector<std::string>{"--master", content::DefaultSourceFolder(), "--port", std::to_string(port)});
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
  // The files under the game's data folder, relative to it.
  static std::vector<std::string> DataFiles() {
    std::vector<std::string> files;
    const std::filesystem::path root = AssetControl::PATH_FOLDER_DOCUMENT();
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec))
      if (it->is_regular_file()) files.push_back(std::filesystem::relative(it->path(), root).generic_string());
    return files;
  }

  std::filesystem::path serverData_, gameData_, shots_;
  std::unique_ptr<integration::DevServerProcess> server_;
};

TEST_F(SettingsRoad, HelpEarphoneDelayCacheClearingAndQuitFromTheLobby) {
  Start("settings_guest.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_TRUE(LoginControl::IsGuest());
  const int64_t objectId = LoginControl::AuthObjectId();
  // The tutorial's two reports, as the lobby makes them; the lobby's
  // first-visit helps count as seen on this device.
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
  // The tutorial play's back-key lock ends with the lobby's report of the
  // first step, made above by the test; a new process starts unlocked.
  SceneControl::SetIsTutorialBackbuttonLock(false);

  Start("settings_lobby.txt");
  ASSERT_TRUE(RunToShot(4)) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Help);
  // The probability tab's page went to the browser through the router.
  ASSERT_TRUE(RunToShot(5)) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  bool probability = false;
  for (const std::string& url : engine::Application::OpenedURLs())
    probability = probability || url.find("/cdn/page/probability_") != std::string::npos;
  EXPECT_TRUE(probability);

  std::vector<bool> earphone;
  BluetoothAssist::Open([&](bool ok) { earphone.push_back(ok); });
  ASSERT_TRUE(RunToShot(7)) << Where();
  EXPECT_EQ(earphone, std::vector<bool>{true});
  EXPECT_FLOAT_EQ(GameControl::BluetoothEarphonesDelayTime(), 0.35f);

  // The back key's quit question, cancelled: the run goes on.
  ASSERT_TRUE(RunToShot(8)) << Where();
  EXPECT_TRUE(ExitAssist::IsOpened());
  ASSERT_TRUE(Run([] { return !ExitAssist::IsOpened(); })) << Where();
  EXPECT_FALSE(engine::Application::IsQuitRequested());

  // Cache clearing: everything but the asset list and the emblems goes.
  const std::vector<std::string> before = DataFiles();
  ASSERT_GT(before.size(), 10u);
  std::vector<bool> clearing;
  ClearDataAssist::Open([&](bool ok) { clearing.push_back(ok); });
  ASSERT_TRUE(Run([] { return ClearDataAssist::IsOpened(); })) << Where();
  ASSERT_TRUE(Run([] { return !ClearDataAssist::IsOpened(); })) << Where();
  for (const std::string& file : DataFiles())
    EXPECT_TRUE(file == "data/a.json" || file.starts_with("image/emblem/")) << file;
  EXPECT_TRUE(clearing.empty());  // the restart answers nobody
  // The restart downloads again and logs the stored guest in.
  ASSERT_TRUE(RunToShot(10)) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(LoginControl::AuthObjectId(), objectId);
  EXPECT_GE(DataFiles().size(), before.size() - 5);
  EXPECT_FLOAT_EQ(GameControl::BluetoothEarphonesDelayTime(), 0.35f);  // a preference, outside the folder

  // The quit question's OK ends the run.
  Run();
  EXPECT_TRUE(engine::Application::IsQuitRequested()) << Where();
}

}  // namespace
}  // namespace gn
