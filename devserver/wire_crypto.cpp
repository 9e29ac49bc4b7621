#include "devserver/wire_crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace gn::devserver {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ToBase64(const std::vector<unsigned char>& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= in.size(); i += 3) {
    unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(v >> shift) & 63]);
  }
  size_t rest = in.size() - i;
  if (rest > 0) {
    unsigned v = in[i] << 16;
    if (rest == 2) v |= in[i + 1] << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
  std::array<int, 256> value;
  value.fill(-1);
  for (int k = 0; k < 64; ++k) value[static_cast<unsigned char>(kAlphabet[k])] = k;
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int pad = 0;
    unsigned v = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      if (c == '=' && last && k >= 2) {
        ++pad;
        v <<= 6;
        continue;
      }
      if (pad > 0) return std::nullopt;
      int d = value[static_cast<unsigned char>(c)];
      if (d < 0) return std::nullopt;
      v = (v << 6) | static_cast<unsigned>(d);
    }
    out.push_back((v >> 16) & 0xff);
    if (pad < 2) out.push_back((v >> 8) & 0xff);
    if (pad < 1) out.push_back(v & 0xff);
  }
  return out;
}

// CBC under a 16-byte IV, ECB without one.
std::optional<std::vector<unsigned char>> RunAes(bool encrypt, std::string_view key, std::string_view iv,
                                                 const unsigned char* data, size_t size) {
  if (key.size() != 32 || (!iv.empty() && iv.size() != 16)) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  if (EVP_CipherInit_ex(ctx.get(), iv.empty() ? EVP_aes_256_ecb() : EVP_aes_256_cbc(), nullptr,
                        reinterpret_cast<const unsigned char*>(key.data()),
                        iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) != 1)
    return std::nullopt;
  std::vector<unsigned char> out(size + 16);
  int n1 = 0, n2 = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, data, static_cast<int>(size)) != 1) return std::nullopt;
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

}  // namespace

bool IsValidIv(std::string_view iv) {
  if (iv.size() != 16) return false;
  for (char c : iv)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

std::optional<std::string> SealBody(std::string_view key, std::string_view iv, std::string_view plain) {
  if (iv.size() != 16) return std::nullopt;
  auto sealed = RunAes(true, key, iv, reinterpret_cast<const unsigned char*>(plain.data()), plain.size());
  if (!sealed) return std::nullopt;
  return ToBase64(*sealed);
}

std::optional<std::string> OpenBody(std::string_view key, std::string_view iv, std::string_view base64) {
  if (iv.size() != 16) return std::nullopt;
  auto raw = FromBase64(base64);
  if (!raw) return std::nullopt;
  auto plain = RunAes(false, key, iv, raw->data(), raw->size());
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

std::optional<std::string> SealText(std::string_view key, std::string_view plain) {
  auto sealed = RunAes(true, key, {}, reinterpret_cast<const unsigned char*>(plain.data()), plain.size());
  if (!sealed) return std::nullopt;
  return ToBase64(*sealed);
}

std::optional<std::string> OpenText(std::string_view key, std::string_view base64) {
  auto raw = FromBase64(base64);
  if (!raw) return std::nullopt;
  auto plain = RunAes(false, key, {}, raw->data(), raw->size());
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) throw std::runtime_error("no secure random source");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : raw) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

}  // namespace gn::devserver
