#pragma once
// What the client's tests share: a test cipher key put into the setting the
// key source reads, so the client and the stand-in server agree on it.

#include <cstdlib>
#include <string>

#include "client/cipher.h"
#include "client/cipher_simple.h"

namespace gn::test {

inline const std::string& TestKey() {
  static const std::string key = "0123456789abcdef0123456789ABCDEF";
  return key;
}

// Puts the test key in force for both ciphers.
inline void UseTestKey() {
  setenv("GLINTNOVA_CIPHER_KEY", TestKey().c_str(), 1);
  Cipher::open();
  CipherSimple::open();
}

}  // namespace gn::test
