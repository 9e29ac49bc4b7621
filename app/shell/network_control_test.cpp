/*
 * Runs the boot connection against the test server of ClientTest, advancing frames until a
 * condition holds. Open starts the sequence; the manifest text set on the server then decides
 * whether it ends in maintenance, an app update, a failure or a completed server-time request. The
 * tests compare the final state with posted_, the list of requests the server received, to show
 * which steps ran. Further tests cover closing in mid-request, the clock drift check and the ways
 * the maintenance page is shown.
 */
#include "app/shell/network_control.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app/shell/api_except_control.h"
#include "app/shell/shell_hooks.h"
#include "app/shell/time_control.h"
#include "client/test_support.h"
#include "engine/device/application.h"
#include "engine/time/clock.h"
#include "features/account/player/user_control.h"
#include "services/recording_webview.h"

namespace gn {
namespace {

using STATE = NetworkControl::STATE;
using SERVER_STATE = NetworkControl::SERVER_STATE;

// A manifest of the stand-in server with the given active version,
// maintenance page and tester list.
std::string Manifest(const std::string& active, const std::string& maintenance, const std::string& testers) {
  return R"({"ActiveVersion_Android":")" + active + R"(","ServerUrl":"{base}/api","TermsVersion":"1",)" +
         R"("MusicRankServerUrl":"{base}/ranking/","Cryption":"1","MaintenanceUrl":")" + maintenance +
         R"(","ProbabilityUrl":"","DateOfBirth":"1","TesterIp":)" + testers + "}";
}

// The base SetUp runs first because the manifest address is built from server_.BaseUrl(). TearDown
// goes the other way and resets the boot before the base takes its part down; the variable is
// removed because it would outlive the test.
class BootTest : public test::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    shell_hooks::ResetNetworkControl();
    TimeControl::Reset();
    setenv("GLINTNOVA_MANIFEST_URL", (server_.BaseUrl() + "/manifest/").c_str(), 1);
  }
  void TearDown() override {
    shell_hooks::ResetNetworkControl();
    TimeControl::Reset();
    unsetenv("GLINTNOVA_MANIFEST_URL");
    ClientTest::TearDown();
  }

  // Opens the boot connection and runs it until it has decided.
  void Boot() {
    NetworkControl::Open();
    // Waits for IsMaintenanceChecked and not IsDone, because a boot that stops at NeedsAppUpdate
    // or MaintenanceWebview leaves IsDone false and the wait would run out.
    ASSERT_TRUE(RunUntil([] { return NetworkControl::IsMaintenanceChecked(); }));
  }
  // Keeps the xxxxxx marker that the manifest reader replaces with a language code; a full address
  // without it would make the whole manifest unreadable.
  std::string Page() const { return server_.BaseUrl() + "/maintenance/xxxxxx.html"; }
};

TEST_F(BootTest, NoTestersChecksTheClientAtOnceAndCompletes) {
  Boot();
  EXPECT_TRUE(NetworkControl::IsDone());
  EXPECT_EQ(NetworkControl::State(), STATE::Complete);
  EXPECT_EQ(NetworkControl::ServerState(), SERVER_STATE::Online);
  EXPECT_EQ(Client::endpoint(), server_.GameUrl());
  EXPECT_TRUE(TimeControl::IsSynced());
  EXPECT_TRUE(ApiExceptControl::IsOpened());
  EXPECT_EQ(posted_.size(), 1u);  // only the server time: no client-address request
}

