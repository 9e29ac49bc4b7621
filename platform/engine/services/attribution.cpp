/*
 * Holds the one installed attribution provider, created as the desktop recorder on first use, and
 * implements that recorder. Start and TrackEvent each build one tab-separated line and hand it to
 * Record, which appends it to the file and logs it only if Append returns true.
 */
#include "engine/services/attribution.h"

#include <utility>

#include "engine/device/folders.h"
#include "engine/log/logger.h"

namespace engine {

namespace {
std::unique_ptr<Attribution>& Installed() {
  static std::unique_ptr<Attribution> provider;
  return provider;
}
}  // namespace

Attribution& Attribution::Current() {
  if (!Installed()) Installed() = std::make_unique<DesktopAttribution>();
  return *Installed();
}
void Attribution::Install(std::unique_ptr<Attribution> provider) { Installed() = std::move(provider); }

DesktopAttribution::DesktopAttribution(std::string folder)
    : file_(folder.empty() ? Folders::TemporaryPath() : std::move(folder), kFileName) {}

void DesktopAttribution::Record(std::string_view line) {
  if (!file_.Append(line)) return;
  Logger::LogWithTrace(LogType::Log, std::string("attribution (kept on this machine): ").append(line), {});
}

void DesktopAttribution::Start(const AttributionConfig& config) {
  // The app token is a setting: only whether one is set is recorded.
  std::string line = "#start";
  AppendEventField(line, "environment=" + config.environment);
  AppendEventField(line, "logLevel=" + config.logLevel);
  AppendEventField(line, config.appToken.empty() ? "appToken=unset" : "appToken=set");
  Record(line);
}

// The token parameter has no name, so it cannot slip into the record: the label Start gives the
// columns event and Start.
void DesktopAttribution::TrackEvent(std::string_view, std::string_view label) {
  std::string line = "event";
  AppendEventField(line, label);
  Record(line);
}

}  // namespace engine
