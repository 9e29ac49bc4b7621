#pragma once
// The attribution tracker of the device: started once with its
// configuration, then given install-funnel events, each identified by a
// token. Tokens and the app token are settings: no provider writes them to a
// log or a file; local records name an event by its label.
//
// Providers:
// - DesktopAttribution: the desktop has no tracker. It records the start and
//   every event on the machine (a file in the temporary folder, at most 1 MB
//   with one older file kept, and a log line). Nothing leaves the machine.
// - ScriptedAttribution: stands in for a device's tracker in tests and
//   scripted runs; keeps what it is given and records it like the desktop.
// - RecordingAttribution: keeps every call for unit tests.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/event_file.h"

namespace engine {

struct AttributionConfig {
  std::string appToken;
  std::string environment;
  bool allowSuppressLogLevel = false;
  std::string logLevel;
};

class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void Start(const AttributionConfig& config) = 0;
  // `token` identifies the event to the tracker; `label` names it locally.
  virtual void TrackEvent(std::string_view token, std::string_view label) = 0;

  // The installed provider; the desktop recorder until another is installed.
  static Attribution& Current();
  // Installs a provider (null: back to the desktop recorder).
  static void Install(std::unique_ptr<Attribution> provider);
};

class DesktopAttribution : public Attribution {
 public:
  static constexpr const char* kFileName = "attribution_events.log";
  // `folder` empty: the engine's temporary folder.
  explicit DesktopAttribution(std::string folder = {});
  void Start(const AttributionConfig& config) override;
  void TrackEvent(std::string_view token, std::string_view label) override;
  void Flush() { file_.Flush(); }
  std::string FilePath() const { return file_.Path(); }

 private:
  void Record(std::string_view line);
  EventFile file_;
};

class ScriptedAttribution : public Attribution {
 public:
  explicit ScriptedAttribution(std::string folder = {}) : desktop_(std::move(folder)) {}
  void Start(const AttributionConfig& config) override {
    ++starts;
    desktop_.Start(config);
  }
  void TrackEvent(std::string_view token, std::string_view label) override {
    labels.emplace_back(label);
    desktop_.TrackEvent(token, label);
  }
  int starts = 0;
  std::vector<std::string> labels;

 private:
  DesktopAttribution desktop_;
};

class RecordingAttribution : public Attribution {
 public:
  void Start(const AttributionConfig& config) override { configs.push_back(config); }
  void TrackEvent(std::string_view token, std::string_view label) override {
    tokens.emplace_back(token);
    labels.emplace_back(label);
  }
  std::vector<AttributionConfig> configs;
  std::vector<std::string> tokens, labels;
};

}  // namespace engine
