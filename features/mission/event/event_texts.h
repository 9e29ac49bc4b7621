#pragma once
// Text helpers of the event screens: counts with a "," between groups of
// three digits, locale texts filled with values (a text whose pattern
// cannot be read is shown as it stands), and remaining times.

#include <charconv>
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

// Remained written into `out`, whose storage is kept: a count-down that
// formats every second allocates nothing once `out` has grown to the text's
// length. A pattern with other fields than {0} and {1} (or braces of its
// own) takes Remained's way.
inline void RemainedInto(std::string& out, std::string_view pattern, int64_t seconds) {
  const int64_t inDay = seconds % 86400;
  char digits[24];
  const auto put = [&](int64_t value, bool twoDigits) {
    if (twoDigits && value < 10) out.push_back('0');
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    if (ec == std::errc()) out.append(digits, end);
  };
  out.clear();
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char ch = pattern[i];
    if (ch == '}') return void(out = Remained(pattern, seconds));
    if (ch != '{') {
      out.push_back(ch);
      continue;
    }
    if (i + 2 >= pattern.size() || pattern[i + 2] != '}' || (pattern[i + 1] != '0' && pattern[i + 1] != '1'))
      return void(out = Remained(pattern, seconds));
    if (pattern[i + 1] == '0') {
      put(seconds / 86400, false);
    } else {
      put(inDay / 3600, true);
      out.push_back(':');
      put(inDay / 60 % 60, true);
      out.push_back(':');
      put(inDay % 60, true);
    }
    i += 2;
  }
}

}  // namespace gn::eventtext
