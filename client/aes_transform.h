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
  Mode mode() const { return mode_; }
  // A transform of its own with the same mode, direction, key and IV (one per
  // thread when a message is split over threads).
  std::unique_ptr<AesTransform> Twin() const;

  // The IV of the next calls (CBC); throws unless it has 16 bytes.
  void SetIV(std::span<const uint8_t> iv);
  // Runs one whole message through the cipher. Throws CryptographicException
  // on any failure (broken padding, a cipher text that is no whole block).
  std::vector<uint8_t> Transform(std::span<const uint8_t> input);
  // Deciphers one whole message over itself and returns the length of the
  // plain text at its start. Throws like Transform, and when this is an
  // enciphering transform (its output would not fit).
  // `padded` false deciphers whole blocks with no padding to remove (a middle
  // slice of an ECB message).
  size_t DecryptInPlace(std::span<uint8_t> buffer, bool padded = true);

 private:
  void Start(bool padded = true);

  Mode mode_;
  Direction direction_;
  std::array<uint8_t, kKeySize> key_{};
  std::array<uint8_t, kBlockSize> iv_{};
  EVP_CIPHER_CTX* ctx_ = nullptr;
};

}  // namespace gn
