/*
 * Drives the error log through the real logger with a temporary folder and a clock set by hand,
 * then reads back the file, the console or the entry text. The fixture resets the shared state
 * around each test, so the first Open in a test acts as the first of a process run. A Close
 * followed by another Open within one test plays a soft restart.
 */
#include "app/shell/debug_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "app/shell/shell_hooks.h"
#include "client/client.h"
#include "engine/core/test_support.h"
#include "engine/device/device_info.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/log/logger.h"
#include "engine/time/clock.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"

namespace gn {
namespace {

using engine::LogType;
namespace fs = std::filesystem;

constexpr int64_t kRunStartMillis = 1609965545000;  // 2021-01-06 20:39:05 UTC

// Counts matches that do not overlap. The part must not be empty, or the search would find the
// same place forever.
size_t CountOf(const std::string& text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class DebugControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.Path());
    // Set before any Open, because the first open takes the file name and the playtime origin from
    // the clock.
    engine::Clock::SetManualWallMillis(kRunStartMillis);
    shell_hooks::ResetDebugControl();
  }
  void TearDown() override {
    // Closes the log first, so nothing is written once the folders change back.
    shell_hooks::ResetDebugControl();
    // The token is static state of Client and would otherwise be masked in later tests too.
    Client::SetAccessToken("");
    engine::Preferences::Close();
    engine::Folders::UseDefaultFolders();
  }
  // Needs an Open before it, which sets the path.
  std::string File() const { return engine::devtest::ReadFile(DebugControl::ErrorLogFilePath()); }
  std::string Temp(const std::string& name) const { return engine::Folders::TemporaryPath() + "/" + name; }

  engine::devtest::TempFolder folder_;
  engine::ManualEngine engine_;
  engine::test::LogCollector quiet_;  // keeps the console quiet
};

TEST_F(DebugControlTest, TheFileIsNamedAfterTheUtcStartOfTheRun) {
  EXPECT_EQ(DebugControl::ErrorLogFileName(DateTime(2021, 1, 6, 20, 39, 5)), "gn_error.2021.1.6.20.39.5.txt");
  // A date without a time gives three plain zeros, not "00".
  EXPECT_EQ(DebugControl::ErrorLogFileName(DateTime(1999, 12, 31)), "gn_error.1999.12.31.0.0.0.txt");

  DebugControl::Open();
  EXPECT_EQ(DebugControl::ErrorLogFilePath(), Temp("gn_error.2021.1.6.20.39.5.txt"));
  // A soft restart keeps the file of the run.
  engine::Clock::SetManualWallMillis(kRunStartMillis + 3'600'000);
  DebugControl::Close();
  // The clock is an hour on, so a newly made name would read 21.39.5; the second open keeps the
  // first one.
  DebugControl::Open();
  EXPECT_EQ(DebugControl::ErrorLogFilePath(), Temp("gn_error.2021.1.6.20.39.5.txt"));
}

TEST_F(DebugControlTest, PlainLogRecordsAreNotWritten) {
  DebugControl::Open();
  engine::Logger::Log(LogType::Log, "plain record");
  engine::Logger::Log(LogType::Error, "an error");
  engine::Logger::Log(LogType::Assert, "an assertion");
  engine::Logger::Log(LogType::Warning, "a warning");
  engine::Logger::Log(LogType::Exception, "a failure");
  const std::string file = File();
  // Five records went in and each entry starts with one separator line, so four shows that just
  // the plain record was left out.
  EXPECT_EQ(CountOf(file, "\r\n----------"), 4u);
  EXPECT_EQ(file.find("plain record"), std::string::npos);
  for (const char* state : {"Error", "Assert", "Warning", "Exception"})
    EXPECT_EQ(CountOf(file, Format("\r\n* state:{0}\r\n", state)), 1u) << state;
  // 200 - 4: the plain record is turned away before it is counted.
  EXPECT_EQ(DebugControl::ErrorLogLimit(), 196);

  DebugControl::Close();
  engine::Logger::Log(LogType::Error, "after close");
  EXPECT_EQ(File().find("after close"), std::string::npos);
}

