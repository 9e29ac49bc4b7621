// The real game, started as scripts/play starts it (the stand-in server with
// a key file, the game's settings.conf naming the key and the manifest
// address), headless on the manual clock. On that running game: what its own
// start-up installed (the error log's state, the screen ratio, the entry
// object's canvases, its native messages) and the maintenance path, with and
// without a web view.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/shell/debug_control.h"
#include "app/shell/game_registration.h"
#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/shell/screen_ex.h"
#include "app/shell/startup.h"
#include "app/shell/system_control.h"
#include "app/shell/system_popups.h"
#include "app/shell/version_control.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "app/ui/kit/two_d_system.h"
#include "content/tool/content_builder.h"
#include "data/asset/asset_control.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builder.h"
#include "engine/host/host.h"
#include "engine/log/logger.h"
#include "foundation/debug_x.h"
#include "native/video/video_control_component.h"
#include "engine/services/web_view.h"
#include "features/store/catalogue/currency_sprites.h"
#include "features/store/catalogue/payment_category_control.h"
#include "services/recording_webview.h"
#include "tests/integration/game_run.h"

namespace gn {
namespace {

using integration::DevServerProcess;
using integration::FreshFolder;

constexpr int kFrameLimit = 3000;
const char* const kTestKey = "0123456789abcdef0123456789ABCDEF";  // test key only

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The value of one "* name:" line of an error-log entry.
std::string Field(const std::string& entry, const std::string& name) {
  const std::string head = "\r\n* " + name + ":";
  const size_t at = entry.find(head);
  if (at == std::string::npos) return "(missing)";
  const size_t from = at + head.size();
  return entry.substr(from, entry.find("\r\n", from) - from);
}

// A manifest of the stand-in server whose maintenance page is its own.
std::string MaintenanceManifest() {
  return R"({"ActiveVersion_Android":"","ServerUrl":"{base}/api","TermsVersion":"1",)"
         R"("MusicRankServerUrl":"{base}/ranking/","Cryption":"1","OfferwallSuffix":"",)"
         R"("MaintenanceUrl":"{base}/maintenance/xxxxxx.html","ProbabilityUrl":"","DateOfBirth":"1",)"
         R"("furl_jp":"","furl_zh":"","TesterIp":[]})";
}

class GameRun : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Host::Stop();
    server_.reset();
    std::filesystem::remove_all(root_);
  }

  // The stand-in server (with the given manifest, or its own), the sample
  // content, the game's settings file; then the game's own start-up.
  void Start(const std::string& manifest = {}, const std::string& script = {}) {
    root_ = FreshFolder("gn_seams_");
    const auto serverData = root_ / "server", content = root_ / "content", game = root_ / "game";
    for (const auto& folder : {serverData, content, game}) std::filesystem::create_directories(folder);
    const auto keyFile = root_ / "key";
    std::ofstream(keyFile) << kTestKey;
    std::vector<std::string> flags = {"--key-file", keyFile.string()};
    if (!manifest.empty()) {
      std::ofstream(root_ / "manifest.json") << manifest;
      flags.insert(flags.end(), {"--manifest", (root_ / "manifest.json").string()});
    }
    server_ = std::make_unique<DevServerProcess>(serverData, content, flags);
    ASSERT_GT(server_->port(), 0);
    std::string error;
    ASSERT_TRUE(content::BuildContent(
        {content.string(), server_->BaseUrl() + "/cdn/", content::DefaultSourceFolder(), kTestKey}, &error))
        << error;
    std::ofstream(game / "settings.conf") << "GLINTNOVA_CIPHER_KEY=" << kTestKey << "\n"
                                          << "GLINTNOVA_MANIFEST_URL=" << server_->BaseUrl() << "/manifest/\n";
    engine::HostOptions options;
    options.headless = true;
    options.manualClock = true;
    options.frames = kFrameLimit;
    options.dataFolder = game.string();
    options.logLevel = 1;
    if (!script.empty()) options.script = std::string(GN_ROAD_SCRIPTS_DIR) + "/" + script;
    engine::Host::Start(options, &BootGame);
  }

  // Steps frames (answers of the server arrive in real time) until `done`
  // holds; false when the run ended first.
  static bool RunUntil(const std::function<bool()>& done) {
    while (!done()) {
      if (!engine::Host::Step()) return false;
      integration::PaceFrame();
    }
    return true;
  }

