#pragma once
// The request cipher: AES-256-CBC with PKCS7 padding under the IV of each
// request, its texts in Base64. The key is the cipher key text of the native
// bridge (CipherKeySource). Main thread only: the one request in flight uses it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gn {

class Cipher {
 public:
  // Makes the shared cipher and reads its key. Opening again re-reads the key.
  static void open();
  // Drops the shared cipher; the next use opens it again.
  static void close();
  static bool isOpened();

  // Base64 of the cipher text of the UTF-8 bytes of the text. Throws
  // CryptographicException when there is no usable key or the IV is not 16 bytes.
  static std::string encrypt(std::span<const uint8_t> iv, std::string_view text);
  // The text, or none when it cannot be deciphered (wrong key, broken
  // padding). Throws FormatException when the text is not Base64.
  static std::optional<std::string> decrypt(std::span<const uint8_t> iv, std::string_view base64);
};

}  // namespace gn
