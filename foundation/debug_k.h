#pragma once
// The edition firm's two untagged logging facades, DebugK and DebugKU. They are
// identical: each record goes to the platform logger with the message text
// alone. Formatting happens here; a message is never read as a format.

#include <concepts>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "foundation/format.h"
#include "foundation/log_text.h"

namespace gn::Kelma {

namespace detail {

enum class Level { Info, Warning, Error };

// Writes one untagged record through the platform logger.
void Write(Level level, std::string_view text);

// The ten operations shared by both facades.
class UntaggedLogger {
 public:
  // A function message is asked for its text now, at the time of the call.
  template <class T>
  static void Log(const T& message) {
    Write(Level::Info, Text(message));
  }
  // The context (a scene object or asset the record is about) does not change
  // the text; the platform logger keeps no link to it.
  template <class T>
  static void Log(const T& message, const engine::Object* /*context*/) {
    Write(Level::Info, Text(message));
  }
  template <class... A>
  static void LogFormat(std::string_view format, const A&... args) {
    Write(Level::Info, Format(format, args...));
  }

  template <class T>
  static void LogWarning(const T& message) {
    Write(Level::Warning, Text(message));
  }
  template <class T>
  static void LogWarning(const T& message, const engine::Object* /*context*/) {
    Write(Level::Warning, Text(message));
  }
  template <class... A>
  static void LogWarningFormat(std::string_view format, const A&... args) {
    Write(Level::Warning, Format(format, args...));
  }

  template <class T>
  static void LogError(const T& message) {
    Write(Level::Error, Text(message));
  }
  template <class T>
  static void LogError(const T& message, const engine::Object* /*context*/) {
    Write(Level::Error, Text(message));
  }
  template <class... A>
  static void LogErrorFormat(std::string_view format, const A&... args) {
    Write(Level::Error, Format(format, args...));
  }

 private:
  template <class T>
  static std::string Text(const T& message) {
    if constexpr (std::invocable<const T&>) {
      if constexpr (std::is_constructible_v<bool, const T&>) {
        if (!static_cast<bool>(message)) return std::string(kNullText);
      }
      return LogText(message());
    } else {
      return LogText(message);
    }
  }
};

}  // namespace detail

class DebugK : public detail::UntaggedLogger {};
class DebugKU : public detail::UntaggedLogger {};

}  // namespace gn::Kelma
