/*
 * Runs AES-256 over whole messages through one OpenSSL context kept for the object's life.
 * Transform and DecryptInPlace both go through Start, which loads the key, direction and stored IV
 * again, so no chaining state passes from one message to the next. SetIV only stores bytes; they
 * take effect at the next start.
 */
#include "client/aes_transform.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <limits>

#include "client/crypto_error.h"

namespace gn {

AesTransform::AesTransform(Mode mode, Direction direction, std::span<const uint8_t> key)
    : mode_(mode), direction_(direction) {
  if (key.size() != kKeySize) throw CryptographicException("Specified key is not a valid size for this algorithm.");
  std::copy(key.begin(), key.end(), key_.begin());
  ctx_ = EVP_CIPHER_CTX_new();
  if (ctx_ == nullptr) throw CryptographicException("cipher state could not be made");
}

AesTransform::~AesTransform() {
  EVP_CIPHER_CTX_free(ctx_);
  OPENSSL_cleanse(key_.data(), key_.size());
}

void AesTransform::SetIV(std::span<const uint8_t> iv) {
  if (iv.size() != kBlockSize) throw CryptographicException("Specified initialization vector (IV) does not match the block size for this algorithm.");
  std::copy(iv.begin(), iv.end(), iv_.begin());
}

void AesTransform::Start(bool padded) {
  const EVP_CIPHER* cipher = mode_ == Mode::CBC ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
  const int enc = direction_ == Direction::Encrypt ? 1 : 0;
  if (EVP_CipherInit_ex(ctx_, cipher, nullptr, key_.data(), mode_ == Mode::CBC ? iv_.data() : nullptr, enc) != 1)
    throw CryptographicException("cipher could not be started");
  // Set on every start: the state may have run without padding before.
  EVP_CIPHER_CTX_set_padding(ctx_, padded ? 1 : 0);
}

std::unique_ptr<AesTransform> AesTransform::Twin() const {
  // The constructor gives the twin its own context, so the two can run on different threads; it
  // takes no IV, hence the copy below.
  auto twin = std::make_unique<AesTransform>(mode_, direction_, key_);
  twin->iv_ = iv_;
  return twin;
}

size_t AesTransform::DecryptInPlace(std::span<uint8_t> buffer, bool padded) {
  if (direction_ != Direction::Decrypt) throw CryptographicException("only a deciphering transform works in place");
  // OpenSSL counts lengths in int; the limit leaves one block of headroom below its maximum.
  if (buffer.size() > static_cast<size_t>(std::numeric_limits<int>::max()) - kBlockSize)
    throw CryptographicException("the message is too long");
  Start(padded);
  // OpenSSL allows the output over the input when both start at the same byte.
  int written = 0;
  int finalWritten = 0;
  // With padding, the last block is held back for the final call: 32 bytes hiding 20 give 16 here
  // and 4 there.
  if (EVP_CipherUpdate(ctx_, buffer.data(), &written, buffer.data(), static_cast<int>(buffer.size())) != 1 ||
      EVP_CipherFinal_ex(ctx_, buffer.data() + written, &finalWritten) != 1) {
    // Bad padding shows only at the end, when earlier blocks are already plain text, so the whole
    // buffer is wiped and the cipher text is lost.
    OPENSSL_cleanse(buffer.data(), buffer.size());
    throw CryptographicException("Padding is invalid and cannot be removed.");
  }
  return static_cast<size_t>(written + finalWritten);
}

std::vector<uint8_t> AesTransform::Transform(std::span<const uint8_t> input) {
  Start();
  // Padding adds 1 to 16 bytes: 16 bytes encipher to 32, so one spare block is enough.
  std::vector<uint8_t> out(input.size() + kBlockSize);
  int written = 0;
  int finalWritten = 0;
  if (EVP_CipherUpdate(ctx_, out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx_, out.data() + written, &finalWritten) != 1) {
    OPENSSL_cleanse(out.data(), out.size());
    throw CryptographicException("Padding is invalid and cannot be removed.");
  }
  out.resize(static_cast<size_t>(written + finalWritten));
  return out;
}

}  // namespace gn
