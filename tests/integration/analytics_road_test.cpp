// The analytics of a player's road on the desktop, headless on the manual
// clock against the stand-in server run as its own process: a new guest
// through the terms, the login choice and the calibration play, then a
// returning login to the lobby's event list. Every event the run records in
// its local event file is one of the game's vocabulary, the attribution
// start event is recorded by its label, and neither the files nor the log
// hold a token, key or credential text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "engine/log/logger.h"
#include "engine/services/analytics.h"
#include "engine/services/attribution.h"
#include "foundation/string_extension.h"
#include "services/tracking/tracking_vocabulary_test_support.h"
#include "tests/integration/scripted_road.h"

namespace gn {
namespace {

// Test values of the service settings, each unlike any text the game writes.
constexpr const char* kSettings[][2] = {
    {"GN_TAPJOY_SDK_KEY_ANDROID", "TestOfferwallKey0000000000000000000000000000000000000000000Q"},
    {"GN_TAPJOY_SDK_SENDER_ID", "918273645546"},
    {"GN_ADJUST_SDK_START_APP_TOKEN", "t3stapptoken"},
    {"GN_ADJUST_EVENT_START", "t3sts7"},
    {"GN_ADJUST_EVENT_COMPLETE_TUTORIAL", "t3stc1"},
};

std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A recorded event line back into an event: category, name, the two
// parameters, then "name=value" for each value.
engine::AnalyticsEvent Parse(const std::string& line) {
  std::vector<std::string> f;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    f.push_back(line.substr(start, tab - start));
  f.push_back(line.substr(start));
  f.resize(std::max<size_t>(f.size(), 4));
  engine::AnalyticsEvent e{f[0], f[1], f[2], f[3], "", 0, "", 0, "", 0};
  std::string* names[] = {&e.value1Name, &e.value2Name, &e.value3Name};
  int64_t* values[] = {&e.value1, &e.value2, &e.value3};
  for (size_t i = 4; i < f.size() && i < 7; ++i) {
    const size_t eq = f[i].rfind('=');
    *names[i - 4] = f[i].substr(0, eq);
    *values[i - 4] = std::stoll(f[i].substr(eq + 1));
  }
  return e;
}

class AnalyticsRoad : public integration::ScriptedRoad {
 protected:
  AnalyticsRoad() : ScriptedRoad("gn_analytics") {}
  void SetUp() override {
    for (const auto& [name, value] : kSettings) setenv(name, value, 1);
    ScriptedRoad::SetUp();
    listener_ = engine::Logger::AddListener(
        [this](const std::string& text, const std::string& stack, engine::LogType) { log_ += text + stack + "\n"; });
  }
  void TearDown() override {
    engine::Logger::RemoveListener(listener_);
    ScriptedRoad::TearDown();
    for (const auto& [name, value] : kSettings) unsetenv(name);
  }
  std::string log_;
  engine::Logger::ListenerId listener_{};
};

TEST_F(AnalyticsRoad, TheRunsEventsAreTheGamesVocabularyAndNoSecretIsRecorded) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  Start("events.txt");
  ASSERT_TRUE(Run()) << engine::Host::Script()->Error();
  engine::Host::Stop();

  const auto folder = gameData_ / "tmp";
  std::vector<std::string> events, properties;
  for (const char* file : {"analytics_events.log.1", "analytics_events.log"})
    for (const std::string& line : Lines(folder / file)) (line.starts_with("#") ? properties : events).push_back(line);
  ASSERT_FALSE(events.empty());
  std::vector<std::string> outside;
  for (const std::string& line : events)
    if (const std::string why = vocabulary::Check(Parse(line)); !why.empty()) outside.push_back(why);
  EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);

  const auto has = [](const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  };
  // The first-session funnel of a new player, and the first login's balances.
  EXPECT_TRUE(has(events, "08_connecting\t3_AgreeTerm\t\t\t=1"));
  EXPECT_TRUE(has(events, "08_connecting\t4_SelectLoginType\t\t\t=1"));
  EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                          [](const std::string& l) { return l.starts_with("01_economy\t06_propertyDiamond\t"); }));
  // What the game sets after each login: the weekly class and the language.
  EXPECT_TRUE(std::any_of(properties.begin(), properties.end(),
                          [](const std::string& l) { return l.starts_with("#user\tlevel\t"); }));
  EXPECT_TRUE(std::any_of(properties.begin(), properties.end(),
                          [](const std::string& l) { return l.starts_with("#user\tcohort4\t"); }));

  const std::vector<std::string> attribution = Lines(folder / "attribution_events.log");
  EXPECT_TRUE(has(attribution, "event\tStart"));
  EXPECT_TRUE(std::any_of(attribution.begin(), attribution.end(),
                          [](const std::string& l) { return l.starts_with("#start\tenvironment=production\t"); }));

  std::string recorded;
  for (const char* file : {"analytics_events.log.1", "analytics_events.log", "attribution_events.log"})
    for (const std::string& line : Lines(folder / file)) recorded += line + "\n";
  for (const auto& [name, value] : kSettings) {
    EXPECT_EQ(recorded.find(value), std::string::npos) << name << " in the event files";
    EXPECT_EQ(log_.find(value), std::string::npos) << name << " in the log";
  }
  EXPECT_EQ(recorded.find(kTestKey), std::string::npos);
}

}  // namespace
}  // namespace gn
