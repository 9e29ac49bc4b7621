#pragma once
// Errors of the ciphers: a text that is not Base64, and a failure of the
// cipher itself (no usable key, broken padding).

#include <stdexcept>
#include <string>

namespace gn {

class FormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CryptographicException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace gn
