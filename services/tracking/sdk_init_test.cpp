// The start of the outside services: the tracker first, with its
// configuration, then the analytics service's debug output and consent; and
// the host setting that puts the test providers in place.

#include "services/tracking/sdk_init.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/analytics.h"
#include "engine/services/attribution.h"
#include "engine/services/crash_reporter.h"
#include "services/tracking/service_providers.h"

namespace gn {
namespace {

// One list serves both services, because the order between them is under test; separate lists
// could not show which was called first.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}
// The overrides write to the journal alone and do not pass the call on to the recording base.
struct JournalAnalytics : engine::RecordingAnalytics {
  void SetDebugEnabled(bool on) override { Journal().push_back(on ? "debug on" : "debug off"); }
  void SetUserConsent(std::string_view value) override { Journal().push_back("consent " + std::string(value)); }
};
struct JournalAttribution : engine::RecordingAttribution {
  void Start(const engine::AttributionConfig& c) override {
    // The flag shows up as a trailing word, so losing it changes the text: "start production
    // suppress" without " allowed".
    Journal().push_back("start " + c.environment + " " + c.logLevel + (c.allowSuppressLogLevel ? " allowed" : ""));
  }
};

TEST(SdkInitTest, WakingStartsTheTrackerThenSetsDebugAndConsent) {
  // The list is static and would keep entries from an earlier run in the same process.
  Journal().clear();
  engine::Analytics::Install(std::make_unique<JournalAnalytics>());
  engine::Attribution::Install(std::make_unique<JournalAttribution>());
  // Called directly, without an object to wake. The journals must be installed by now, since Run
  // asks for the current services when it is called.
  SdkInit::Run();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"start production suppress allowed", "debug off", "consent 1"}));
  engine::Analytics::Install(nullptr);
  engine::Attribution::Install(nullptr);
}

TEST(ServiceProvidersTest, TheTestChoiceInstallsTheScriptedProvidersAndAnyOtherKeepsTheDesktop) {
  // Stands for any choice other than "test"; the name itself is not looked at.
  InstallServiceProviders("desktop");
  EXPECT_FALSE(engine::Analytics::Current().IsConnected());
  EXPECT_NE(dynamic_cast<engine::DesktopAttribution*>(&engine::Attribution::Current()), nullptr);
  InstallServiceProviders("test");
  EXPECT_TRUE(engine::Analytics::Current().IsConnected());
  EXPECT_NE(dynamic_cast<engine::ScriptedAnalytics*>(&engine::Analytics::Current()), nullptr);
  EXPECT_NE(dynamic_cast<engine::ScriptedAttribution*>(&engine::Attribution::Current()), nullptr);
  EXPECT_NE(dynamic_cast<engine::ScriptedCrashReporter*>(&engine::CrashReporter::Current()), nullptr);
  // The providers are shared by the whole process, so the scripted ones must not reach later
  // tests.
  engine::Analytics::Install(nullptr);
  engine::Attribution::Install(nullptr);
  engine::CrashReporter::Install(nullptr);
}

}  // namespace
}  // namespace gn
