/*
 * Builds the attribution tracker's configuration afresh for each start and hands it over before
 * the analytics service is touched.
 */
#include "services/tracking/sdk_init.h"

#include "engine/services/analytics.h"
#include "foundation/project_info.h"

namespace gn {

engine::AttributionConfig SdkInit::Config() {
  engine::AttributionConfig config;
  config.appToken = ProjectInfo::AdjustInfo::SdkInitAppToken();
  config.environment = kEnvironment;
  // Goes with the log level below, which asks for no output at all.
  config.allowSuppressLogLevel = true;
  config.logLevel = kLogLevel;
  return config;
}

void SdkInit::Run() {
  engine::Attribution::Current().Start(Config());
  engine::Analytics& analytics = engine::Analytics::Current();
  analytics.SetDebugEnabled(false);
  analytics.SetUserConsent("1");
}

}  // namespace gn
