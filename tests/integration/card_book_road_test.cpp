// The card book on the player's road, headless on the manual clock against
// the stand-in server run as its own process: a new guest goes through the
// tutorial (its card pack enters the card book at the next login), then a
// returning run opens the card book from the lobby's button, a group's
// detail, the all-cards popup, and goes back to the lobby, all through the
// host's scripted touches (tests/integration/scripts/card_book.txt).
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/shell/game_registration.h"
#include "app/shell/scene_control.h"
#include "client/command/game.h"
#include "client/network_handler.h"
#include "content/tool/content_builder.h"
#include "content/tool/media_writer.h"
#include "engine/device/preferences.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/card_book_scene.h"
#include "features/card_book/card_book_view.h"
#include "play/session/failed_play_report.h"
#include "tests/integration/game_run.h"

namespace gn {
namespace {

constexpr int kFrameLimit = 6000;
const char* const kTestKey = "0123456789abcdef0123456789ABCDEF";  // test key only

class CardBookRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GLINTNOVA_CIPHER_KEY", kTestKey, 1);
    serverData_ = integration::FreshFolder("gn_cardbook_server_");
    gameData_ = integration::FreshFolder("gn_cardbook_game_");
    const auto content = serverData_ / "content";
    std::filesystem::create_directories(content);
    server_ = std::make_unique<integration::DevServerProcess>(
        serverData_, content, std::vector<std::string>{"--master", content::DefaultSourceFolder()});
    ASSERT_GT(server_->port(), 0);
    std::string error;
    ASSERT_TRUE(content::BuildContent({content.string(), "http://127.0.0.1:" + std::to_string(server_->port()) + "/cdn/",
                                       content::DefaultSourceFolder(), kTestKey},
                                      &error))
        << error;
    ASSERT_TRUE(content::WriteSampleMedia(content.string(), content::DefaultSourceFolder(), &error)) << error;
    // The server reads its own rows from the content at start: it starts
    // again on the same port now that the content holds them.
    const int port = server_->port();
    server_.reset();
    server_ = std::make_unique<integration::DevServerProcess>(
        serverData_, content,
        std::vector<std::string>{"--master", content::DefaultSourceFolder(), "--port", std::to_string(port)});
    ASSERT_EQ(server_->port(), port);
    setenv("GLINTNOVA_MANIFEST_URL", ("http://127.0.0.1:" + std::to_string(port) + "/manifest/").c_str(), 1);
    setenv(FailedPlayReport::kHostSetting, ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
    shots_ = std::filesystem::path(GN_ROAD_SHOTS_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(shots_);
  }
  void TearDown() override {
    engine::Host::Stop();
    server_.reset();
    unsetenv("GLINTNOVA_MANIFEST_URL");
    unsetenv(FailedPlayReport::kHostSetting);
    std::filesystem::remove_all(serverData_);
    std::filesystem::remove_all(gameData_);
  }
  void Start(const std::string& script) {
    engine::HostOptions options;
    options.headless = true;
    options.manualClock = true;
    options.frames = kFrameLimit * 2;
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
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done ? done() : engine::Host::Script()->Done();
  }
  size_t Shots() const { return engine::Host::Script()->ShotsWritten().size(); }

  std::filesystem::path serverData_, gameData_, shots_;
  std::unique_ptr<integration::DevServerProcess> server_;
};

TEST_F(CardBookRoad, TheLobbysButtonOpensTheOwnBookItsDetailAndAllCardsThenBackToTheLobby) {
  // A new guest through the calibration play and the tutorial's card pack.
  Start("new_guest.txt");
  ASSERT_TRUE(Run()) << engine::Host::Script()->Error();
  for (int step : {0, 1}) {
    bool answered = false;
    Game::tutorialStepComplete([&](const Client::Handle&, const auto&) { answered = true; }, step);
    ASSERT_TRUE(Run([&] { return answered; }));
  }
  // The first-visit helps count as seen: this road is about the card book's
  // screens.
  for (const char* topic : {"League", "Music", "Card", "CardBook", "Message", "Store", "NovaLeague", "NovaMusic"})
    engine::Preferences::SetString(std::string("help_full_") + topic, "True");
  engine::Preferences::Save();
  engine::Host::Stop();

  Start("card_book.txt");
  const size_t lobbyShots = 6;  // the returning road's shots up to the lobby shown
  ASSERT_TRUE(Run([&] { return Shots() == lobbyShots + 1; }))
      << engine::Host::Script()->Error() << " (" << engine::Host::FramesRun() << " frames)";
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::CardBook);
  ASSERT_TRUE(CardBookControl::SharedInfo());
  EXPECT_EQ(CardBookControl::SharedInfo(), CardBookControl::MyInfo()) << "the lobby's button shows the own book";
  EXPECT_GT(CardBookControl::MyInfo()->Count, 0) << "the tutorial's cards are registered";
  const CardBookView* view = engine::Object::FindObjectOfType<CardBookView>();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->collectionCount->text().empty());

  ASSERT_TRUE(Run()) << engine::Host::Script()->Error() << " (" << engine::Host::FramesRun() << " frames)";
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(Shots(), lobbyShots + 5);
  EXPECT_FALSE(CardBookControl::MyInfo()->GroupList.empty());
  EXPECT_FALSE(CardBookControl::MyInfo()->GroupList[0].IsNew) << "the detail's close cleared its group's mark";
}

}  // namespace
}  // namespace gn