TEST_F(DebugControlTest, The201stRecordOfARunWritesNothingAcrossSoftRestarts) {
  DebugControl::Open();
  for (int i = 0; i < 150; ++i) Ext::DebugX::LogWarning("warning {0}", i);
  DebugControl::Close();  // a soft restart
  DebugControl::Open();
  // 150 records before the restart and 51 after it make 201. Numbering starts at 0, so "error 199"
  // is the 200th and last entry, and "error 200" finds the limit used up. Had the second open
  // reset the limit, all 201 would be in the file.
  for (int i = 150; i < 201; ++i) Ext::DebugX::LogError("error {0}", i);
  const std::string file = File();
  EXPECT_EQ(CountOf(file, "\r\n----------"), 200u);
  EXPECT_NE(file.find("VINTRE: error 199\r\n"), std::string::npos);
  EXPECT_EQ(file.find("VINTRE: error 200\r\n"), std::string::npos);
  EXPECT_EQ(DebugControl::ErrorLogLimit(), 0);
  EXPECT_EQ(DebugControl::GetErrorComment("more", "", LogType::Error), "");
}

TEST_F(DebugControlTest, EntryHoldsTheStateOfTheApp) {
  DebugControl::Open();
  // Counted in microseconds: 1.5 seconds, which gives the playtime below and moves 20:39:05 to
  // 20:39:06 with the fraction cut off.
  engine::Clock::Advance(1'500'000);
  engine::Preferences::SetString("User_Id", "u-77");
  // Installing the sources after Open is enough, since they are read when an entry is built.
  DebugControl::SetStateSource({
      .versionStringDevelopment = [] { return std::string("1.4.2.dev"); },
      .installedAssetVersion = [] { return 42; },
      .sceneName = [] { return std::string("Lobby"); },
      .restartGeneration = [] { return 2; },
      .ramCache =
          [] {
            // 3,670,016 bytes, which is 3.5 MB after two divisions by 1024.
            return DebugControl::RamCacheState{3 * 1024 * 1024 + 512 * 1024, 5, 7};
          },
      .loadWorkers =
          [] {
            // Two load workers, the second absent.
            return std::vector<std::optional<DebugControl::LoadWorkerState>>{
                DebugControl::LoadWorkerState{CoroutineTaskManager::STATE::Run, 3}, std::nullopt};
          },
      .soloCount = [] { return std::optional<int32_t>(4); },
  });
  // Three stack lines of which the second is empty: numbered 0 and 2.
  const std::string entry = DebugControl::GetErrorComment("boom", "first frame\n\nthird frame\n", LogType::Exception);
  // The device values differ between machines, so they are asked from the same calls the entry
  // uses; the rest is fixed text, which pins the order of the lines.
  const std::string expected = Format(
      "\r\n----------"
      "\r\n* state:Exception"
      "\r\n* log:boom"
      "\r\n* callstack:\r\n    [0] first frame\r\n    [2] third frame"
      "\r\n* date(utc):01/06/2021 20:39:06"
      "\r\n* version:1.4.2.dev, os:{0}, device:{1}, type:{2}, name:{3}"
      "\r\n* asset:{4}, i:42"
      "\r\n* scene:Lobby"
      "\r\n* user:u-77"
      "\r\n* playtime:1.5 sec"
      "\r\n* restart:2"
      "\r\n* wwwfile.ramcache size:3.5 MB, count:5, commited:7"
      "\r\n* wwwfile.worker[0]:Run, count:3"
      "\r\n* wwwfile.worker[1]:null"
      "\r\n* wwwfile.worker(solo):4"
      "\r\n",
      engine::DeviceInfo::PlatformName(), engine::DeviceInfo::DeviceModel(),
      engine::DeviceInfo::TypeName(engine::DeviceInfo::Type()), engine::DeviceInfo::DeviceName(), Client::apiVersion());
  EXPECT_EQ(entry, expected);
}

TEST_F(DebugControlTest, MissingSourcesWriteTheirEmptyForms) {
  DebugControl::Open();
  const std::string entry = DebugControl::GetErrorComment("m", "", LogType::Warning);
  // With an empty stack trace the label stands alone and the date line follows directly.
  EXPECT_NE(entry.find("\r\n* callstack:\r\n* date(utc):"), std::string::npos);
  EXPECT_NE(entry.find("\r\n* scene:None\r\n* user:null\r\n"), std::string::npos);
  EXPECT_NE(entry.find("\r\n* restart:0\r\n* wwwfile.ramcache size:0 MB, count:0, commited:0\r\n"), std::string::npos);
  // The search text also covers the "wwwfile.worker(solo)" line: both are left out, not written as
  // zero.
  EXPECT_EQ(entry.find("wwwfile.worker"), std::string::npos);
}

