#include "client/cipher_simple.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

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

namespace {

// Texts from this size on are decoded and deciphered in slices on several
// threads (ECB only: its blocks do not depend on each other).
constexpr size_t kSliceMin = size_t{4} << 20;
// A slice is a whole number of these: 64 characters are 48 bytes, three blocks.
constexpr size_t kGroup = 64;

// Decodes and deciphers `text` in slices, each over its own part of the
// buffer, then moves the parts together. The plain text's length, or throws
// as the whole-text path does.
size_t DecipherSlices(std::span<char> text, AesTransform& transform) {
  const size_t n = std::min<size_t>({4, std::max(1u, std::thread::hardware_concurrency()), text.size() / kSliceMin});
  if (text.size() % 4 != 0) throw FormatException("The input is not a valid Base-64 string: bad length");
  const size_t groups = text.size() / kGroup;
  std::vector<size_t> begin(n + 1);
  for (size_t i = 0; i < n; ++i) begin[i] = kGroup * (groups * i / n);
  begin[n] = text.size();
  std::vector<size_t> made(n, 0);
  std::vector<std::exception_ptr> failed(n);
  auto* buffer = reinterpret_cast<uint8_t*>(text.data());
  auto job = [&](size_t i, AesTransform& cipher) {
    try {
      const bool last = i + 1 == n;
      const std::string_view part = std::string_view(text.data(), text.size()).substr(begin[i], begin[i + 1] - begin[i]);
      const size_t bytes = Base64DecodeInto(part, buffer + begin[i]);
      // Padding belongs at the very end only.
      if (!last && bytes != part.size() / 4 * 3)
        throw FormatException("The input is not a valid Base-64 string: bad character");
      made[i] = cipher.DecryptInPlace(std::span(buffer + begin[i], bytes), last);
    } catch (...) {
      failed[i] = std::current_exception();
    }
  };
  std::vector<std::unique_ptr<AesTransform>> twins;
  std::vector<std::thread> threads;
  for (size_t i = 1; i < n; ++i) {
    twins.push_back(transform.Twin());
    threads.emplace_back(job, i, std::ref(*twins.back()));
  }
  job(0, transform);
  for (auto& t : threads) t.join();
  // A text that is not Base64 is reported before a deciphering failure.
  for (auto& e : failed) {
    if (!e) continue;
    try {
      std::rethrow_exception(e);
    } catch (const FormatException&) {
      throw;
    } catch (...) {
    }
  }
  for (auto& e : failed)
    if (e) std::rethrow_exception(e);
  size_t at = made[0];
  for (size_t i = 1; i < n; ++i) {
    std::memmove(buffer + at, buffer + begin[i], made[i]);
    at += made[i];
  }
  return at;
}

// Decodes and deciphers Base64 text over its own buffer: the plain text's
// length, or none when the deciphering fails. A text that is not Base64
// throws FormatException.
std::optional<size_t> DecipherInBuffer(std::span<char> base64, AesTransform* transform) {
  if (transform != nullptr && transform->mode() == AesTransform::Mode::ECB && base64.size() >= 2 * kSliceMin) {
    try {
      return DecipherSlices(base64, *transform);
    } catch (const CryptographicException&) {
      return std::nullopt;
    }
  }
  auto* bytes = reinterpret_cast<uint8_t*>(base64.data());
  const size_t cipherSize = Base64DecodeInto(std::string_view(base64.data(), base64.size()), bytes);
  std::shared_ptr<AesTransform> own;
  if (transform == nullptr) {
    std::shared_ptr<const CipherSimple::Algorithm> alg = Shared();
    if (!alg->HasUsableKey()) return std::nullopt;
    transform = (own = alg->CreateDecryptor()).get();
  }
  try {
    return transform->DecryptInPlace(std::span(bytes, cipherSize));
  } catch (const CryptographicException&) {
    return std::nullopt;
  }
}

}  // namespace

bool CipherSimple::decryptInPlace(std::string& base64, AesTransform* transform) {
  const std::optional<size_t> plain = DecipherInBuffer(base64, transform);
  base64.resize(plain.value_or(0));
  return plain.has_value();
}

bool CipherSimple::decryptInPlace(TextBuffer& base64, AesTransform* transform) {
  const std::optional<size_t> plain = DecipherInBuffer(base64.span(), transform);
  base64.Shrink(plain.value_or(0));
  return plain.has_value();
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
