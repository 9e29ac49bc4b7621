// The desktop's analytics recorder: every event a line in a file of the
// temporary folder, never beyond 1 MB, with one older file kept; the service
// reports itself not connected.

#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/device/test_support.h"
#include "engine/services/main_thread_queue.h"

namespace engine {
namespace {

TEST(DesktopAnalyticsTest, EventsAreLinesOfABoundedFileWithOneOlderKept) {
  devtest::TempFolder folder;
  DesktopAnalytics analytics(folder.Path());
  EXPECT_FALSE(analytics.IsConnected());
  // The tab inside the third field must come back as a space, the empty fourth field leaves two
  // tabs in a row, and the third value, unnamed and 0, must leave no trace.
  AnalyticsEvent e{"01_economy", "04_earnDiamond", "nor\tmal", "", "quantity", 50, "PAID_message", 30, "", 0};
  analytics.TrackEvent(e);
  // The file is buffered, so without this the reader could find it empty.
  analytics.Flush();
  std::ifstream first(analytics.FilePath());
  std::string line;
  std::getline(first, line);
  EXPECT_EQ(line, "01_economy\t04_earnDiamond\tnor mal\t\tquantity=50\tPAID_message=30");

  // Each line is 62 characters and a newline, so 40001 of them make about 2.5 MB: enough to fill
  // the 1 MB file twice, which also puts the replacing of an older file to the test.
  for (int i = 0; i < 40000; ++i) analytics.TrackEvent(e);
  analytics.Flush();
  namespace fs = std::filesystem;
  EXPECT_LE(fs::file_size(analytics.FilePath()), DesktopAnalytics::kFileLimit);
  ASSERT_TRUE(fs::exists(analytics.FilePath() + ".1"));
  EXPECT_LE(fs::file_size(analytics.FilePath() + ".1"), DesktopAnalytics::kFileLimit);
  EXPECT_FALSE(fs::exists(analytics.FilePath() + ".2"));
}

// What the hooked handlers saw, one line per placement event.
class PlacementLog {
 public:
  // The handlers capture this, so the log must stay where it was built for as long as they are
  // hooked. purchaseRequest is left empty, and such an event would add no line.
  PlacementLog() {
    PlacementEvents hooks;
    hooks.requestSuccess = [this](const std::string& p, bool has) { lines.push_back(p + (has ? " content" : " none")); };
    hooks.requestFailure = [this](const std::string& p, const std::string& e) { lines.push_back(p + " failed: " + e); };
    hooks.contentReady = [this](const std::string& p) { lines.push_back(p + " ready"); };
    hooks.contentShow = [this](const std::string& p) { lines.push_back(p + " show"); };
    hooks.contentDismiss = [this](const std::string& p) { lines.push_back(p + " dismissed"); };
    hooks.rewardRequest = [this](const std::string& p, int64_t id) { lines.push_back(p + " reward " + std::to_string(id)); };
    Analytics::Hook(std::move(hooks));
  }
  // Unhooks before lines is destroyed; a delivery after that finds no handler instead of a dead
  // log.
  ~PlacementLog() { Analytics::Hook({}); }
  std::vector<std::string> lines;
};

TEST(DesktopAnalyticsTest, UserPropertiesAreRecordedThePushSenderIdNeverAndPlacementsAnswerOnTheNextFrame) {
  devtest::TempFolder folder;
  PlacementLog log;
  {
    DesktopAnalytics analytics(folder.Path());
    analytics.SetPushSenderId("987654321012");
    analytics.SetUserLevel(9);
    analytics.SetUserCohortVariable(4, "Japanese");
    analytics.RequestContent("GetFreeDiamond_real");
    analytics.ShowContent("GetFreeDiamond_real");
    EXPECT_TRUE(log.lines.empty()) << "never inside the call";
    // Runs both posted jobs in the order they were posted: the failure first, then the dismissal.
    MainThreadQueue::Drain();
    analytics.Flush();
    const std::string text = devtest::ReadFile(analytics.FilePath());
    // The two lines must be neighbours, which also shows that nothing was written between the two
    // calls.
    EXPECT_NE(text.find("#user\tlevel\t9\n#user\tcohort4\tJapanese\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("987654321012"), std::string::npos);
  }
  EXPECT_EQ(log.lines, (std::vector<std::string>{"GetFreeDiamond_real failed: not connected",
                                                 "GetFreeDiamond_real dismissed"}));
}

TEST(ScriptedAnalyticsTest, ScriptedPlacementsAnswerLikeAConnectedService) {
  devtest::TempFolder folder;
  PlacementLog log;
  ScriptedAnalytics analytics(folder.Path());
  EXPECT_TRUE(analytics.IsConnected());
  analytics.withoutContent = {"Announcement_real"};
  analytics.failing = {"Broken"};
  analytics.rewardRequestOnShow = true;
  for (const char* p : {"GetFreeDiamond_real", "Announcement_real", "Broken"}) analytics.RequestContent(p);
  MainThreadQueue::Drain();
  analytics.ShowContent("GetFreeDiamond_real");
  // Runs the show job only; the dismissal it posts meanwhile stays queued for the following drain.
  MainThreadQueue::Drain();
  EXPECT_EQ(log.lines.back(), "GetFreeDiamond_real reward 1") << "not dismissed on the frame it shows";
  MainThreadQueue::Drain();
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "GetFreeDiamond_real content",
                           "Announcement_real none",
                           "Broken failed: scripted failure",
                           "GetFreeDiamond_real ready",
                           "GetFreeDiamond_real show",
                           "GetFreeDiamond_real reward 1",
                           "GetFreeDiamond_real dismissed",
                       }));

  // Content kept open until the test dismisses it; events reach the local file too.
  analytics.dismissOnNextFrame = false;
  analytics.ShowContent("GetFreeDiamond_real");
  MainThreadQueue::Drain();
  // A posted dismissal would arrive in this second drain, so a reward as the last line proves that
  // none was posted.
  MainThreadQueue::Drain();
  EXPECT_EQ(log.lines.back(), "GetFreeDiamond_real reward 2");
  analytics.Dismiss("GetFreeDiamond_real");
  // Dismiss delivers inside the call, so no drain is needed in between.
  EXPECT_EQ(log.lines.back(), "GetFreeDiamond_real dismissed");
  analytics.TrackEvent({"08_connecting", "15_Help", "", "", "", 1, "", 0, "", 0});
  EXPECT_EQ(analytics.events.size(), 1u);
}

}  // namespace
}  // namespace engine
