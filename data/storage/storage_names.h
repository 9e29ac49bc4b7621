#pragma once
// The type names that the keyed table store writes into its messages: the key
// type as the original platform spells it ("Int16", "Int32", "Int64",
// "String"...) and a record type's class name without its enclosing scopes
// ("MusicData"). A record may set its own name with a static member
// `kStorageName`, or by specialising StorageTypeName.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace gn {

namespace detail {
// The demangled name of a type without namespaces, enclosing classes or
// template arguments: "gn::MusicData" and "gn::Foo::MusicData" give "MusicData".
std::string ShortTypeName(const std::type_info& type);
}  // namespace detail

template <class T>
struct StorageTypeName {
  static std::string Get() {
    if constexpr (requires { std::string_view(T::kStorageName); }) {
      return std::string(T::kStorageName);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return "String";
    } else if constexpr (std::is_same_v<T, bool>) {
      return "Boolean";
    } else if constexpr (std::is_integral_v<T>) {
      constexpr int bits = static_cast<int>(sizeof(T) * 8);
      if constexpr (bits == 8) return std::is_signed_v<T> ? "SByte" : "Byte";
      return std::string(std::is_signed_v<T> ? "Int" : "UInt") + std::to_string(bits);
    } else {
      return detail::ShortTypeName(typeid(T));
    }
  }
};

}  // namespace gn
