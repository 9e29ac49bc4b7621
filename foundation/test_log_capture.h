/*
 * Registers a log listener on construction, appends what it receives to a vector and unregisters
 * on destruction.
 */
#pragma once
// Test helper: collects every record the platform logger writes while alive.

#include <string>
#include <vector>

#include "engine/log/logger.h"

namespace gn::testing {

struct LogRecord {
  std::string text;
  std::string trace;
  engine::LogType type;
  // The trace is ignored, so records that differ only there compare equal.
  bool operator==(const LogRecord& o) const { return text == o.text && type == o.type; }
};

class LogCapture {
 public:
  LogCapture()
      : id_(engine::Logger::AddListener(
            [this](const std::string& text, const std::string& trace, engine::LogType type) {
              records.push_back({text, trace, type});
            })) {}
  ~LogCapture() { engine::Logger::RemoveListener(id_); }
  // The listener captures this object's address, so a copy would receive nothing and would remove
  // the original's listener when destroyed.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Declared before id_ so that the vector exists before the listener that fills it is registered.
  std::vector<LogRecord> records;

 private:
  engine::Logger::ListenerId id_;
};

}  // namespace gn::testing
