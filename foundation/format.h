#pragma once
// Composite formatting in the invariant culture, the way the game's texts are
// written: "{0}", "{1,5}", "{0:D4}", "{0,-8:N0}", "{0:#,##0.##}", with "{{" and
// "}}" standing for single braces.
//
//   gn::Format("{0} / {1}", 2, 3)                -> "2 / 3"
//   gn::Format("{0:D4}.{1:D2}.{2:D2}", 2019, 7, 5) -> "2019.07.05"
//   gn::Format("{0:F2} GB", 1.5)                 -> "1.50 GB"
//   gn::Format("{0:P0}", 1.0)                    -> "100 %"
//   gn::ToString(1234567, "#,##0")               -> "1,234,567"
//
// Outside text (locale texts, server texts) may be a pattern only through this
// formatter. It never throws and never reads past its arguments: a placeholder
// that is malformed, names a missing argument or carries a format the value
// cannot take is left in the output as written.
//
// Format items: the standard numeric formats C, D, E, F, G, N, P, R, X (with
// an optional precision, e.g. "D4", "F1", "N0", "P") and custom numeric
// patterns ("00", "0.00", "#,##0", "#,##0.##", "0.#%", sections split by ';',
// quoted literals, '\' escapes, exponents "E+0"). Integers keep every digit;
// doubles are taken to 15 significant digits and floats to 7 before rounding
// (half away from zero), so a float formats as single precision does.
// Default texts: integers in decimal, doubles as "G15", floats as "G7",
// booleans "True"/"False", an absent value (nullptr, empty optional) as "".
// A date takes the date and time patterns of DateTime::ToString ("{0:yyyy.MM.dd}",
// "{0:d}"); without a format it is written in the general form
// "MM/dd/yyyy HH:mm:ss".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "foundation/date_time.h"

namespace gn {

// One argument of a composite format.
using FormatArg = std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string, DateTime>;

namespace format_detail {
template <class T>
concept HasToString = requires(const T& v) {
  { v.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace format_detail

// Makes a format argument of any integer, enumeration, floating value, text,
// optional value, or object with a ToString() method. A char is a text of
// one character, as a character formats.
template <class T>
FormatArg MakeFormatArg(const T& value) {
  if constexpr (std::is_same_v<T, FormatArg>) {
    return value;
  } else if constexpr (std::is_same_v<T, DateTime>) {
    return FormatArg(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return FormatArg(value);
  } else if constexpr (std::is_same_v<T, char>) {
    return FormatArg(std::string(1, value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return FormatArg(static_cast<int64_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return FormatArg(static_cast<uint64_t>(value));
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    if constexpr (std::is_signed_v<U>) {
      return FormatArg(static_cast<int64_t>(value));
    } else {
      return FormatArg(static_cast<uint64_t>(value));
    }
  } else if constexpr (std::is_same_v<T, float>) {
    return FormatArg(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return FormatArg(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::monostate> ||
                       std::is_same_v<T, std::nullopt_t>) {
    return FormatArg(std::monostate{});
  } else if constexpr (format_detail::IsOptional<T>::value) {
    if (!value.has_value()) return FormatArg(std::monostate{});
    return MakeFormatArg(*value);
  } else if constexpr (std::is_pointer_v<T>) {
    static_assert(std::is_convertible_v<T, const char*>, "only C texts may be passed as pointers");
    if (value == nullptr) return FormatArg(std::monostate{});
    return FormatArg(std::string(value));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return FormatArg(std::string(std::string_view(value)));
  } else if constexpr (format_detail::HasToString<T>) {
    return FormatArg(std::string(value.ToString()));
  } else {
    static_assert(format_detail::HasToString<T>, "no format argument for this type");
    return FormatArg();
  }
}

// Fills `pattern` from `args`. Never throws.
std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args);

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
  std::vector<FormatArg> list;
  list.reserve(sizeof...(A));
  (list.push_back(MakeFormatArg(args)), ...);  // moved in, not copied out of an initializer list
  return FormatArgs(pattern, list);
}

// Formats one value with a format item used alone ("N0", "F1", "D2", "#,##0").
// Returns false and leaves `out` alone when the value cannot take the format
// (e.g. "D2" of a double, an unknown letter "Q").
bool TryFormatValue(const FormatArg& value, std::string_view format, std::string& out);

// Formats one value; a format the value cannot take gives its default text.
std::string FormatValue(const FormatArg& value, std::string_view format);

template <class T>
std::string ToString(const T& value, std::string_view format) {
  return FormatValue(MakeFormatArg(value), format);
}

// The default text of a value, as "{0}" writes it.
template <class T>
std::string ToString(const T& value) {
  return FormatValue(MakeFormatArg(value), {});
}

}  // namespace gn
