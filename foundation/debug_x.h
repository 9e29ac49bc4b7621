#pragma once
// The system's logger: every record goes to the platform logger under the tag
// "VINTRE". Formatting happens here, before the platform logger sees the text.

#include <string>
#include <string_view>

#include "foundation/format.h"

namespace gn::Ext {

class DebugX {
 public:
  static constexpr std::string_view kTAG = "VINTRE";

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);

  template <class... A>
  static void Log(std::string_view format, const A&... args) {
    Log(std::string_view(Format(format, args...)));
  }
  template <class... A>
  static void LogWarning(std::string_view format, const A&... args) {
    LogWarning(std::string_view(Format(format, args...)));
  }
  template <class... A>
  static void LogError(std::string_view format, const A&... args) {
    LogError(std::string_view(Format(format, args...)));
  }
};

}  // namespace gn::Ext