TEST_F(DebugControlTest, CredentialsInAMessageAreMasked) {
  const std::string token = "tk-5f0c2a9e71d84b3c";
  Client::SetAccessToken(token);
  DebugControl::Open();
  // This value is not the current token, so only its field name can get it masked; the next
  // message has no field name and depends on the token's value.
  Ext::DebugX::LogWarning("refresh failed: {\"accessToken\":\"old-7788aa99\",\"code\":-1}");
  Ext::DebugX::LogWarning("token " + token + " was refused");
  const std::string file = File();
  EXPECT_EQ(file.find(token), std::string::npos);
  EXPECT_EQ(file.find("old-7788aa99"), std::string::npos);
  EXPECT_NE(file.find("refresh failed: {\"accessToken\":\"****\",\"code\":-1}"), std::string::npos);
  EXPECT_NE(file.find("token **** was refused"), std::string::npos);
}

TEST_F(DebugControlTest, TheConsoleShowsRecordsMaskedAsTheFileHoldsThem) {
  const std::string token = "tk-5f0c2a9e71d84b3c";
  Client::SetAccessToken(token);
  DebugControl::Open();
  // The level belongs to the whole logger, so it is kept here and put back after the capture.
  const int level = engine::Logger::ConsoleLevel();
  engine::Logger::SetConsoleLevel(3);  // warnings and more severe records
  testing::internal::CaptureStderr();
  Ext::DebugX::LogWarning("token " + token + " was refused, idToken=abc.def");
  // Off the main thread the filter does not look at the tokens, so this record carries a secret
  // that its field name gives away. The join makes sure it is printed before the capture ends.
  std::thread([] { Ext::DebugX::LogWarning("from a worker: {\"localPassword\":\"pw-1\"}"); }).join();
  const std::string console = testing::internal::GetCapturedStderr();
  engine::Logger::SetConsoleLevel(level);
  EXPECT_NE(console.find("token **** was refused, idToken=****"), std::string::npos) << console;
  EXPECT_NE(console.find("{\"localPassword\":\"****\"}"), std::string::npos) << console;
  EXPECT_EQ(console.find(token), std::string::npos);
}

TEST_F(DebugControlTest, OnlyMainThreadRecordsAreWrittenAndWriteFailuresAreSwallowed) {
  DebugControl::Open();
  std::thread worker([] { engine::Logger::Log(LogType::Error, "from a worker"); });
  worker.join();
  // The file is created by its first entry, not by Open, so its absence shows that the worker's
  // record wrote nothing.
  EXPECT_FALSE(fs::exists(DebugControl::ErrorLogFilePath()));

  fs::remove_all(engine::Folders::TemporaryPath());  // the file cannot be written now
  EXPECT_NO_THROW(engine::Logger::Log(LogType::Error, "nowhere to go"));
  // One place is used, by the record that could not be written; the worker's record took none.
  EXPECT_EQ(DebugControl::ErrorLogLimit(), 199);
}

TEST_F(DebugControlTest, TheFirstOpenKeepsTheNewestErrorLogFiles) {
  // 25 files of earlier runs, one a day: the newest 19 stay beside this run's.
  for (int day = 1; day <= 25; ++day)
    engine::devtest::WriteFile(Temp(Format("gn_error.2020.1.{0}.0.0.0.txt", day)), "x");
  // Has the prefix and suffix but not six numbers, so the clean-up does not take it for an error
  // log.
  engine::devtest::WriteFile(Temp("gn_error.notes.txt"), "kept");
  engine::devtest::WriteFile(Temp("other.txt"), "kept");
  DebugControl::Open();
  engine::Logger::Log(LogType::Error, "this run");

  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(engine::Folders::TemporaryPath()))
    left.insert(entry.path().filename().string());
  std::set<std::string> expected = {"gn_error.notes.txt", "other.txt", "gn_error.2021.1.6.20.39.5.txt"};
  // Days 7 to 25 are 19 files; days 1 to 6 are the ones removed.
  for (int day = 7; day <= 25; ++day) expected.insert(Format("gn_error.2020.1.{0}.0.0.0.txt", day));
  EXPECT_EQ(left, expected);

  // Later opens remove nothing.
  engine::devtest::WriteFile(Temp("gn_error.2019.1.1.0.0.0.txt"), "x");
  // The 2019 file is the oldest and makes 20 earlier ones, so a clean-up at this open would remove
  // it.
  DebugControl::Close();
  DebugControl::Open();
  EXPECT_TRUE(fs::exists(Temp("gn_error.2019.1.1.0.0.0.txt")));
}

}  // namespace
}  // namespace gn