// The app runs as 1.4.11. Maintenance is judged before the app version: an old app with no testers
// listed sees the maintenance, while a tester passes it and is then told to update. The request
// count shows the path: 0 when no tester list calls for the client's address, 1 for the address
// alone, 2 when the server time follows it.
TEST_F(BootTest, OutcomesByMaintenanceTestersAndVersion) {
  struct Row {
    const char* name;
    const char* active;
    bool maintenance;
    const char* testers;
    STATE state;
    size_t posts;
  };
  const Row rows[] = {
      {"tester during maintenance, up to date", "1.4.11", true, R"(["127.0.0.1"])", STATE::Complete, 2},
      {"maintenance with an old app", "1.5.0", true, "[]", STATE::MaintenanceWebview, 0},
      {"maintenance, other testers", "1.4.11", true, R"(["10.1.1.1"])", STATE::MaintenanceWebview, 1},
      {"tester with an old app during maintenance", "1.5.0", true, R"(["127.0.0.1"])", STATE::NeedsAppUpdate, 1},
      {"old app", "1.4.12", false, "[]", STATE::NeedsAppUpdate, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    shell_hooks::ResetNetworkControl();
    posted_.clear();
    server_.SetManifestText(Manifest(row.active, row.maintenance ? Page() : "", row.testers));
    Boot();
    EXPECT_EQ(NetworkControl::State(), row.state);
    EXPECT_EQ(posted_.size(), row.posts);
    EXPECT_EQ(NetworkControl::IsDone(), row.state == STATE::Complete);
  }
}

// IsDone also turns true on failure, so it does not mean success. The state has moved on to
// CheckServerStatus by then, which leaves the marker to tell a failed load from an unreadable
// text.
TEST_F(BootTest, ManifestFailuresEndWithoutARequest) {
  struct Row {
    const char* name;
    std::string manifestUrl;
    std::string text;
    const char* marker;
  };
  // In the second row not-a-number stands at position 10, DateOfBirth, so the text loads but its
  // number cannot be read.
  const Row rows[] = {
      {"not loadable", server_.BaseUrl() + "/missing/", "", "error"},
      {"not readable", server_.BaseUrl() + "/manifest/", "{base}/api,1,,1,,,,,,,not-a-number", "except"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    shell_hooks::ResetNetworkControl();
    posted_.clear();
    setenv("GLINTNOVA_MANIFEST_URL", row.manifestUrl.c_str(), 1);
    server_.SetManifestText(row.text);
    NetworkControl::Open();
    ASSERT_TRUE(RunUntil([] { return NetworkControl::IsDone(); }));
    EXPECT_EQ(NetworkControl::ServerUrlMarker(), row.marker);
    EXPECT_EQ(NetworkControl::ServerState(), SERVER_STATE::Failed);
    EXPECT_EQ(NetworkControl::ServerStateErrHttpStatus(), "vc not found");
    EXPECT_EQ(NetworkControl::State(), STATE::CheckServerStatus);
    EXPECT_TRUE(posted_.empty());
  }
}

// Closes while the server check is under way, then lets the client finish its work and runs ten
// more frames, so that a late handler would have its chance to change the state or set the time.
TEST_F(BootTest, CloseDuringTheServerCheckCallsNoHandler) {
  NetworkControl::Open();
  ASSERT_TRUE(RunUntil([] { return NetworkControl::State() == STATE::CheckServerStatus; }));
  NetworkControl::Close();
  EXPECT_EQ(NetworkControl::State(), STATE::None);
  RunUntil([] { return !Client::instance().isWork(); }, 3000);
  engine_->RunFrames(10);
  EXPECT_EQ(NetworkControl::State(), STATE::None);
  EXPECT_EQ(NetworkControl::ServerState(), SERVER_STATE::Unknwon);
  EXPECT_FALSE(NetworkControl::IsDone());
  EXPECT_FALSE(TimeControl::IsSynced());
}

TEST_F(BootTest, DriftOfTenSecondsIsNoneAndElevenBeforeLoginIsPostponed) {
  Boot();
  ASSERT_TRUE(TimeControl::IsSynced());
  UserControl::Close();
  engine::Clock::SetManualWallMillis(engine::Clock::WallMillis() + 10'000);
  EXPECT_FALSE(NetworkControl::CheckTimeSync());
  EXPECT_FALSE(NetworkControl::NeedUpdateTimeControl());
  // Adds to the clock already moved by 10 seconds, making the drift 11. With the user closed, the
  // check starts nothing and returns false, but sets NeedUpdateTimeControl; the unchanged
  // generation confirms that no refresh began.
  engine::Clock::SetManualWallMillis(engine::Clock::WallMillis() + 1'000);
  const int32_t generation = TimeControl::RefreshGeneration();
  EXPECT_FALSE(NetworkControl::CheckTimeSync());
  EXPECT_TRUE(NetworkControl::NeedUpdateTimeControl());
  EXPECT_EQ(TimeControl::RefreshGeneration(), generation);
}

TEST_F(BootTest, MaintenancePageIsShownInTheWebViewOrReplacedByThePopup) {
  const std::string page = server_.BaseUrl() + "/maintenance/jaJP.html";
  {
    // The recording web view exists only inside this block. Its end is what makes the last part of
    // the test run without a web view.
    test::RecordingWebview web;
    NetworkControl::SetMaintenanceUrl(page);
    NetworkControl::OpenMaintenanceNoticeURL();
    ASSERT_TRUE(RunUntil([&web] { return web.IsShow(); }));
    EXPECT_EQ(web.pages(), std::vector<std::string>{page});
    EXPECT_FALSE(engine::Application::IsQuitRequested()) << "shown, not quit";
    web.Hide();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // Clears the quit request left by hiding the page, so that the later checks of IsQuitRequested
    // start from false.
    engine::Application::Reset();

    // An unreachable page gives the popup even where a web view exists.
    NetworkControl::SetMaintenanceUrl(server_.BaseUrl() + "/nothing-here");
    NetworkControl::OpenMaintenanceNoticeURL();
    ASSERT_TRUE(RunUntil([] { return SystemPopups::IsOpen(SystemPopup::ServerMaintenance); }));
    EXPECT_EQ(web.pages().size(), 1u);
    // A popup left open here would satisfy the next wait for ServerMaintenance at once, before the
    // reachable page had been tried.
    SystemPopups::CloseAll();
  }

  // No web view (headless): a reachable page gives the popup, whose OK offers
  // the page to the system browser before quitting.
  NetworkControl::SetMaintenanceUrl(page);
  NetworkControl::OpenMaintenanceNoticeURL();
  ASSERT_TRUE(RunUntil([] { return SystemPopups::IsOpen(SystemPopup::ServerMaintenance); }));
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  ASSERT_TRUE(SystemPopups::Answer(true));
  EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{page});
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  engine::Application::Reset();
}

}  // namespace
}  // namespace gn
