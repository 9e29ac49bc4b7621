// The game's boot, headless on the manual clock, against the stand-in server
// run as its own process: the shell opens its controls, the entry scene waits
// for the connection sequence (manifest, server check, server time) and opens
// the title scene, which acts on the server check. Each step is printed.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "app/shell/game_registration.h"
#include "app/shell/network_control.h"
#include "client/client.h"
#include "client/command/account.h"
#include "app/shell/scene_control.h"
#include "app/shell/system_control.h"
#include "app/shell/system_popups.h"
#include "app/shell/time_control.h"
#include "content/tool/content_builder.h"
#include "content/tool/media_writer.h"
#include "data/asset/asset_control.h"
#include "features/card_book/emblem_info.h"
#include "features/select_music/catalogue/group_control.h"
#include "app/ui/popup.h"
#include "engine/core/game_object.h"
#include "engine/host/host.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/integration/game_run.h"

namespace gn {
namespace {

using integration::DevServerProcess;
using integration::FreshFolder;

constexpr int kFrameLimit = 3000;
const char* const kTestKey = "0123456789abcdef0123456789ABCDEF";  // test key only

std::string Describe() {
  return "scene " + std::to_string(static_cast<int>(SceneControl::SceneId())) + (SceneControl::IsLoading() ? " (loading)" : "") +
         ", boot state " + std::to_string(static_cast<int>(NetworkControl::State())) + ", server state " +
         std::to_string(static_cast<int>(NetworkControl::ServerState())) + (NetworkControl::IsDone() ? ", done" : "") +
         (TimeControl::IsSynced() ? ", clock synced" : "") + ", assets " +
         std::to_string(static_cast<int>(AssetControl::State()));
}

bool TitleShown() {
  return SceneControl::SceneId() == SCENE_TYPE::Title && !SceneControl::IsSceneChanging() && !SceneControl::IsLoading();
}

class BootRun : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GLINTNOVA_CIPHER_KEY", kTestKey, 1);
    serverData_ = FreshFolder("gn_boot_server_");
    gameData_ = FreshFolder("gn_boot_game_");
    content_ = serverData_ / "content";
    const auto& content = content_;
    std::filesystem::create_directories(content);
    server_ = std::make_unique<DevServerProcess>(serverData_, content,
                                                 std::vector<std::string>{"--master", content::DefaultSourceFolder()});
    ASSERT_GT(server_->port(), 0);
    // The server reads its content folder at each request: the sample master
    // data is built into it once the port (and so the CDN address) is known.
    std::string error;
    ASSERT_TRUE(content::BuildContent({content.string(), "http://127.0.0.1:" + std::to_string(server_->port()) + "/cdn/",
                                       content::DefaultSourceFolder(), kTestKey},
                                      &error))
        << error;
    setenv("GLINTNOVA_MANIFEST_URL", ("http://127.0.0.1:" + std::to_string(server_->port()) + "/manifest/").c_str(), 1);
    StartGame();
  }
  // A new installation accepts the terms through the scripted input, so that
  // the title goes on to the master data.
  void StartGame(bool acceptTerms = true, const char* script = nullptr) {
    engine::HostOptions options;
    if (acceptTerms) options.script = std::string(GN_ROAD_SCRIPTS_DIR) + "/accept_terms.txt";
    if (script) {
      options.script = std::string(GN_ROAD_SCRIPTS_DIR) + "/" + script;
      options.scriptShots = (std::filesystem::path(GN_ROAD_SHOTS_DIR) /
                             ::testing::UnitTest::GetInstance()->current_test_info()->name())
                                .string();
      std::filesystem::create_directories(options.scriptShots);
    }
    options.headless = true;
    options.manualClock = true;
    options.frames = kFrameLimit;
    options.dataFolder = gameData_.string();
    options.logLevel = 2;
    engine::Host::Start(options, &BootGame);
  }
  // Runs the boot up to the title scene with its master data loaded.
  void BootToLoadedTitle() {
    ASSERT_TRUE(RunUntil([] { return NetworkControl::IsDone(); })) << "the connection sequence did not end";
    ASSERT_TRUE(RunUntil(TitleShown)) << "the title scene did not open";
    ASSERT_TRUE(RunUntil([] {
      return AssetControl::State() == AssetControl::STATE::Done || AssetControl::State() == AssetControl::STATE::Except;
    }));
    ASSERT_EQ(AssetControl::State(), AssetControl::STATE::Done);
  }
  void TearDown() override {
    engine::Host::Stop();
    server_.reset();
    unsetenv("GLINTNOVA_MANIFEST_URL");
    std::filesystem::remove_all(serverData_);
    std::filesystem::remove_all(gameData_);
  }

