// The master-data start-up against the stand-in server and the content the
// content tool builds: asset list, "a.json", every table, every control in
// order, the cache on a second run, a changed table, a missing "a.json" and a
// cancel between two control steps.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "client/client.h"
#include "content/tool/content_builder.h"
#include "data/asset/asset_control.h"
#include "data/asset/asset_table_map.h"
#include "data/asset/asset_test_support.h"
#include "data/asset/content_control.h"
#include "data/locale_popup_control.h"
#include "devserver/command_table.h"
#include "engine/device/preferences.h"
#include "foundation/json/json.h"

namespace gn {
namespace {
namespace fs = std::filesystem;
using STATE = AssetControl::STATE;

class StartUpTest : public assettest::LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    engine::Preferences::DeleteAll();
    Client::ResetForTests();
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    fs::copy(content::DefaultSourceFolder(), Source(), fs::copy_options::recursive);
    BuildContent();
    CloseEveryControl();
  }
  // Close leaves some controls open; each test starts with none.
  static void CloseEveryControl() {
    for (const auto& step : AssetControl::ContentSteps())
      if (ContentControl* control = ContentControl::Find(step.name)) control->Close();
    LocalePopupControl::Close();
  }
  void TearDown() override {
    AssetControl::Close();
    Client::ResetForTests();
    LoaderTest::TearDown();
  }

  std::string Source() const { return folder_.File("src"); }
  void BuildContent() {
    std::string error;
    ASSERT_TRUE(content::BuildContent({Remote(), Base(), Source(), assettest::kTestKey}, &error)) << error;
  }
  AssetContext RemoteList() const {
    return Json::Read<AssetContext>(engine::devtest::ReadFile(Remote() + "/assets.json"));
  }
  // Table requests seen by the server, by server key.
  std::map<std::string, int> TableRequests() const {
    std::map<std::string, int> counts;
    for (const auto& entry : AssetTableMap::Build(Channel::ANDROID))
      counts[entry.serverKey] = Requests("master/" + entry.serverKey + ".bin");
    return counts;
  }

  // Runs the start-up until it stops; `onFrame` sees every frame after it ran.
  void RunStartUp(const std::function<void()>& onFrame = {}) {
    AssetControl::Open(false);
    for (int frame = 0; frame < 30000; ++frame) {
      const STATE state = AssetControl::State();
      if (state == STATE::Done || state == STATE::Except) return;
      if (AssetControl::StartUpSignal() && Ext::Async::CancellableSignal::IsCanceled(AssetControl::StartUpSignal()))
        return;
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      if (onFrame) onFrame();
    }
    FAIL() << "the start-up did not stop";
  }

  // How many steps from the first are opened; fails when a later one is too.
  static bool IsOpened(const std::string& name) {
    if (name == "LocalePopupControl") return LocalePopupControl::IsOpened();
    if (name == "GameConfig") return true;  // applies values, opens nothing
    const ContentControl* control = ContentControl::Find(name);
    return control && control->IsOpened();
  }
  static size_t OpenedPrefix() {
    const auto& steps = AssetControl::ContentSteps();
    size_t n = 0;
    while (n < steps.size() && IsOpened(steps[n].name)) ++n;
    for (size_t i = n; i < steps.size(); ++i)
      EXPECT_FALSE(IsOpened(steps[i].name)) << steps[i].name << " opened before " << steps[n].name;
    return n;
  }
};

