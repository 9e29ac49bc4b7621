// The desktop crash reporter: a non-fatal report is an exception record with
// its stack, which the game's error-log file takes in.

#include "engine/services/crash_reporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/logger.h"

namespace engine {
namespace {

TEST(DesktopCrashReporterTest, AReportIsAnExceptionRecordWithItsStack) {
  struct Seen {
    std::string text, stack;
    LogType type;
  };
  std::vector<Seen> seen;
  const auto id = Logger::AddListener([&](const std::string& text, const std::string& stack, LogType type) {
    seen.push_back({text, stack, type});
  });
  DesktopCrashReporter reporter;
  reporter.Log("load log: no fill");
  reporter.ReportNonFatal({"AdException", "video closed early", "frame 0\nframe 1"});
  Logger::RemoveListener(id);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, LogType::Log);
  EXPECT_NE(seen[0].text.find("load log: no fill"), std::string::npos);
  EXPECT_EQ(seen[1].type, LogType::Exception);
  EXPECT_NE(seen[1].text.find("AdException: video closed early"), std::string::npos);
  EXPECT_EQ(seen[1].stack, "frame 0\nframe 1");
}

}  // namespace
}  // namespace engine
