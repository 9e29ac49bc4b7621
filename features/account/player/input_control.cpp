/*
 * Decides which characters of a typed text survive, by testing UTF-16 code units against the
 * ranges of the open table. ParseHex serves both sides of the table: Keep uses it to reject a row,
 * and InputRangeData uses it to turn the ends into numbers. Filtering walks UTF-8 text one code
 * point at a time and asks IsVaild about it, while the e-mail filter uses no ranges and accepts or
 * empties the text as a whole.
 */
#include "features/account/player/input_control.h"

#include <algorithm>
#include <charconv>

#include "app/shell/regex_utilities.h"
#include "foundation/debug_x.h"
#include "foundation/utf16.h"

namespace gn {

std::optional<int32_t> InputControl::ParseHex(std::string_view text) {
  // The length test leaves a bare "0x" as it is; parsing then stops at the x and the text is
  // refused.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // Refuses trailing text ("7G"), a value beyond int32_t ("FFFFFFFF") and a negative one ("-1").
  if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

InputRangeData::InputRangeData(std::shared_ptr<InputCharRangeData> record) : TableData(std::move(record)) {
  Min = InputControl::ParseHex(model->min).value_or(0);
  // A parsed minimum is never negative, so -1 here makes a range that holds nothing.
  Max = InputControl::ParseHex(model->max).value_or(-1);
}

bool InputControl::Keep(const InputCharRangeData& record) {
  if (ParseHex(record.min) && ParseHex(record.max)) return true;
  Ext::DebugX::LogWarning("InputControl: range " + std::to_string(record.code) +
                          " is not hexadecimal (min \"" + record.min + "\", max \"" + record.max + "\"); skipped");
  return false;
}

bool InputControl::IsVaild(int32_t code) {
  for (const InputRangeData& range : List())
    if (range.Min <= code && code <= range.Max) return true;
  return false;
}

std::string InputControl::Filtering(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    size_t bytes = 0;
    const char32_t cp = Utf16::DecodeAt(text, pos, bytes);
    bool keep = false;
    // The table speaks in UTF-16 units, so the code point is split into its pair: U+1F600 has the
    // offset 0xF600, which gives 0xD83D and 0xDE00, and both must lie in a range.
    if (cp >= 0x10000) {
      const auto offset = static_cast<int32_t>(cp - 0x10000);
      keep = IsVaild(0xD800 + (offset >> 10)) && IsVaild(0xDC00 + (offset & 0x3FF));
    } else {
      keep = IsVaild(static_cast<int32_t>(cp));
    }
    if (keep) out.append(text.substr(pos, bytes));
    pos += bytes;
  }
  return out;
}

std::string KelmaInputControl::EmailFiltering(std::string_view text) {
  // The address check lets a quoted local part hold any character; a control
  // character is never part of an address that reaches the server.
  const bool control = std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, the bytes of a non-ASCII character are negative and would count as
    // below 0x20 without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  if (text.empty() || (!control && RegexUtilities::IsValidEmail(text))) return std::string(text);
  return {};
}

}  // namespace gn
