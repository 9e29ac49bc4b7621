#pragma once
// The crash reporter of the device: a text line to its log, and an exception
// recorded as a non-fatal report (its type, message and stack-trace text).
//
// Providers:
// - DesktopCrashReporter: the desktop has no crash service. A line goes to the
//   log; a report is logged as an exception with its stack, which the game's
//   error-log file takes in. Nothing leaves the machine.
// - ScriptedCrashReporter: stands in for a device's reporter in tests and
//   scripted runs; keeps every report and also logs it like the desktop.
// - RecordingCrashReporter: keeps every call for unit tests.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CrashReport {
  std::string type, message, stackTrace;
};

class CrashReporter {
 public:
  virtual ~CrashReporter() = default;
  virtual void Log(std::string_view line) = 0;
  virtual void ReportNonFatal(const CrashReport& report) = 0;

  // The installed provider; the desktop one until another is installed.
  static CrashReporter& Current();
  // Installs a provider (null: back to the desktop one).
  static void Install(std::unique_ptr<CrashReporter> provider);
};

class DesktopCrashReporter : public CrashReporter {
 public:
  void Log(std::string_view line) override;
  void ReportNonFatal(const CrashReport& report) override;
};

class ScriptedCrashReporter : public DesktopCrashReporter {
 public:
  void Log(std::string_view line) override {
    lines.emplace_back(line);
    DesktopCrashReporter::Log(line);
  }
  void ReportNonFatal(const CrashReport& report) override {
    reports.push_back(report);
    DesktopCrashReporter::ReportNonFatal(report);
  }
  std::vector<std::string> lines;
  std::vector<CrashReport> reports;
};

class RecordingCrashReporter : public CrashReporter {
 public:
  void Log(std::string_view line) override { lines.emplace_back(line); }
  void ReportNonFatal(const CrashReport& report) override { reports.push_back(report); }
  std::vector<std::string> lines;
  std::vector<CrashReport> reports;
};

}  // namespace engine