TEST_F(StartUpTest, FromAnEmptyFolderToDoneThenFromTheCache) {
  ASSERT_FALSE(fs::exists(AssetControl::PATH_FILE_ASSETCONTEXT()));
  const AssetContext list = RemoteList();
  std::vector<size_t> seen;  // opened steps after each frame of the control opening
  RunStartUp([&] {
    if (AssetControl::State() != STATE::OpenContents) return;
    const size_t n = OpenedPrefix();
    EXPECT_NEAR(AssetControl::Progress(), 0.9f + 0.1f * static_cast<float>(n) / 49.0f, 1e-5) << n;
    seen.push_back(n);
  });
  ASSERT_EQ(AssetControl::State(), STATE::Done);
  EXPECT_FLOAT_EQ(AssetControl::Progress(), 1.0f);

  // The list is kept with its mark and its version stored.
  const std::string text = engine::devtest::ReadFile(AssetControl::PATH_FILE_ASSETCONTEXT());
  EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(Client::assetVersion(), list.version);
  ASSERT_TRUE(AssetControl::LoadAssetContext());
  EXPECT_EQ(AssetControl::LoadAssetContext()->context.size(), list.context.size());

  for (const auto& entry : AssetTableMap::Build(Channel::ANDROID)) EXPECT_TRUE(entry.type->IsOpened()) << entry.serverKey;
  // One step a frame, in order, every one of the 49.
  ASSERT_FALSE(seen.empty());
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i] - seen[i - 1], 1u);
  EXPECT_EQ(seen.back(), 49u);
  EXPECT_GT(ContentControl::Find("MusicControl")->Count(), 0);
  EXPECT_NE(LocalePopupControl::Find(1), nullptr);  // from the sample popup texts
  EXPECT_EQ(ContentControl::Find("RecommendStoreControl")->Version(), list.context.at("RecommendStoreData").version);

  // Same version again: every table comes from its local copy.
  const auto before = TableRequests();
  CloseEveryControl();
  RunStartUp();
  ASSERT_EQ(AssetControl::State(), STATE::Done);
  EXPECT_EQ(TableRequests(), before);
  EXPECT_EQ(OpenedPrefix(), 49u);
}

TEST_F(StartUpTest, AChangedTableIsTheOnlyOneDownloadedAgain) {
  RunStartUp();
  ASSERT_EQ(AssetControl::State(), STATE::Done);
  const int32_t firstVersion = Client::assetVersion();

  // Change one table of the sample content and build the folder again.
  std::string music = engine::devtest::ReadFile(Source() + "/MusicData.json");
  const std::string album = "Sample Album 1";
  const size_t at = music.find(album);
  ASSERT_NE(at, std::string::npos);
  music.replace(at, album.size(), "Changed Album");
  engine::devtest::WriteFile(Source() + "/MusicData.json", music);
  BuildContent();

  auto expected = TableRequests();
  expected["MusicData"] += 1;
  CloseEveryControl();
  RunStartUp();
  ASSERT_EQ(AssetControl::State(), STATE::Done);
  EXPECT_EQ(TableRequests(), expected);
  EXPECT_NE(Client::assetVersion(), firstVersion);
}

TEST_F(StartUpTest, NoListAndNoStoredFileEndsInExceptWithVersionZero) {
  Client::SetAssetVersion(5);
  server_->Commands().Add("Platform", "checkAssetBundle", [](const devserver::CommandCall&) {
    devserver::CommandAnswer answer;
    answer.resultJson = "null";
    return answer;
  });
  RunStartUp();
  EXPECT_EQ(AssetControl::State(), STATE::Except);
  EXPECT_EQ(Client::assetVersion(), 0);
  EXPECT_FALSE(IsOpened("URLsControl"));
}

TEST_F(StartUpTest, ACancelBetweenTwoStepsLeavesTheRestUnopened) {
  AssetControl::Open(false);
  const auto& steps = AssetControl::ContentSteps();
  for (int frame = 0; frame < 30000; ++frame) {
    if (IsOpened(steps[10].name)) break;
    engine::Engine::RunFrame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_EQ(OpenedPrefix(), 11u);
  const float progress = AssetControl::Progress();
  Ext::Async::CancellableSignal::Cancel(AssetControl::StartUpSignal());
  for (int i = 0; i < 60; ++i) engine::Engine::RunFrame();
  EXPECT_EQ(OpenedPrefix(), 11u);
  EXPECT_EQ(AssetControl::State(), STATE::OpenContents);
  EXPECT_FLOAT_EQ(AssetControl::Progress(), progress);
}

}  // namespace
}  // namespace gn
