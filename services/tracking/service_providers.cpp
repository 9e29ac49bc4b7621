/*
 * Swaps the analytics, attribution and crash-report providers together, so that scripted and
 * desktop ones are not mixed. Services that fetch the current provider once and keep it would miss
 * the swap, so it belongs before their first use.
 */
#include "services/tracking/service_providers.h"

#include <memory>

#include "engine/log/logger.h"
#include "engine/services/analytics.h"
#include "engine/services/attribution.h"
#include "engine/services/crash_reporter.h"
#include "foundation/local_settings.h"

namespace gn {

void InstallServiceProviders(std::string_view choice) {
  // The match is exact: "Test" with a capital gives the desktop providers.
  if (choice != "test") {
    // The desktop providers, made at their first use in this run's folders.
    engine::Analytics::Install(nullptr);
    engine::Attribution::Install(nullptr);
    engine::CrashReporter::Install(nullptr);
    return;
  }
  engine::Analytics::Install(std::make_unique<engine::ScriptedAnalytics>());
  engine::Attribution::Install(std::make_unique<engine::ScriptedAttribution>());
  engine::CrashReporter::Install(std::make_unique<engine::ScriptedCrashReporter>());
  engine::Logger::Log(engine::LogType::Log, "services: the test providers stand in for the outside services");
}

void InstallServiceProviders() { InstallServiceProviders(ReadLocalSetting(kServiceProvidersSetting)); }

}  // namespace gn
