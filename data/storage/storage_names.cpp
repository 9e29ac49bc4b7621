/*
 * Turns a type's runtime name into the bare class name that storage messages show, by demangling
 * and trimming.
 */
#include "data/storage/storage_names.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace gn::detail {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop template arguments, then every scope before the last "::".
  if (size_t angle = name.find('<'); angle != std::string::npos) name.erase(angle);
  // The template arguments must be gone by now: in "gn::Box<gn::Card>" the last "::" sits inside
  // them.
  if (size_t scope = name.rfind("::"); scope != std::string::npos) name.erase(0, scope + 2);
  return name;
}

}  // namespace gn::detail
