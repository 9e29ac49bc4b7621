#include "client/cipher_simple.h"

#include <openssl/crypto.h>

#include <mutex>

#include "client/base64.h"
#include "client/cipher_key_source.h"
#include "client/crypto_error.h"

namespace gn {

namespace {

struct State {
  std::mutex mutex;  // guards the creation of the shared cipher (workers may open it)
  std::shared_ptr<const CipherSimple::Algorithm> cryptoAlg;
};

State& S() {
  static State state;
  return state;
}

std::shared_ptr<const CipherSimple::Algorithm> Shared() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.cryptoAlg) {
    std::string key = CipherKeySource::CopyKeyText();
    s.cryptoAlg = std::make_shared<const CipherSimple::Algorithm>(std::vector<uint8_t>(key.begin(), key.end()));
    OPENSSL_cleanse(key.data(), key.size());
  }
  return s.cryptoAlg;
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::optional<std::string> DecipherGuarded(std::span<const uint8_t> cipherBytes, AesTransform& transform) {
  try {
    std::vector<uint8_t> plain = transform.Transform(cipherBytes);
    return std::string(plain.begin(), plain.end());
  } catch (const CryptographicException&) {
    return std::nullopt;
  }
}

}  // namespace

CipherSimple::Algorithm::~Algorithm() { OPENSSL_cleanse(key_.data(), key_.size()); }

std::shared_ptr<AesTransform> CipherSimple::Algorithm::CreateEncryptor() const {
  return std::make_shared<AesTransform>(AesTransform::Mode::ECB, AesTransform::Direction::Encrypt, key_);
}

std::shared_ptr<AesTransform> CipherSimple::Algorithm::CreateDecryptor() const {
  return std::make_shared<AesTransform>(AesTransform::Mode::ECB, AesTransform::Direction::Decrypt, key_);
}

void CipherSimple::open() {
  {
    std::lock_guard lock(S().mutex);
    S().cryptoAlg.reset();
  }
  Shared();
}

void CipherSimple::close() {
  std::lock_guard lock(S().mutex);
  S().cryptoAlg.reset();
}

std::shared_ptr<const CipherSimple::Algorithm> CipherSimple::Ceate(std::span<const uint8_t> key) {
  return std::make_shared<const Algorithm>(std::vector<uint8_t>(key.begin(), key.end()));
}

std::shared_ptr<AesTransform> CipherSimple::createEncryptor() { return Shared()->CreateEncryptor(); }
std::shared_ptr<AesTransform> CipherSimple::createDecryptor() { return Shared()->CreateDecryptor(); }

std::string CipherSimple::encrypt(std::string_view text, AesTransform* transform) {
  std::shared_ptr<AesTransform> own;
  if (transform == nullptr) transform = (own = createEncryptor()).get();
  return Base64Encode(transform->Transform(Bytes(text)));
}

std::optional<std::string> CipherSimple::decrypt(std::string_view base64, AesTransform* transform) {
  std::string text(base64);
  if (!decryptInPlace(text, transform)) return std::nullopt;
  return text;
}

bool CipherSimple::decryptInPlace(std::string& base64, AesTransform* transform) {
  auto* bytes = reinterpret_cast<uint8_t*>(base64.data());
  const size_t cipherSize = Base64DecodeInto(base64, bytes);
  std::shared_ptr<AesTransform> own;
  if (transform == nullptr) {
    std::shared_ptr<const Algorithm> alg = Shared();
    if (!alg->HasUsableKey()) {
      base64.clear();
      return false;
    }
    transform = (own = alg->CreateDecryptor()).get();
  }
  try {
    base64.resize(transform->DecryptInPlace(std::span(bytes, cipherSize)));
    return true;
  } catch (const CryptographicException&) {
    base64.clear();
    return false;
  }
}

std::string CipherSimple::encrypt(std::string_view text, const std::vector<uint8_t>& key) {
  return encrypt(text, Ceate(key)->CreateEncryptor().get());
}

std::optional<std::string> CipherSimple::decrypt(std::span<const uint8_t> cipherBytes, const std::vector<uint8_t>& key) {
  if (key.size() != AesTransform::kKeySize) return std::nullopt;
  return DecipherGuarded(cipherBytes, *Ceate(key)->CreateDecryptor());
}

std::optional<std::string> CipherSimple::decryptForBase64(std::string_view base64, const std::vector<uint8_t>& key) {
  return decrypt(Base64Decode(base64), key);
}

}  // namespace gn