  std::string Page() const { return server_->BaseUrl() + "/maintenance/jaJP.html"; }

  std::filesystem::path root_;
  std::unique_ptr<DevServerProcess> server_;
};

TEST_F(GameRun, TheBootedGameInstalledItsOwnSeams) {
  Start({}, "accept_terms.txt");
  ASSERT_TRUE(RunUntil([] {
    return SceneControl::SceneId() == SCENE_TYPE::Title && AssetControl::State() == AssetControl::STATE::Done;
  })) << "the game did not reach the title scene with its master data";

  // An error-log entry of the running game reports its state.
  Ext::DebugX::LogWarning("a warning of the running game");
  const std::string log = ReadFile(DebugControl::ErrorLogFilePath());
  const std::string entry = log.substr(log.rfind("\r\n----------"));
  ASSERT_NE(entry.find("a warning of the running game"), std::string::npos) << entry;
  EXPECT_EQ(Field(entry, "version").substr(0, Field(entry, "version").find(',')),
            VersionControl::VersionStringDevelopment());
  EXPECT_EQ(Field(entry, "asset"),
            std::to_string(Client::apiVersion()) + ", i:" + std::to_string(AssetControl::InstalledAssetVersion()));
  EXPECT_NE(Client::apiVersion(), 0);
  EXPECT_EQ(Field(entry, "scene"), "Title");
  EXPECT_EQ(Field(entry, "restart"), "0");
  EXPECT_NE(Field(entry, "wwwfile.ramcache size").find("count:"), std::string::npos);
  EXPECT_NE(entry.find("\r\n* wwwfile.worker[0]:"), std::string::npos) << "the loader's workers are listed";

  // The design size is the live 2D layer's; the ratio fits it into the screen.
  EXPECT_EQ(ScreenEx::Real(), engine::Vector2(1280, 720));
  EXPECT_EQ(ScreenEx::Manual(), engine::Vector2(1136, 640));
  ASSERT_TRUE(std::isfinite(ScreenEx::Ratio()));
  EXPECT_FLOAT_EQ(ScreenEx::Ratio(), std::min(1280.0f / 1136.0f, 720.0f / 640.0f));

  // The entry object's shared canvases and event system.
  Startup* startup = Startup::Instance();
  ASSERT_NE(startup, nullptr);
  EXPECT_TRUE(startup->backgroundCanvas);
  EXPECT_TRUE(startup->foregroundCanvas);
  EXPECT_TRUE(startup->eventSystem);
  // The pop-up root's currency sprite set: one picture per currency.
  using Cash = PaymentCategoryControl::PaymentCash;
  for (Cash::TYPE type : {Cash::TYPE::Diamond, Cash::TYPE::RhythmPoint, Cash::TYPE::Headphone, Cash::TYPE::VintreCoin})
    EXPECT_EQ(Cash::GetSprite(type), CurrencySprite(type)) << static_cast<int>(type);
  EXPECT_NE(Cash::GetSprite(Cash::TYPE::Diamond), nullptr);

  // Native messages: percent-decoded values; a key given twice makes the
  // message unreadable, which is logged once and changes nothing.
  int unreadable = 0;
  const auto listener = engine::Logger::AddListener([&unreadable](const std::string& text, const std::string&,
                                                                  engine::LogType) {
    if (text.find("cannot be read") != std::string::npos) ++unreadable;
  });
  const std::string entryObject = startup->gameObject()->name();
  auto send = [&entryObject](const char* text) {
    engine::Application::SendNativeMessage(entryObject, "OnMessage", text);
    return engine::Host::Step();
  };
  ASSERT_TRUE(send("glintnova://app?onPause=%74rue"));
  EXPECT_TRUE(SystemControl::IsPaused());
  ASSERT_TRUE(send("glintnova://app?onPause=true&onPause=false"));
  EXPECT_TRUE(SystemControl::IsPaused()) << "the repeated key is not read as either value";
  EXPECT_EQ(unreadable, 1);
  ASSERT_TRUE(send("glintnova://app?onPause=false"));
  EXPECT_FALSE(SystemControl::IsPaused());
  engine::Logger::RemoveListener(listener);
  EXPECT_LT(engine::Host::FramesRun(), kFrameLimit);
}

