/*
 * Turns the build's JSON text into a BuildConfig, with the release values forced over it, and
 * writes one back as text.
 */
#include "app/shell/build_config.h"

#include "foundation/debug_x.h"

namespace gn {

BuildConfig BuildConfig::FromText(const std::string* text) {
  BuildConfig config;
  if (text != nullptr) {
    std::string error;
    // Read into a separate object, so a failed read leaves `config` at its defaults.
    BuildConfig read;
    if (Json::TryRead(*text, read, &error))
      config = read;
    else
      Ext::DebugX::LogError("VersionControl: Data/build is not readable: " + error);
  }
  config.useSelectableServer = false;
  config.serverType = SERVER_TYPE::Real;
  config.trackingType = TRACKING_TYPE::Real;
  return config;
}

std::string BuildConfig::ToString() const { return Json::WriteIndented(*this); }

}  // namespace gn
