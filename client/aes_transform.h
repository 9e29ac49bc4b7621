#pragma once
// One AES-256 enciphering or deciphering state with PKCS7 padding, in CBC or
// ECB mode. A transform may run many calls in a row (each call is a whole
// message); it is used by one thread at a time.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace gn {

class AesTransform {
 public:
  enum class Mode { CBC, ECB };
  enum class Direction { Encrypt, Decrypt };
  static constexpr size_t kKeySize = 32;
  static constexpr size_t kBlockSize = 16;

  // Throws CryptographicException unless the key has 32 bytes.
  AesTransform(Mode mode, Direction direction, std::span<const uint8_t> key);
  ~AesTransform();
  AesTransform(const AesTransform&) = delete;
  AesTransform& operator=(const AesTransform&) = delete;

  Direction direction() const { return direction_; }

  // The IV of the next calls (CBC); throws unless it has 16 bytes.
  void SetIV(std::span<const uint8_t> iv);
  // Runs one whole message through the cipher. Throws CryptographicException
  // on any failure (broken padding, a cipher text that is no whole block).
  std::vector<uint8_t> Transform(std::span<const uint8_t> input);
  // Deciphers one whole message over itself and returns the length of the
  // plain text at its start. Throws like Transform, and when this is an
  // enciphering transform (its output would not fit).
  size_t DecryptInPlace(std::span<uint8_t> buffer);

 private:
  void Start();

  Mode mode_;
  Direction direction_;
  std::array<uint8_t, kKeySize> key_{};
  std::array<uint8_t, kBlockSize> iv_{};
  EVP_CIPHER_CTX* ctx_ = nullptr;
};

}  // namespace gn
