#include "client/cipher.h"

#include <openssl/crypto.h>

#include <memory>

#include "client/aes_transform.h"
#include "client/base64.h"
#include "client/cipher_key_source.h"
#include "client/crypto_error.h"

namespace gn {

namespace {

struct State {
  bool opened = false;
  std::unique_ptr<AesTransform> encryptor;  // none when the key is unusable
  std::unique_ptr<AesTransform> decryptor;
};

State& S() {
  static State state;
  return state;
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

void Cipher::open() {
  State& s = S();
  s = State{};
  s.opened = true;
  std::string key = CipherKeySource::CopyKeyText();
  if (key.size() == AesTransform::kKeySize) {
    s.encryptor = std::make_unique<AesTransform>(AesTransform::Mode::CBC, AesTransform::Direction::Encrypt, Bytes(key));
    s.decryptor = std::make_unique<AesTransform>(AesTransform::Mode::CBC, AesTransform::Direction::Decrypt, Bytes(key));
  }
  OPENSSL_cleanse(key.data(), key.size());
}

void Cipher::close() { S() = State{}; }

bool Cipher::isOpened() { return S().opened; }

std::string Cipher::encrypt(std::span<const uint8_t> iv, std::string_view text) {
  if (!S().opened) open();
  State& s = S();
  if (!s.encryptor) throw CryptographicException("the request cipher has no usable key");
  s.encryptor->SetIV(iv);
  return Base64Encode(s.encryptor->Transform(Bytes(text)));
}

std::optional<std::string> Cipher::decrypt(std::span<const uint8_t> iv, std::string_view base64) {
  if (!S().opened) open();
  std::vector<uint8_t> cipherBytes = Base64Decode(base64);
  State& s = S();
  if (!s.decryptor) return std::nullopt;
  try {
    s.decryptor->SetIV(iv);
    std::vector<uint8_t> plain = s.decryptor->Transform(cipherBytes);
    return std::string(plain.begin(), plain.end());
  } catch (const CryptographicException&) {
    return std::nullopt;
  }
}

}  // namespace gn
