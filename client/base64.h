#pragma once
// Base64 with the standard alphabet, padding and no line breaks.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gn {

std::string Base64Encode(std::span<const uint8_t> bytes);
inline std::string Base64Encode(std::string_view text) {
  return Base64Encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
// Throws FormatException for a text that is not Base64 (wrong length, a
// character outside the alphabet, padding anywhere but at the end).
std::vector<uint8_t> Base64Decode(std::string_view text);
// The same decoding into `out`, which has room for 3 bytes per 4 characters;
// `out` may be the text's own first byte (the decoding then runs in place).
// Returns the number of bytes written; on a throw `out` holds partial output.
size_t Base64DecodeInto(std::string_view text, uint8_t* out);

}  // namespace gn
