#pragma once
// Failures the foundation's helpers throw where the system's own code throws:
// a bad argument, an argument out of range, an index past the end, an
// operation a stream cannot do.

#include <stdexcept>
#include <string>

namespace gn {

class ArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Carries the name (or description) of the argument that was out of range.
class ArgumentOutOfRangeError : public std::out_of_range {
 public:
  explicit ArgumentOutOfRangeError(std::string paramName)
      : std::out_of_range("Specified argument was out of the range of valid values. Parameter name: " + paramName),
        paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

class IndexOutOfRangeError : public std::out_of_range {
 public:
  IndexOutOfRangeError() : std::out_of_range("Index was outside the bounds of the array.") {}
};

class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace gn
