#include "client/base64.h"

#include <openssl/evp.h>

#include "client/crypto_error.h"

namespace gn {

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  if (!bytes.empty()) {
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(written));
  }
  return out;
}

namespace {

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::vector<uint8_t> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) throw FormatException("The input is not a valid Base-64 string: bad length");
  size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
  for (size_t i = 0; i < text.size() - padding; ++i)
    if (!IsAlphabet(text[i])) throw FormatException("The input is not a valid Base-64 string: bad character");
  std::vector<uint8_t> out(3 * (text.size() / 4));
  if (text.empty()) return out;
  int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (written < 0) throw FormatException("The input is not a valid Base-64 string");
  out.resize(static_cast<size_t>(written) - padding);
  return out;
}

}  // namespace gn
