#include "features/account/player/input_control.h"

#include "foundation/utf16.h"

namespace gn {
namespace {
char32_t FirstCodePoint(const std::string& text) {
  if (text.empty()) return 0;
  size_t bytes = 0;
  return Utf16::DecodeAt(text, 0, bytes);
}
}  // namespace

std::string InputControl::Filtering(std::string_view text) {
  if (List().empty()) return std::string(text);
  std::string out;
  for (size_t pos = 0; pos < text.size();) {
    size_t bytes = 0;
    const char32_t cp = Utf16::DecodeAt(text, pos, bytes);
    if (bytes == 0) break;
    for (const auto& range : List()) {
      if (cp >= FirstCodePoint(range.model->min) && cp <= FirstCodePoint(range.model->max)) {
        out.append(text.substr(pos, bytes));
        break;
      }
    }
    pos += bytes;
  }
  return out;
}

}  // namespace gn
