// The desktop's analytics recorder: every event a line in a file of the
// temporary folder, never beyond 1 MB, with one older file kept; the service
// reports itself not connected.

#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/device/test_support.h"

namespace engine {
namespace {

TEST(DesktopAnalyticsTest, EventsAreLinesOfABoundedFileWithOneOlderKept) {
  devtest::TempFolder folder;
  DesktopAnalytics analytics(folder.Path());
  EXPECT_FALSE(analytics.IsConnected());
  AnalyticsEvent e{"01_economy", "04_earnDiamond", "nor\tmal", "", "quantity", 50, "PAID_message", 30, "", 0};
  analytics.TrackEvent(e);
  analytics.Flush();
  std::ifstream first(analytics.FilePath());
  std::string line;
  std::getline(first, line);
  EXPECT_EQ(line, "01_economy\t04_earnDiamond\tnor mal\t\tquantity=50\tPAID_message=30");

  for (int i = 0; i < 40000; ++i) analytics.TrackEvent(e);
  analytics.Flush();
  namespace fs = std::filesystem;
  EXPECT_LE(fs::file_size(analytics.FilePath()), DesktopAnalytics::kFileLimit);
  ASSERT_TRUE(fs::exists(analytics.FilePath() + ".1"));
  EXPECT_LE(fs::file_size(analytics.FilePath() + ".1"), DesktopAnalytics::kFileLimit);
  EXPECT_FALSE(fs::exists(analytics.FilePath() + ".2"));
}

}  // namespace
}  // namespace engine
