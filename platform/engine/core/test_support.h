#pragma once
// Helpers of the engine's tests: a component that records its hooks, a
// collector of log records, and a counter of heap allocations.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/log/logger.h"

namespace engine::test {

// Records "<label>.<Hook>" into a shared journal.
class Recorder : public ComponentOf<Recorder> {
 public:
  Recorder() = default;
  Recorder(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    if (journal_) journal_->push_back(label_.empty() ? std::string(hook) : label_ + "." + hook);
  }
  std::vector<std::string>* journal_ = nullptr;
  std::string label_;
};

struct LogRecord {
  std::string text;
  std::string trace;
  LogType type;
};

// Collects every log record while it lives.
class LogCollector {
 public:
  LogCollector() : consoleLevel_(Logger::ConsoleLevel()) {
    Logger::SetConsoleLevel(-1);
    id_ = Logger::AddListener([this](const std::string& text, const std::string& trace, LogType type) {
      records.push_back({text, trace, type});
    });
  }
  ~LogCollector() {
    Logger::RemoveListener(id_);
    Logger::SetConsoleLevel(consoleLevel_);
  }
  int Count(LogType type) const {
    int n = 0;
    for (auto& r : records) n += r.type == type;
    return n;
  }
  std::vector<LogRecord> records;

 private:
  int consoleLevel_;
  Logger::ListenerId id_;
};

// Counts the heap allocations (operator new) of this thread while it lives;
// the engine's test executable replaces operator new for it
// (allocation_counter_test.cpp). Per-frame paths must count 0.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  int64_t Count() const;

 private:
  int64_t start_;
};

// Takes the journal's entries so far.
inline std::vector<std::string> Take(std::vector<std::string>& journal) {
  std::vector<std::string> out;
  out.swap(journal);
  return out;
}

}  // namespace engine::test
