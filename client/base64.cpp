#include "client/base64.h"

#include <openssl/evp.h>

#include <array>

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

constexpr uint32_t kBad = 0xFFu;

// Each character's six bits, or kBad outside the alphabet ('=' included).
constexpr std::array<uint8_t, 256> kValues = [] {
  std::array<uint8_t, 256> t{};
  t.fill(static_cast<uint8_t>(kBad));
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < alphabet.size(); ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<uint8_t>(i);
  return t;
}();

// The same values pre-shifted into their place in a group's 24 bits, with the
// bad mark in bit 31, so one group costs four loads and one test.
constexpr std::array<std::array<uint32_t, 256>, 4> kShifted = [] {
  std::array<std::array<uint32_t, 256>, 4> t{};
  for (size_t pos = 0; pos < 4; ++pos)
    for (size_t c = 0; c < 256; ++c)
      t[pos][c] = kValues[c] == kBad ? 0x80000000u : static_cast<uint32_t>(kValues[c]) << (18 - 6 * pos);
  return t;
}();

[[noreturn]] void BadCharacter() { throw FormatException("The input is not a valid Base-64 string: bad character"); }

}  // namespace

size_t Base64DecodeInto(std::string_view text, uint8_t* out) {
  if (text.size() % 4 != 0) throw FormatException("The input is not a valid Base-64 string: bad length");
  if (text.empty()) return 0;
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  size_t padding = 0;
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  // Every group but the last has no padding. Writing three bytes behind the
  // four just read keeps the in-place form safe.
  const size_t groups = text.size() / 4 - 1;
  uint8_t* o = out;
  for (size_t g = 0; g < groups; ++g, in += 4, o += 3) {
    const uint32_t v = kShifted[0][in[0]] | kShifted[1][in[1]] | kShifted[2][in[2]] | kShifted[3][in[3]];
    if (v & 0x80000000u) BadCharacter();
    o[0] = static_cast<uint8_t>(v >> 16);
    o[1] = static_cast<uint8_t>(v >> 8);
    o[2] = static_cast<uint8_t>(v);
  }
  // The last group: two to four characters, then its padding.
  uint32_t v = 0;
  for (size_t i = 0; i < 4 - padding; ++i) v |= kShifted[i][in[i]];
  if (v & 0x80000000u) BadCharacter();
  const size_t last = 3 - padding;
  for (size_t i = 0; i < last; ++i) o[i] = static_cast<uint8_t>(v >> (16 - 8 * i));
  return static_cast<size_t>(o - out) + last;
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
  std::vector<uint8_t> out(3 * (text.size() / 4));
  out.resize(Base64DecodeInto(text, out.data()));
  return out;
}

}  // namespace gn
