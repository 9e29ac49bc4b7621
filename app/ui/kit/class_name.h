#pragma once
// The short class name of an object's type ("ImagePool"), as the kit's text
// forms show it.

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace gn::Ext::Quarn3D {

inline std::string ClassName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  const size_t scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace gn::Ext::Quarn3D
