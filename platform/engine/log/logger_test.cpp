/*
 * Checks the logger through its static calls: listeners that capture records show who receives
 * what, and casts pin the enum's numbers. The listener list outlives a test, so tests that add
 * listeners remove them before their locals go.
 */
#include "engine/log/logger.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct Captured {
  std::string text;
  std::string trace;
  LogType type;
};

TEST(Logger, TaggedRecordsReachEveryListenerWithTrace) {
  std::vector<Captured> first, second;
  auto a = Logger::AddListener([&](const std::string& t, const std::string& s, LogType l) { first.push_back({t, s, l}); });
  auto b = Logger::AddListener([&](const std::string& t, const std::string& s, LogType l) { second.push_back({t, s, l}); });
  Logger::Log(LogType::Warning, "VINTRE", "hello");
  Logger::RemoveListener(a);
  // With a removed, this record reaches only b, hence one capture in first and two in second.
  Logger::Log(LogType::Error, "plain");
  Logger::RemoveListener(b);

  // A failed ASSERT leaves the test at once, so the checks wait until the listeners that refer to
  // these local vectors are removed.
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].text, "VINTRE: hello");
  EXPECT_EQ(first[0].type, LogType::Warning);
  EXPECT_FALSE(first[0].trace.empty());
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[1].text, "plain");
  EXPECT_EQ(second[1].type, LogType::Error);
}

TEST(Logger, ThrowingListenerDoesNotStopTheOthers) {
  int calls = 0;
  // The thrown value is an int, so a logger that caught only std::exception would fail here.
  auto a = Logger::AddListener([](const std::string&, const std::string&, LogType) { throw 1; });
  auto b = Logger::AddListener([&](const std::string&, const std::string&, LogType) { ++calls; });
  Logger::Log(LogType::Log, "x");
  Logger::RemoveListener(a);
  Logger::RemoveListener(b);
  EXPECT_EQ(calls, 1);
}

TEST(Logger, LevelValuesAreThePlatforms) {
  EXPECT_EQ(static_cast<int>(LogType::Error), 0);
  EXPECT_EQ(static_cast<int>(LogType::Assert), 1);
  EXPECT_EQ(static_cast<int>(LogType::Warning), 2);
  EXPECT_EQ(static_cast<int>(LogType::Log), 3);
  EXPECT_EQ(static_cast<int>(LogType::Exception), 4);
}

}  // namespace
}  // namespace engine
