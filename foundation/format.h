#pragma once
// Composite formatting: "{0}", "{1}" ... filled from an argument list, in the
// invariant culture. Outside text may be a pattern only through this function.
//
// Minimal form: plain placeholders only. Format items ("{0:D4}"...) and
// alignment are left as written until the full formatter lands.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace gn {

// One argument of a composite format.
using FormatArg = std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string>;

template <class T>
FormatArg MakeFormatArg(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return FormatArg(value);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return FormatArg(static_cast<int64_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return FormatArg(static_cast<uint64_t>(value));
  } else if constexpr (std::is_enum_v<T>) {
    return FormatArg(static_cast<int64_t>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    return FormatArg(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return FormatArg(std::monostate{});
  } else {
    return FormatArg(std::string(std::string_view(value)));
  }
}

std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args);

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
  return FormatArgs(pattern, std::vector<FormatArg>{MakeFormatArg(args)...});
}

}  // namespace gn
