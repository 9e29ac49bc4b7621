#pragma once
// The text of a log message of any value, as the loggers write it: an absent
// value (a null pointer, an empty optional) prints "Null", a string as it is,
// a value with a ToString() member by that, any other value in the invariant
// culture through the composite formatter.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/format.h"

namespace gn {

inline constexpr std::string_view kNullText = "Null";

template <class T>
std::string LogText(const T& value);

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

}  // namespace detail

inline std::string LogText(const char* value) { return value ? std::string(value) : std::string(kNullText); }
inline std::string LogText(std::nullptr_t) { return std::string(kNullText); }

template <class T>
std::string LogText(const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (detail::IsOptional<T>::value || detail::IsSmartPointer<T>::value) {
    if (!value) return std::string(kNullText);
    return LogText(*value);
  } else if constexpr (requires {
                         { value.ToString() } -> std::convertible_to<std::string>;
                       }) {
    return value.ToString();
  } else {
    return Format("{0}", value);
  }
}

}  // namespace gn
