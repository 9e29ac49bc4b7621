#pragma once
// The platform logger: every record has a level, a text and a stack trace, and
// goes to every listener. Records may come from any thread; listeners are
// called on the thread that wrote the record.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType : int32_t {
  Error = 0,
  Assert = 1,
  Warning = 2,
  Log = 3,
  Exception = 4,
};

const char* LogTypeName(LogType type);

class Logger {
 public:
  using Listener = std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;
  using ListenerId = uint64_t;

  // Writes one record. The stack trace is taken here.
  static void Log(LogType type, std::string_view text);
  // A tagged record's text is "{0}: {1}" of the tag and the text.
  static void Log(LogType type, std::string_view tag, std::string_view text);
  // A record with a stack trace the caller already has (a failure caught later).
  static void LogWithTrace(LogType type, std::string_view text, std::string_view stackTrace);

  static ListenerId AddListener(Listener listener);
  static void RemoveListener(ListenerId id);

  // Records of this level or more severe are echoed to stderr. The order of
  // severity is Exception, Error, Assert, Warning, Log; -1 echoes nothing.
  static void SetConsoleLevel(int level);
  static int ConsoleLevel();
  // Rewrites the text of each record echoed to stderr (the app masks
  // credentials with it); listeners get the record as written. Empty: none.
  using ConsoleFilter = std::function<std::string(const std::string& text)>;
  static void SetConsoleFilter(ConsoleFilter filter);

  // The current thread's stack, one frame a line.
  static std::string CaptureStackTrace(int skipFrames = 1);
};

}  // namespace engine
