// The master-data start-up against the stand-in server and the content the
// content tool builds: asset list, "a.json", every table, every control in
// order, the cache on a second run, a changed table, a missing "a.json" and a
// cancel between two control steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "client/client.h"
#include "content/tool/content_builder.h"
#include "content/tool/media_writer.h"
#include "data/asset/asset_control.h"
#include "data/asset/asset_table_map.h"
#include "data/asset/asset_test_support.h"
#include "data/asset/media_download.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/records/store_event_records.h"
#include "data/cdn/urls_control.h"
#include "data/common_control.h"
#include "data/locale_popup_control.h"
#include "devserver/command_table.h"
#include "engine/device/preferences.h"
#include "features/account/player/special_user_control.h"
#include "features/account/login/login_control.h"
#include "features/account/player/profile_control.h"
#include "features/card_book/card_pack_year_control.h"
#include "features/card_book/point_reward_control.h"
#include "features/league/glintnova_league_reward_control.h"
#include "features/mission/event/collect_event_data_control.h"
#include "features/mission/event/event_management_control.h"
#include "features/mission/event/event_mission_data_control.h"
#include "features/mission/mission_data_control.h"
#include "features/mission/mission_detail_control.h"
#include "features/select_music/catalogue/major_group_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "features/store/catalogue/recommend_store_control.h"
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
  // Closing the contents leaves these controls open; each test starts with none.
  static void CloseEveryControl() {
    AssetControl::CloseAssetContents();
    for (auto close : {&URLsControl::Close, &MajorGroupControl::Close, &ProfileControl::Close,
                       &CardPackYearControl::Close, &SpecialUserControl::Close, &CommonControl::Close,
                       &GlintnovaLeagueRewardControl::Close, &CollectEventDataControl::Close,
                       &MissionDetailControl::Close, &MissionDataControl::Close, &EventMissionDataControl::Close,
                       &EventManagementControl::Close, &PointRewardControl::Close})
      close();
  }
  void TearDown() override {
    AssetControl::Close();
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    Client::ResetForTests();
    LoaderTest::TearDown();
  }

  std::string Source() const { return folder_.File("src"); }
  void BuildContent() {
    std::string error;
    ASSERT_TRUE(content::BuildContent({Remote(), Base(), Source(), assettest::kTestKey}, &error)) << error;
  }
  // Replaces the first `from` in a table of the sample content.
  void EditSource(const std::string& table, const std::string& from, const std::string& to) {
    std::string text = engine::devtest::ReadFile(Source() + "/" + table);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    engine::devtest::WriteFile(Source() + "/" + table, text);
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
    for (const auto& step : AssetControl::ContentSteps())
      if (step.name == name) return !step.isOpened || step.isOpened();  // step 0 opens nothing
    return false;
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
  EXPECT_GT(MusicControl::Count(), 0);
  EXPECT_NE(LocalePopupControl::Find(1), nullptr);  // from the sample popup texts
  EXPECT_EQ(RecommendStoreControl::Version(), list.context.at("RecommendStoreData").version);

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
  EditSource("MusicData.json", "\"albumBgColor\": \"2A2F4FFF\"", "\"albumBgColor\": \"3A2F4FFF\"");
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

// A list that cannot be kept is not accepted: the path and the list are
// logged, the stored version stays, and the start-up ends in Except.
TEST_F(StartUpTest, AListThatCannotBeKeptEndsInExceptWithTheVersionUnchanged) {
  Client::SetAssetVersion(5);
  fs::create_directories(AssetControl::PATH_FILE_ASSETCONTEXT());  // a folder where the file goes
  engine::devtest::LogRecorder log;
  RunStartUp();
  const std::vector<std::string>& warnings = log.texts;
  EXPECT_EQ(AssetControl::State(), STATE::Except);
  EXPECT_EQ(Client::assetVersion(), 5);
  ASSERT_NE(AssetControl::Bundle(), nullptr);
  EXPECT_EQ(AssetControl::Bundle()->version, RemoteList().version);
  const auto logged = [&](const std::string& part) {
    return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) { return w.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(logged(AssetControl::PATH_FILE_ASSETCONTEXT()));
  EXPECT_TRUE(logged("\"MusicData\""));
  EXPECT_TRUE(AssetControl::IsStorageFailed());
}

// A folder with room for the asset list but not for a table: the table is
// a storage failure named to the player, and no backup stays behind.
TEST_F(StartUpTest, ATableThatCannotBeStoredEndsInAStorageFailure) {
  const std::string table = AssetControl::PATH_FOLDER_DATA() + "lcd.bin";
  fs::create_directories(table + ".ver/taken");  // where the side file goes
  RunStartUp();
  EXPECT_EQ(AssetControl::State(), STATE::Except);
  EXPECT_TRUE(AssetControl::IsStorageFailed());
  EXPECT_EQ(AssetControl::StorageFailedFile(), "lcd.bin");
  EXPECT_FALSE(fs::exists(table + ".ver.bak"));
  EXPECT_FALSE(fs::exists(table + ".bak"));
}

// A folder that takes no more writes (read-only or full): the stored list is
// the current one, so the local copies load and nothing stored is touched.
TEST_F(StartUpTest, ACurrentCacheLoadsWhenTheListCannotBeRewritten) {
  RunStartUp();
  ASSERT_EQ(AssetControl::State(), STATE::Done);
  const std::string stored = engine::devtest::ReadFile(AssetControl::PATH_FILE_ASSETCONTEXT());
  const auto before = TableRequests();
  // No file can be written where the list is rewritten through.
  fs::create_directories(AssetControl::PATH_FILE_ASSETCONTEXT() + ".bak/full");
  CloseEveryControl();
  RunStartUp();
  ASSERT_EQ(AssetControl::State(), STATE::Done);
  EXPECT_FALSE(AssetControl::IsStorageFailed());
  EXPECT_EQ(TableRequests(), before);
  EXPECT_EQ(engine::devtest::ReadFile(AssetControl::PATH_FILE_ASSETCONTEXT()), stored);
}

// Opening again while a sequence runs stops the old one without cancelling
// its signal and runs a new one to its end.
TEST_F(StartUpTest, OpeningAgainReplacesTheRunningSequence) {
  AssetControl::Open(false);
  for (int frame = 0; frame < 30000 && AssetControl::State() != STATE::OpenStorage; ++frame) {
    engine::Engine::RunFrame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_EQ(AssetControl::State(), STATE::OpenStorage);
  const auto first = AssetControl::StartUpSignal();
  RunStartUp();
  EXPECT_EQ(AssetControl::State(), STATE::Done);
  EXPECT_NE(AssetControl::StartUpSignal(), first);
  EXPECT_FALSE(Ext::Async::CancellableSignal::IsCanceled(first));
  EXPECT_EQ(OpenedPrefix(), 49u);
}

// An asset list that comes after the loader was closed changes nothing.
TEST_F(StartUpTest, AnAnswerAfterTheCloseIsNotTaken) {
  Client::SetAssetVersion(5);
  AssetControl::Open(false);
  AssetControl::Close();
  for (int i = 0; i < 300; ++i) {
    engine::Engine::RunFrame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_EQ(AssetControl::State(), STATE::None);
  EXPECT_EQ(AssetControl::Bundle(), nullptr);
  EXPECT_EQ(Client::assetVersion(), 5);
  EXPECT_FALSE(fs::exists(AssetControl::PATH_FILE_ASSETCONTEXT()));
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

// After the controls: the registered media are measured for everyone, and
// downloaded only for a player whose stored account may log in, or who comes
// back from the tutorial; everyone else ends in Done with nothing fetched.
TEST_F(StartUpTest, TheMediaDownloadFollowsOnlyForAPlayerWhoCanLogIn) {
  // One song's preview is named by a URL-table entry that gives its size.
  engine::devtest::WriteFile(Source() + "/URLs.json",
                             R"([{"code":900,"url":"cdn:sound/preview/101.a.bytes?1","version":"1","size":1234,)"
                             R"("isExist":true}])");
  EditSource("MusicData.json", "\"cdn:sound/preview/101.a.bytes?1\"", "\"900\"");
  BuildContent();
  std::string error;
  ASSERT_TRUE(content::WriteSampleMedia(Remote(), Source(), &error)) << error;
  const std::vector<std::string> queued = {
      AssetControl::MakeSoundPreviewFilePath(101),             // through the URL table
      AssetControl::MakeSoundPreviewFilePath(102),             // a song's preview
      AssetControl::PATH_FOLDER_IMAGE_EMBLEM() + "2.i.bytes",  // a group's emblem
      AssetControl::PATH_FOLDER_IMAGE_EMBLEM() + "100001.i.bytes",  // a major group's
  };

  struct Case {
    const char* account;
    int64_t authObjectId;
    bool returnTitle;
    bool downloads;
  };
  const Case cases[] = {
      {"", 0, false, false},       {"guest-1", 0, false, false}, {"", 7, false, false},
      {"guest-1", 7, false, true}, {"", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.account) + " / " + std::to_string(c.authObjectId) + (c.returnTitle ? " / tutorial" : ""));
    fs::remove_all(AssetControl::PATH_FOLDER_SOUND_PREVIEW());
    fs::remove_all(AssetControl::PATH_FOLDER_IMAGE_EMBLEM());
    LoginControl::SetAccountCode(c.account);
    LoginControl::SetAuthObjectId(c.authObjectId);
    CloseEveryControl();
    RunStartUp([&] {
      if (c.returnTitle && AssetControl::State() == STATE::OpenContents) AssetControl::SetIsReturnTitle(true);
    });
    EXPECT_EQ(AssetControl::State(), STATE::Done);
    EXPECT_EQ(AssetControl::DownloadedSize(), 1234.0);
    for (const std::string& file : queued) EXPECT_EQ(fs::exists(file), c.downloads) << file;
    EXPECT_EQ(MediaDownload::IsResourceDownloadComplete(), c.downloads);
  }
}

// A table named by a number too large for a URL-table code is no code: its
// address does not load, the other tables do, and the start-up ends in Except
// (the title can retry) instead of the parser throwing.
TEST_F(StartUpTest, ATableCodeOutOfRangeIsNoCodeAndItsTableFailsToLoad) {
  AssetContext list = RemoteList();
  ASSERT_TRUE(list.context.count("WorldRecordData"));
  list.context["WorldRecordData"].file = "9999999999999999999";
  const std::string json = Json::Write(list);
  server_->Commands().Add("Platform", "checkAssetBundle", [json](const devserver::CommandCall&) {
    devserver::CommandAnswer answer;
    answer.resultJson = json;
    return answer;
  });
  RunStartUp();
  EXPECT_EQ(AssetControl::State(), STATE::Except);
  EXPECT_FALSE(IsOpened("URLsControl"));
  EXPECT_TRUE((Storage<int16_t, MusicData>::IsOpened()));
  EXPECT_FALSE((Storage<int16_t, WorldRecordData>::IsOpened()));
}

}  // namespace
}  // namespace gn