// The backgrounds (the movie's canvas and the entry object's background
// canvas) are drawn behind the scene, in both kinds of scene: the title's
// canvas covers them, and neither the 2D camera nor the sprite kit's UI
// camera wipes them where the scene draws nothing. Marks of plain colour
// stand in for the movie's picture, which changes from frame to frame.
TEST_F(GameRun, TheBackgroundsAreDrawnBehindTheScene) {
  Start({}, "accept_terms.txt");
  engine::Canvas* scene = nullptr;
  ASSERT_TRUE(RunUntil([&scene] {
    engine::GameObject* title = SceneControl::SceneObject();
    const bool open = title && SceneControl::SceneId() == SCENE_TYPE::Title && !SceneControl::IsLoading();
    scene = open ? title->GetComponentInChildren<engine::Canvas>() : nullptr;
    return scene != nullptr;
  })) << "the title's canvas did not open";
  Startup* startup = Startup::Instance();
  ASSERT_NE(startup, nullptr);
  engine::Transform* movie = startup->transform()->Find(VideoControlComponent::kPath);
  ASSERT_NE(movie, nullptr);

  using engine::ui::Look;
  using engine::ui::Place;
  const engine::Color32 red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0);
  engine::ui::MakeImage(*movie->parent()->gameObject(), "MovieMark", Place::Fill(), Look::Of(red.ToColor()));
  engine::ui::MakeImage(*startup->backgroundCanvas->gameObject(), "BackgroundMark",
                        Place{{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {}}, Look::Of(blue.ToColor()));
  // The left and the right quarter of the screen's middle row.
  auto row = [] {
    EXPECT_TRUE(engine::Host::Step());
    auto frame = engine::RenderPipeline::device()->ReadPixels();
    const int y = frame->height() / 2;
    return std::pair{frame->GetPixel(frame->width() / 4, y), frame->GetPixel(frame->width() * 3 / 4, y)};
  };

  scene->gameObject()->SetActive(false);
  EXPECT_EQ(row(), std::pair(blue, red)) << "through the 2D camera";
  engine::Camera* twoD = Ext::Quarn3D::_2DSystem::Camera().get();
  engine::Camera* ui = startup->MainUICamera->GetComponent<engine::Camera>();
  twoD->SetEnabled(false);
  ui->SetEnabled(true);
  EXPECT_EQ(row(), std::pair(blue, red)) << "through the UI camera";
  ui->SetEnabled(false);
  twoD->SetEnabled(true);

  scene->gameObject()->SetActive(true);
  engine::ui::MakeImage(*scene->gameObject(), "SceneMark", Place::Fill(), Look::Of(green.ToColor()));
  EXPECT_EQ(row(), std::pair(green, green)) << "the scene's canvas covers the backgrounds";
}

TEST_F(GameRun, MaintenanceShowsThePageInTheWebView) {
  // The game's own web view over the recording page engine.
  auto provider = std::make_unique<engine::RecordingWebViewProvider>();
  engine::RecordingWebViewProvider* pages = provider.get();
  engine::WebViewProvider::Install(std::move(provider));
  Start(MaintenanceManifest());
  auto shown = [] {
    IWebviewRoot* web = WebviewManager::Root();
    return web && web->IsShow();
  };
  ASSERT_TRUE(RunUntil(shown)) << "the page was not shown";
  EXPECT_EQ(NetworkControl::State(), NetworkControl::STATE::MaintenanceWebview);
  ASSERT_TRUE(pages->LastPage());
  EXPECT_EQ(pages->LastPage()->loads, std::vector<std::string>{Page()});
  EXPECT_TRUE(SystemPopups::OpenPopups().empty());
  // Shown, not quit: the game runs on until the page is closed.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(engine::Host::Step());
  WebviewManager::Hide();
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  EXPECT_FALSE(engine::Host::Step());
  engine::WebViewProvider::Install(nullptr);
}

TEST_F(GameRun, MaintenanceWithoutAWebViewGivesThePopupWithThePageAddress) {
  Start(MaintenanceManifest());
  ASSERT_TRUE(RunUntil([] { return SystemPopups::IsOpen(SystemPopup::ServerMaintenance); }))
      << "the maintenance popup did not open";
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(engine::Host::Step()) << "the game quit while the popup was up";
  ASSERT_TRUE(SystemPopups::Answer(true));
  EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{Page()});
  EXPECT_TRUE(engine::Application::IsQuitRequested());
}

}  // namespace
}  // namespace gn
