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

}  // namespace gn
