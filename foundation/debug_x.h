#pragma once
// The system's logger: every record goes to the platform logger under the tag
// "VINTRE" ("VINTRE: " and the message text). Formatting happens here, before
// the platform logger sees the text; a message is never read as a format.

#include <concepts>
#include <string>
#include <string_view>

#include "foundation/format.h"
#include "foundation/log_text.h"

namespace gn::Ext {

class DebugX {
 public:
  static constexpr std::string_view kTAG = "VINTRE";

  // Plain messages. A message of any other type prints through LogText
  // (an absent one as "Null").
  static void Log(std::string_view message);
  static void Log(const char* message) { Log(std::string_view(LogText(message))); }
  static void LogWarning(std::string_view message);
  static void LogWarning(const char* message) { LogWarning(std::string_view(LogText(message))); }
  static void LogError(std::string_view message);
  static void LogError(const char* message) { LogError(std::string_view(LogText(message))); }

  template <class T>
  requires(!std::convertible_to<const T&, std::string_view>) static void Log(const T& message) {
    Log(std::string_view(LogText(message)));
  }
  template <class T>
  requires(!std::convertible_to<const T&, std::string_view>) static void LogWarning(const T& message) {
    LogWarning(std::string_view(LogText(message)));
  }
  template <class T>
  requires(!std::convertible_to<const T&, std::string_view>) static void LogError(const T& message) {
    LogError(std::string_view(LogText(message)));
  }

  // A format with numbered placeholders filled with the arguments.
  template <class... A>
  requires(sizeof...(A) > 0) static void Log(std::string_view format, const A&... args) {
    Log(std::string_view(Format(format, args...)));
  }
  template <class... A>
  requires(sizeof...(A) > 0) static void LogWarning(std::string_view format, const A&... args) {
    LogWarning(std::string_view(Format(format, args...)));
  }
  template <class... A>
  requires(sizeof...(A) > 0) static void LogError(std::string_view format, const A&... args) {
    LogError(std::string_view(Format(format, args...)));
  }

  // "<color={0}>{1}</color>" of the colour name and the message, at info level.
  template <class T>
  static void LogColor(const T& message, std::string_view color) {
    Log(std::string_view(Format("<color={0}>{1}</color>", color, LogText(message))));
  }

  // One info record per element, in index order, each the text of
  // func(index, element). The count is read again before every element, so a
  // function that changes the list is followed. No function, no records.
  template <class List, class Func>
  static void Logs(const List& list, const Func& func) {
    if constexpr (std::is_constructible_v<bool, const Func&>) {
      if (!static_cast<bool>(func)) return;
    }
    for (int32_t i = 0; static_cast<size_t>(i) < list.size(); ++i) {
      Log(std::string_view(LogText(func(i, list[static_cast<size_t>(i)]))));
    }
  }
};

}  // namespace gn::Ext
