#pragma once
// ASCII case folding for protocol words (schemes, hosts, header values, file
// extensions): bytes outside A-Z are kept, so UTF-8 text passes unchanged.

#include <string>
#include <string_view>

namespace gn {

inline std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace gn
