/*
 * Writes log records to stderr, if they are severe enough, and hands them to the registered
 * listeners with a stack trace. The Log and LogWithTrace functions all end in Dispatch, which
 * copies the filter and the listeners under the mutex and calls them after releasing it. Callbacks
 * may therefore use the logger themselves, and exceptions they throw are caught there.
 */
#include "engine/log/logger.h"

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LoggerState {
  std::recursive_mutex mutex;
  // Held by shared_ptr, so that a listener removed during a dispatch stays alive until that
  // dispatch has finished with it.
  std::vector<std::pair<Logger::ListenerId, std::shared_ptr<Logger::Listener>>> listeners;
  Logger::ListenerId nextId = 1;
  // Atomic, so the level can be read for each record without taking the mutex.
  std::atomic<int> consoleLevel{static_cast<int>(LogType::Warning)};
  std::shared_ptr<const Logger::ConsoleFilter> consoleFilter;  // under the mutex
};

LoggerState& State() {
  static LoggerState state;
  return state;
}

// Severity rank used for the console threshold: lower is more severe.
int Severity(LogType type) {
  switch (type) {
    case LogType::Exception: return 0;
    case LogType::Error: return 1;
    case LogType::Assert: return 2;
    case LogType::Warning: return 3;
    case LogType::Log: return 4;
  }
  // Reached only by a value outside the enum, which is ranked as least severe.
  return 4;
}

// The level and the filter affect the console only; listeners get each record with its unfiltered
// text.
void Dispatch(LogType type, const std::string& text, const std::string& trace) {
  auto& state = State();
  int level = state.consoleLevel.load(std::memory_order_relaxed);
  // A negative level turns the console off. Level 1 shows Exception (0) and Error (1) and hides
  // the rest.
  if (level >= 0 && Severity(type) <= level) {
    std::shared_ptr<const Logger::ConsoleFilter> filter;
    {
      std::lock_guard lock(state.mutex);
      filter = state.consoleFilter;
    }
    std::string shown;
    try {
      shown = filter ? (*filter)(text) : text;
    } catch (...) {
      shown = "(a record the console filter could not write)";  // never the unfiltered text
    }
    std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), shown.c_str());
  }
  // Copy the listeners so one may add or remove listeners while being called.
  std::vector<std::shared_ptr<Logger::Listener>> copy;
  {
    std::lock_guard lock(state.mutex);
    copy.reserve(state.listeners.size());
    for (auto& [id, listener] : state.listeners) copy.push_back(listener);
  }
  for (auto& listener : copy) {
    try {
      (*listener)(text, trace, type);
    } catch (...) {
      // A failing listener must not stop the others or the writer.
    }
  }
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void Logger::Log(LogType type, std::string_view text) {
  // Skips two frames, CaptureStackTrace and this function, so that the trace starts at the caller.
  Dispatch(type, std::string(text), CaptureStackTrace(2));
}

void Logger::Log(LogType type, std::string_view tag, std::string_view text) {
  std::string joined;
  joined.reserve(tag.size() + 2 + text.size());
  joined.append(tag).append(": ").append(text);
  Dispatch(type, joined, CaptureStackTrace(2));
}

void Logger::LogWithTrace(LogType type, std::string_view text, std::string_view stackTrace) {
  Dispatch(type, std::string(text), std::string(stackTrace));
}

Logger::ListenerId Logger::AddListener(Listener listener) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  ListenerId id = state.nextId++;
  state.listeners.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
  return id;
}

// An unknown id removes nothing. A dispatch that has already made its copy may still call the
// listener once more.
void Logger::RemoveListener(ListenerId id) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Logger::SetConsoleLevel(int level) { State().consoleLevel.store(level); }

void Logger::SetConsoleFilter(ConsoleFilter filter) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // An empty function is stored as null, which makes Dispatch print the text unchanged.
  state.consoleFilter = filter ? std::make_shared<const ConsoleFilter>(std::move(filter)) : nullptr;
}

int Logger::ConsoleLevel() { return State().consoleLevel.load(); }

std::string Logger::CaptureStackTrace(int skipFrames) {
  void* frames[48];
  int count = backtrace(frames, 48);
  // backtrace_symbols allocates a single block for the array and its strings, so one free releases
  // everything.
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
  std::string trace;
  // If the symbols can't be allocated, the record goes out with an empty trace.
  if (!symbols) return trace;
  for (int i = skipFrames; i < count; ++i) {
    trace.append(symbols.get()[i]).push_back('\n');
  }
  return trace;
}

}  // namespace engine
