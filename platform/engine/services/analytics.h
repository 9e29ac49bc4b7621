#pragma once
// The analytics and offerwall service of the device: events with up to three
// named 64-bit values, and whether the service is connected (placements are
// only asked of a connected service).
//
// The desktop has no such service: its provider records every event on the
// machine (a file in the temporary folder, at most 1 MB with one older file
// kept, and a log line) and reports the service as not connected. Nothing
// leaves the machine. The recording provider keeps events for unit tests.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnalyticsEvent {
  std::string category, name, parameter1, parameter2;
  std::string value1Name;
  int64_t value1 = 0;
  std::string value2Name;
  int64_t value2 = 0;
  std::string value3Name;
  int64_t value3 = 0;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void TrackEvent(const AnalyticsEvent& event) = 0;
  virtual bool IsConnected() const = 0;

  // The installed provider; the desktop recorder until another is installed.
  static Analytics& Current();
  // Installs a provider (null: back to the desktop recorder).
  static void Install(std::unique_ptr<Analytics> provider);
};

class DesktopAnalytics : public Analytics {
 public:
  static constexpr size_t kFileLimit = 1024 * 1024;
  static constexpr const char* kFileName = "analytics_events.log";

  // `folder` empty: the engine's temporary folder.
  explicit DesktopAnalytics(std::string folder = {});
  ~DesktopAnalytics() override;
  void TrackEvent(const AnalyticsEvent& event) override;
  bool IsConnected() const override { return false; }
  // Writes what is buffered to the file.
  void Flush();
  std::string FilePath() const;

 private:
  void Rotate();
  std::string folder_;
  std::FILE* file_ = nullptr;
  size_t size_ = 0;
  std::string line_;
};

class RecordingAnalytics : public Analytics {
 public:
  void TrackEvent(const AnalyticsEvent& event) override { events.push_back(event); }
  bool IsConnected() const override { return connected; }
  std::vector<AnalyticsEvent> events;
  bool connected = false;
};

}  // namespace engine
