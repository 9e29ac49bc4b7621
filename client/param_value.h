#pragma once
// The values a command puts into a request's parameter array: integers of
// any width (as 64-bit), floating-point numbers, texts, flags and absent
// values. The array is shared between the caller, the handle and any retry.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace gn {

using ParamValue = std::variant<std::nullptr_t, bool, int64_t, double, std::string>;
using ParamArray = std::vector<ParamValue>;
using SharedParams = std::shared_ptr<ParamArray>;

inline SharedParams MakeParams(ParamArray values = {}) { return std::make_shared<ParamArray>(std::move(values)); }

}  // namespace gn
