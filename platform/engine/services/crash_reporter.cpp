/*
 * Holds the process's one crash reporter, created on first use, and passes the desktop form's
 * lines and reports to the logger.
 */
#include "engine/services/crash_reporter.h"

#include <utility>

#include "engine/log/logger.h"

namespace engine {

namespace {
std::unique_ptr<CrashReporter>& Installed() {
  static std::unique_ptr<CrashReporter> provider;
  return provider;
}
}  // namespace

CrashReporter& CrashReporter::Current() {
  if (!Installed()) Installed() = std::make_unique<DesktopCrashReporter>();
  return *Installed();
}
// The former provider is destroyed here, so a reference taken from Current must not be kept across
// this call. Null empties the slot, and Current then fills it again.
void CrashReporter::Install(std::unique_ptr<CrashReporter> provider) { Installed() = std::move(provider); }

void DesktopCrashReporter::Log(std::string_view line) { Logger::Log(LogType::Log, "CrashReporter", line); }

void DesktopCrashReporter::ReportNonFatal(const CrashReport& report) {
  // An exception record: the error-log file takes it in with its stack.
  Logger::LogWithTrace(LogType::Exception, "CrashReporter (non-fatal) " + report.type + ": " + report.message,
                       report.stackTrace);
}

}  // namespace engine