  // Steps frames, printing every change of the boot's state, until `done`
  // holds or the run ends. Answers of the server arrive in real time.
  bool RunUntil(const std::function<bool()>& done) {
    while (true) {
      const std::string now = Describe();
      if (now != last_) {
        std::printf("frame %lld: %s\n", static_cast<long long>(engine::Host::FramesRun()), now.c_str());
        last_ = now;
      }
      if (done()) return true;
      if (!engine::Host::Step()) return false;
      integration::PaceFrame();
    }
  }

  std::filesystem::path serverData_, gameData_, content_;
  std::unique_ptr<DevServerProcess> server_;
  std::string last_;
};

TEST_F(BootRun, ConnectsAndOpensTheTitleScene) {
  ASSERT_TRUE(RunUntil([] { return SystemControl::IsOpened(); }));
  ASSERT_TRUE(RunUntil([] { return NetworkControl::IsDone(); })) << "the connection sequence did not end";
  EXPECT_EQ(NetworkControl::State(), NetworkControl::STATE::Complete);
  EXPECT_EQ(NetworkControl::ServerState(), NetworkControl::SERVER_STATE::Online);
  EXPECT_TRUE(TimeControl::IsSynced());
  ASSERT_TRUE(RunUntil(TitleShown)) << "the title scene did not open";
  // A new installation is asked to accept the terms before anything loads.
  ASSERT_TRUE(RunUntil([] {
    const engine::GameObject* terms = engine::GameObject::Find("TermsBase");
    return terms != nullptr && terms->activeInHierarchy();
  }));
  // Its texts and pictures come with the game, since no master data is loaded yet.
  engine::GameObject* agree = engine::GameObject::Find("BtnAgree");
  ASSERT_NE(agree, nullptr);
  auto* agreeLabel = agree->GetComponentInChildren<engine::Text>();
  ASSERT_NE(agreeLabel, nullptr);
  EXPECT_FALSE(agreeLabel->text().empty());
  engine::GameObject* picture = engine::GameObject::Find("Terms");
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->GetComponent<engine::Image>(), nullptr);
  EXPECT_NE(picture->GetComponent<engine::Image>()->sprite(), nullptr);
  EXPECT_EQ(AssetControl::State(), AssetControl::STATE::None);
  EXPECT_FALSE(SceneControl::IsEnableBackButton());
  EXPECT_TRUE(SystemPopups::OpenPopups().empty());
  EXPECT_LT(engine::Host::FramesRun(), kFrameLimit);
  std::printf("stopped at the title scene's terms\n");
}

// A second start on the same asset version: the server sends no list and the
// game loads the tables of the list it keeps, which it does not write again.
TEST_F(BootRun, AnUnchangedAssetListIsNotSentAgain) {
  BootToLoadedTitle();
  const int32_t version = Client::assetVersion();
  ASSERT_GT(version, 0);
  const std::string path = AssetControl::PATH_FILE_ASSETCONTEXT();
  const auto written = std::filesystem::last_write_time(path);
  std::printf("the game starts again on asset version %d\n", version);
  StartGame(false);  // the terms were accepted in the first run
  BootToLoadedTitle();
  EXPECT_EQ(std::filesystem::last_write_time(path), written) << "the list was sent and written again";
  EXPECT_EQ(Client::assetVersion(), version);
  ASSERT_TRUE(AssetControl::Bundle());
  EXPECT_EQ(AssetControl::Bundle()->version, version);
  EXPECT_TRUE(SystemPopups::OpenPopups().empty());
}

