#pragma once
// Text helpers of the event screens: counts with a "," between groups of
// three digits, locale texts filled with values (a text whose pattern
// cannot be read is shown as it stands), and remaining times.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "foundation/format.h"
#include "foundation/string_extension.h"

namespace gn::eventtext {

inline std::string Separated(int64_t value) {
  return Ext::String::StringExtension::ToSeparatedString(value, ',', 3, false, 0);
}

template <class... A>
std::string Fill(std::string_view pattern, const A&... args) {
  try {
    return Format(pattern, args...);
  } catch (const std::exception&) {
    return std::string(pattern);
  }
}

// A remaining time as the event screens show it: `pattern` filled with the
// whole days ({0}) and the rest of the day as "HH:mm:ss" ({1}).
inline std::string Remained(std::string_view pattern, int64_t seconds) {
  const int64_t inDay = seconds % 86400;
  return Fill(pattern, seconds / 86400, Format("{0:00}:{1:00}:{2:00}", inDay / 3600, inDay / 60 % 60, inDay % 60));
}

}  // namespace gn::eventtext
