#pragma once
// Readable names of C++ types, for failure messages and records.

#include <exception>
#include <string>
#include <typeinfo>

namespace gn {

// The demangled name with its namespaces ("gn::Ext::Async::Job").
std::string TypeName(const std::type_info& type);
// The class's own name without namespaces ("Job"); a template keeps its full name.
std::string ShortTypeName(const std::type_info& type);
// A caught failure as one line: "TypeName: message", or "unknown exception"
// for what is no std::exception.
std::string FailureText(std::exception_ptr error);

}  // namespace gn