// The group catalogue of the first start writes the emblem list from the
// downloaded group table; the second start reads it before any master data
// and shows those emblems, fetched from the CDN, in the title's band.
TEST_F(BootRun, TheSecondStartShowsTheEmblemsTheFirstStartListed) {
  std::string error;
  ASSERT_TRUE(content::WriteSampleMedia(content_.string(), content::DefaultSourceFolder(), &error)) << error;
  BootToLoadedTitle();
  ASSERT_TRUE(RunUntil([] { return GroupControl::IsDone(); })) << "the emblem list was not renewed";
  const std::string list = EmblemInfo::PATH_INSTALL_CSV;
  ASSERT_TRUE(std::filesystem::exists(list)) << list;
  const auto readAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(readAll(list + ".ver"), readAll(AssetControl::PATH_FOLDER_DATA() + "grd.bin.ver"));
  const std::vector<EmblemInfo> written = EmblemInfo::OrderList();
  ASSERT_FALSE(written.empty());

  StartGame(false, "emblem_band.txt");
  ASSERT_TRUE(RunUntil(TitleShown));
  EXPECT_TRUE(EmblemInfo::IsLoaded());
  ASSERT_EQ(EmblemInfo::OrderList().size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(EmblemInfo::OrderList()[i].code, written[i].code);
    EXPECT_EQ(EmblemInfo::OrderList()[i].index, static_cast<int32_t>(i));
    EXPECT_EQ(EmblemInfo::OrderList()[i].Version(), written[i].Version()) << "the CDN's picture, not the package's";
  }
  // Every cell of the band shows a picture of the list.
  const auto cellsShown = [] {
    const engine::GameObject* band = engine::GameObject::Find("EmblemBand");
    if (band == nullptr || band->transform()->childCount() == 0) return false;
    for (int32_t i = 0; i < band->transform()->childCount(); ++i) {
      engine::Transform* picture = band->transform()->GetChild(i)->Find("Emblem");
      auto* raw = picture ? picture->gameObject()->GetComponent<engine::RawImage>() : nullptr;
      if (raw == nullptr || !raw->enabled() || raw->texture() == nullptr) return false;
    }
    return true;
  };
  EXPECT_TRUE(RunUntil(cellsShown)) << "the band's emblems did not load";
  while (engine::Host::Step()) {
  }
  EXPECT_EQ(engine::Host::ScriptFailure(), "");
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(GN_ROAD_SHOTS_DIR) /
                                      "TheSecondStartShowsTheEmblemsTheFirstStartListed" /
                                      "01_title_emblem_band.png"));
}

// The server's asset list moves on while the game runs: the next request that
// does not ignore the asset version is answered -2002, which the failure
// router shows as the asset-update popup.
TEST_F(BootRun, AStaleAssetVersionShowsTheAssetUpdatePopup) {
  BootToLoadedTitle();
  const std::string list = content_.string() + "/assets.json";
  rapidjson::Document doc;
  {
    std::ifstream in(list);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    doc.Parse(text.c_str());
  }
  ASSERT_TRUE(doc.IsObject());
  doc["version"].SetInt(doc["version"].GetInt() + 1);
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  doc.Accept(writer);
  std::ofstream(list, std::ios::trunc) << out.GetString();
  std::printf("the server's asset version is now %d\n", doc["version"].GetInt());

  Account::createAuthentication(nullptr);
  ASSERT_TRUE(RunUntil([] { return SystemPopups::IsOpen(SystemPopup::AssetDataUpdated); }));
  SystemPopups::CloseAll();
}

TEST_F(BootRun, ServerGoneMidwayGivesTheNetworkFailurePopup) {
  ASSERT_TRUE(RunUntil([] { return NetworkControl::ServerUrlChecked(); }));
  server_->Kill();  // after the manifest, before the server check
  std::printf("the stand-in server was stopped\n");
  // The title scene's network check shows the failure with its code.
  ASSERT_TRUE(RunUntil([] { return TitleShown() && Popup::Focused() != nullptr; }));
  // The refused connection is the client's data error, or the HTTP failure
  // of the manifest once the boot has run again.
  EXPECT_NE(NetworkControl::ServerState(), NetworkControl::SERVER_STATE::Online);
  EXPECT_FALSE(TimeControl::IsSynced());
  EXPECT_LT(engine::Host::FramesRun(), kFrameLimit);
}

}  // namespace
}  // namespace gn
