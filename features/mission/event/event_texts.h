#pragma once
// Text helpers of the event screens: counts with a "," between groups of
// three digits, and locale texts filled with values (a text whose pattern
// cannot be read is shown as it stands).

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

}  // namespace gn::eventtext
