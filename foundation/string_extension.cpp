/*
 * Implements text helpers that keep no state between calls beyond a per-thread pattern buffer and
 * the once-compiled e-mail expression. Texts arrive as UTF-8; the scanning loops step through them
 * with Utf16::DecodeAt, while checks on lengths and positions go through UTF-16 units. A few
 * primitives carry the rest: the grouped-number forms go through ToSeparatedString, ToLong and
 * TryParseInt32 through TryParseInteger, and dotted dates through IsNumber and ExtractInt. Failure
 * shows up as a false result, a neutral value such as 0, or an exception, depending on the
 * function.
 */
#include "foundation/string_extension.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "foundation/csharp_math.h"
#include "foundation/errors.h"
#include "foundation/json/json.h"
#include "foundation/regex.h"
#include "foundation/utf16.h"

namespace gn::Ext::String {
namespace {

// Both ends are inclusive, so a single character is written with first equal to last.
struct Range {
  char16_t first, last;
};

// Basic Multilingual Plane ranges of the Unicode numeric categories Nd, Nl, No
// (Unicode 14). A character past the plane is two surrogate units, neither numeric.
constexpr Range kNumber[] = {
    {0x0030, 0x0039}, {0x00B2, 0x00B3}, {0x00B9, 0x00B9}, {0x00BC, 0x00BE}, {0x0660, 0x0669},
    {0x06F0, 0x06F9}, {0x07C0, 0x07C9}, {0x0966, 0x096F}, {0x09E6, 0x09EF}, {0x09F4, 0x09F9},
    {0x0A66, 0x0A6F}, {0x0AE6, 0x0AEF}, {0x0B66, 0x0B6F}, {0x0B72, 0x0B77}, {0x0BE6, 0x0BF2},
    {0x0C66, 0x0C6F}, {0x0C78, 0x0C7E}, {0x0CE6, 0x0CEF}, {0x0D58, 0x0D5E}, {0x0D66, 0x0D78},
    {0x0DE6, 0x0DEF}, {0x0E50, 0x0E59}, {0x0ED0, 0x0ED9}, {0x0F20, 0x0F33}, {0x1040, 0x1049},
    {0x1090, 0x1099}, {0x1369, 0x137C}, {0x16EE, 0x16F0}, {0x17E0, 0x17E9}, {0x17F0, 0x17F9},
    {0x1810, 0x1819}, {0x1946, 0x194F}, {0x19D0, 0x19DA}, {0x1A80, 0x1A89}, {0x1A90, 0x1A99},
    {0x1B50, 0x1B59}, {0x1BB0, 0x1BB9}, {0x1C40, 0x1C49}, {0x1C50, 0x1C59}, {0x2070, 0x2070},
    {0x2074, 0x2079}, {0x2080, 0x2089}, {0x2150, 0x2182}, {0x2185, 0x2189}, {0x2460, 0x249B},
    {0x24EA, 0x24FF}, {0x2776, 0x2793}, {0x2CFD, 0x2CFD}, {0x3007, 0x3007}, {0x3021, 0x3029},
    {0x3038, 0x303A}, {0x3192, 0x3195}, {0x3220, 0x3229}, {0x3248, 0x324F}, {0x3251, 0x325F},
    {0x3280, 0x3289}, {0x32B1, 0x32BF}, {0xA620, 0xA629}, {0xA6E6, 0xA6EF}, {0xA830, 0xA835},
    {0xA8D0, 0xA8D9}, {0xA900, 0xA909}, {0xA9D0, 0xA9D9}, {0xA9F0, 0xA9F9}, {0xAA50, 0xAA59},
    {0xABF0, 0xABF9}, {0xFF10, 0xFF19},
};

// The ranges of category Nd alone.
constexpr Range kDecimalDigit[] = {
    {0x0030, 0x0039}, {0x0660, 0x0669}, {0x06F0, 0x06F9}, {0x07C0, 0x07C9}, {0x0966, 0x096F},
    {0x09E6, 0x09EF}, {0x0A66, 0x0A6F}, {0x0AE6, 0x0AEF}, {0x0B66, 0x0B6F}, {0x0BE6, 0x0BEF},
    {0x0C66, 0x0C6F}, {0x0CE6, 0x0CEF}, {0x0D66, 0x0D6F}, {0x0DE6, 0x0DEF}, {0x0E50, 0x0E59},
    {0x0ED0, 0x0ED9}, {0x0F20, 0x0F29}, {0x1040, 0x1049}, {0x1090, 0x1099}, {0x17E0, 0x17E9},
    {0x1810, 0x1819}, {0x1946, 0x194F}, {0x19D0, 0x19D9}, {0x1A80, 0x1A89}, {0x1A90, 0x1A99},
    {0x1B50, 0x1B59}, {0x1BB0, 0x1BB9}, {0x1C40, 0x1C49}, {0x1C50, 0x1C59}, {0xA620, 0xA629},
    {0xA8D0, 0xA8D9}, {0xA900, 0xA909}, {0xA9D0, 0xA9D9}, {0xA9F0, 0xA9F9}, {0xAA50, 0xAA59},
    {0xABF0, 0xABF9}, {0xFF10, 0xFF19},
};

// Binary search, so the table must stay sorted by first and its ranges must not overlap.
// upper_bound finds the first range that starts after c, which leaves the one before it as the
// only candidate. For 0x0035 that candidate is 0x0030 to 0x0039, a hit; for 0x0020 no range starts
// at or before it, so it equals table and stepping back would leave the array.
template <size_t N>
bool InRanges(const Range (&table)[N], char16_t c) {
  const Range* end = table + N;
  const Range* it = std::upper_bound(table, end, c, [](char16_t v, const Range& r) { return v < r.first; });
  return it != table && c <= (it - 1)->last;
}

// Space plus the run from tab to carriage return. This is ASCII only and narrower than
// Utf16::IsWhiteSpace, so a number surrounded by ideographic spaces does not parse.
bool IsNumberWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Compiled on the first call and shared afterwards. The optional is dereferenced unchecked, so an
// edit to the literal must leave it a pattern that compiles. Case is not ignored: only lower-case
// letters match.
const Regex& EmailPattern() {
  // An atom, any "." atom, "@", one or more "label." and a final label, found anywhere.
  static const Regex regex = *Regex::Compile(
      "[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*@"
      "(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?");
  return regex;
}

}  // namespace

bool StringExtension::IsNumber(char16_t c) { return InRanges(kNumber, c); }

bool StringExtension::IsDecimalDigit(char16_t c) { return InRanges(kDecimalDigit, c); }

// Pads the year to four digits and the other parts to two, so 2019, 7, 5 gives "2019.07.05", the
// form IsYYYY_MM_DD accepts.
std::string StringExtension::YYYY_MM_DD::ToString() const { return Format("{0:D4}.{1:D2}.{2:D2}", year, month, day); }

StringExtension::ToArrayFailedException::ToArrayFailedException(int32_t index, std::string split, std::string str,
                                                                std::string except)
    : index_(index), split_(std::move(split)), str_(std::move(str)), except_(std::move(except)) {
  // Formats from the members because the parameters have already been moved from. The text is
  // stored so that what() can stay noexcept and return a pointer that lives as long as the
  // exception.
  text_ = Format("INDEX:{0}, SPLIT:{1}, STR:{2},\nEXCEPT:{3}", index_, split_, str_, except_);
}

std::string StringExtension::ToSeparatedString(const FormatArg& value, char separator, int32_t digit, bool isReal,
                                               int32_t decimalDigit) {
  // Built per thread and reused: a call allocates only its result.
  thread_local std::string sbCommaSeparated;
  sbCommaSeparated.clear();
  sbCommaSeparated.push_back('#');
  sbCommaSeparated.push_back(separator);
  // The leading "#" and separator are already there, so digit 3 adds "##" and ends as "#,##0". A
  // digit of 1 or less adds nothing and gives "#,0".
  if (digit > 1) sbCommaSeparated.append(static_cast<size_t>(digit - 1), '#');
  sbCommaSeparated.push_back('0');
  if (isReal) {
    sbCommaSeparated.push_back('.');
    // -1 asks for one optional decimal, the same pattern as 1. With 0 the pattern ends in a bare
    // "." and no decimals are shown: 2.25 prints as "2".
    if (decimalDigit == -1) {
      sbCommaSeparated.push_back('#');
    } else if (decimalDigit >= 1) {
      sbCommaSeparated.append(static_cast<size_t>(decimalDigit), '#');
    }
  }
  return FormatValue(value, sbCommaSeparated);
}

std::string StringExtension::ToCommaSeparatedStringS(int16_t value, int32_t digit) {
  // The integer forms pass isReal false, so the trailing 2 has no effect on them.
  return ToSeparatedString(MakeFormatArg(value), ',', digit, false, 2);
}
std::string StringExtension::ToCommaSeparatedStringUS(uint16_t value, int32_t digit) {
  return ToSeparatedString(MakeFormatArg(value), ',', digit, false, 2);
}
std::string StringExtension::ToCommaSeparatedStringI(int32_t value, int32_t digit) {
  return ToSeparatedString(MakeFormatArg(value), ',', digit, false, 2);
}
std::string StringExtension::ToCommaSeparatedStringUI(uint32_t value, int32_t digit) {
  return ToSeparatedString(MakeFormatArg(value), ',', digit, false, 2);
}
std::string StringExtension::ToCommaSeparatedStringL(int64_t value, int32_t digit) {
  return ToSeparatedString(MakeFormatArg(value), ',', digit, false, 2);
}
std::string StringExtension::ToCommaSeparatedStringUL(uint64_t value, int32_t digit) {
  return ToSeparatedString(MakeFormatArg(value), ',', digit, false, 2);
}
std::string StringExtension::ToCommaSeparatedStringF(float value, int32_t digit) {
  // The real forms show at most two decimals and drop trailing zeros: 1234.5 gives "1,234.5" and
  // 1234.0 gives "1,234".
  return ToSeparatedString(MakeFormatArg(value), ',', digit, true, 2);
}
std::string StringExtension::ToCommaSeparatedStringR(double value, int32_t digit) {
  return ToSeparatedString(MakeFormatArg(value), ',', digit, true, 2);
}

std::string StringExtension::ToZeroFilledString(int64_t value, int32_t digitCount, std::optional<int64_t> prefix,
                                                bool isStrict) {
  auto magnitude = [](int64_t v) {
    // Negates in unsigned arithmetic because the magnitude of INT64_MIN does not fit int64_t, and
    // negating it there would overflow.
    return v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  };
  const std::string prefixText = prefix ? std::to_string(magnitude(*prefix)) : std::string();
  const std::string valueText = std::to_string(magnitude(value));
  // The number of zeros between prefix and value. For value 42, prefix 7 and digitCount 5 it is 5
  // - 1 - 2 = 2, giving "70042". A negative result means the digits do not fit; without isStrict
  // they are then written in full, never cut.
  const int64_t fill = int64_t(digitCount) - int64_t(prefixText.size()) - int64_t(valueText.size());
  if (fill < 0 && isStrict) {
    throw ArgumentOutOfRangeError("VALUE:" + std::to_string(value) + ", DIGIT_COUNT:" + std::to_string(digitCount));
  }
  std::string out;
  // One sign stands for both numbers, so prefix -1 with value 5 and digitCount 3 gives "-105".
  if (value < 0 || (prefix && *prefix < 0)) out.push_back('-');
  out += prefixText;
  if (fill > 0) out.append(static_cast<size_t>(fill), '0');
  out += valueText;
  return out;
}

// Collects the digits in an unsigned magnitude and applies the sign at the end. out is written
// only on success, so a caller's default survives a failed parse.
bool StringExtension::TryParseInteger(std::string_view s, int64_t& out) {
  size_t i = 0;
  while (i < s.size() && IsNumberWhite(s[i])) ++i;
  size_t end = s.size();
  while (end > i && IsNumberWhite(s[end - 1])) --end;
  bool negative = false;
  if (i < end && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  // Rejects empty or blank text and a sign with nothing after it.
  if (i >= end) return false;
  uint64_t magnitude = 0;
  for (; i < end; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(s[i] - '0');
    // Tests before multiplying, so the magnitude cannot wrap. The limit is 2^63 rather than
    // INT64_MAX because INT64_MIN needs that magnitude: "-9223372036854775808" passes here.
    if (magnitude > (uint64_t(1) << 63) / 10 || magnitude * 10 > (uint64_t(1) << 63) - digit) return false;
    magnitude = magnitude * 10 + digit;
  }
  // The same magnitude without a minus is one too large, so "9223372036854775808" is refused.
  if (!negative && magnitude > uint64_t(INT64_MAX)) return false;
  out = negative ? static_cast<int64_t>(uint64_t(0) - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

// from and to must not point into text, because each replacement changes the buffer they would
// refer to.
void StringExtension::ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // An empty pattern is found at every position, so the loop below would never end.
  if (from.empty()) return;
  // Resumes behind the inserted text. Replacing "{0}" by "{0}{0}" therefore ends instead of
  // finding its own output again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool StringExtension::TryParseInt32(std::string_view s, int32_t& out) {
  int64_t value = 0;
  if (!TryParseInteger(s, value) || value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int32_t>(value);
  return true;
}

// With "-70042" and trimCount 1 the sign is set aside, "7" is skipped, "0042" parses as 42 and the
// sign is put back: -42.
int64_t StringExtension::ToLong(NullableText zeroFilledString, int32_t trimCount) {
  if (!zeroFilledString || zeroFilledString->empty()) return 0;
  std::string_view rest = *zeroFilledString;
  bool minus = false;
  // Without trimming, the sign stays in the text and TryParseInteger reads it itself.
  if (trimCount >= 1) {
    if (rest.front() == '-') {
      minus = true;
      rest.remove_prefix(1);
    }
    const size_t skip = Utf16::ByteOffset(rest, static_cast<size_t>(trimCount));
    // Nothing is left behind the prefix, as with "7" and trimCount 1.
    if (Utf16::Length(rest) <= static_cast<size_t>(trimCount)) return 0;
    rest.remove_prefix(skip);
  }
  int64_t value = 0;
  if (!TryParseInteger(rest, value)) return 0;
  // A remainder with its own minus is already negative and is left alone: "-7-5" with trimCount 1
  // gives -5, not 5.
  if (minus && value >= 0) value = CSharp::WrapNeg(value);
  return value;
}

// Squares x once per bit of pow and multiplies in the squares whose bit is set. For 2 to the 10th,
// binary 1010, these are 4 and 256, giving 1024. A pow of 0 gives 1 for every x.
int32_t StringExtension::IntPow(int32_t x, uint32_t pow) {
  int32_t result = 1;
  while (pow != 0) {
    if ((pow & 1) != 0) result = CSharp::WrapMul(result, x);
    x = CSharp::WrapMul(x, x);
    pow >>= 1;
  }
  return result;
}

int32_t StringExtension::ExtractInt(std::string_view value, int32_t start, int32_t count) {
  // start and count are UTF-16 positions, so byte offsets into the UTF-8 text would be off after
  // any non-ASCII character.
  const std::u16string units = Utf16::ToUtf16(value);
  int32_t sum = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Added in 64 bits so that a start near INT32_MAX fails the range check instead of
    // overflowing.
    const int64_t at = int64_t(start) + i;
    if (at < 0 || at >= static_cast<int64_t>(units.size())) throw IndexOutOfRangeError();
    const char16_t c = units[static_cast<size_t>(at)];
    if (c != u'0' && IsNumber(c)) {
      // The place comes from the position, not from the digits seen so far: "20x9" gives 2000 + 9
      // = 2009. A count of 0 or less never enters the loop and returns 0.
      const int32_t place = IntPow(10, static_cast<uint32_t>(count - 1 - i));
      sum = CSharp::WrapAdd(sum, CSharp::WrapMul(static_cast<int32_t>(c) - int32_t('0'), place));
    }
  }
  return sum;
}

// Both bounds are inclusive. A missing text fails even when min is 0, while an empty one passes.
bool StringExtension::IsValidLength(NullableText value, int32_t min, int32_t max) {
  if (!value) return false;
  const auto length = static_cast<int64_t>(Utf16::Length(*value));
  return min <= length && length <= max;
}

bool StringExtension::IsValidEmail(NullableText value) {
  if (!value || value->empty()) return false;
  return EmailPattern().IsMatch(*value);
}

bool StringExtension::IsSpace(std::string_view input) {
  for (size_t pos = 0; pos < input.size();) {
    // DecodeAt sets bytes to the length of the character it read, and the loop advances by that,
    // so pos stays on character starts.
    size_t bytes = 1;
    if (Utf16::IsWhiteSpace(Utf16::DecodeAt(input, pos, bytes))) return true;
    pos += bytes;
  }
  return false;
}

std::string StringExtension::RemoveInPlaceCharArray(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (size_t pos = 0; pos < input.size();) {
    size_t bytes = 1;
    // Copies the original bytes of a kept character rather than encoding it again.
    if (!Utf16::IsWhiteSpace(Utf16::DecodeAt(input, pos, bytes))) out.append(input.substr(pos, bytes));
    pos += bytes;
  }
  return out;
}

// Removes one token from each end, and only when both ends have it; otherwise the text comes back
// unchanged.
std::string StringExtension::TrimChar(std::string_view str, char32_t token) {
  std::string tokenText;
  Utf16::AppendUtf8(tokenText, token);
  // A lone token is both prefix and suffix of the text, so two must fit. The unit count alone does
  // not ensure that for a token outside the Basic Multilingual Plane, which is two units by
  // itself; the byte check does, and keeps the subtraction below from wrapping.
  if (Utf16::Length(str) >= 2 && str.size() >= 2 * tokenText.size() && str.starts_with(tokenText) &&
      str.ends_with(tokenText)) {
    return std::string(str.substr(tokenText.size(), str.size() - 2 * tokenText.size()));
  }
  return std::string(str);
}

std::string StringExtension::ToCurrenySymbol(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  for (size_t pos = 0; pos < str.size();) {
    size_t bytes = 1;
    const char32_t cp = Utf16::DecodeAt(str, pos, bytes);
    // The bound on cp must come before the cast: 0x10030 would be cut to 0x0030 and dropped as the
    // digit 0. Everything else is kept, spaces included.
    const bool drop = cp == '-' || cp == ',' || cp == '.' || (cp < 0x10000 && IsDecimalDigit(static_cast<char16_t>(cp)));
    if (!drop) out.append(str.substr(pos, bytes));
    pos += bytes;
  }
  return out;
}

std::string StringExtension::ToReverse(std::string_view s) {
  // Whole code points are reversed, so a character outside the Basic
  // Multilingual Plane keeps its two units in order.
  std::vector<std::string_view> points;
  for (size_t pos = 0; pos < s.size();) {
    size_t bytes = 1;
    Utf16::DecodeAt(s, pos, bytes);
    // A combining mark is a code point of its own, so after reversal it stands before its base
    // letter.
    points.push_back(s.substr(pos, bytes));
    pos += bytes;
  }
  std::string out;
  out.reserve(s.size());
  for (auto it = points.rbegin(); it != points.rend(); ++it) out += *it;
  return out;
}

std::string StringExtension::NormalizePath(std::string_view path, bool isDir) {
  // Decided from the text alone, so "C:" counts as rooted on every platform. "." and ".." segments
  // are not resolved.
  const bool rooted = !path.empty() && (path[0] == '/' || path[0] == '\\' ||
                                        (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))));
  std::string out;
  if (!rooted) {
    std::error_code ec;
    // On failure ec takes the error instead of an exception and the directory is empty, so the
    // path then stands alone.
    out = std::filesystem::current_path(ec).string();
    if (!path.empty()) {
      if (!out.empty() && out.back() != '/' && out.back() != '\\') out.push_back('/');
      out += path;
    }
  } else {
    out = path;
  }
  // Runs after joining so that backslashes in the current directory are turned as well.
  std::replace(out.begin(), out.end(), '\\', '/');
  if (isDir && (out.empty() || out.back() != '/')) out.push_back('/');
  return out;
}

std::vector<uint8_t> StringExtension::Utf16ToUtf8(std::string_view utf16String) {
  // Texts are held as UTF-8 already; a byte that is no valid UTF-8 becomes U+FFFD.
  std::string encoded;
  encoded.reserve(utf16String.size());
  for (size_t pos = 0; pos < utf16String.size();) {
    size_t bytes = 1;
    Utf16::AppendUtf8(encoded, Utf16::DecodeAt(utf16String, pos, bytes));
    pos += bytes;
  }
  return std::vector<uint8_t>(encoded.begin(), encoded.end());
}

std::string StringExtension::GetUnicodeString(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char16_t u : Utf16::ToUtf16(s)) {
    out += "\\u";
    // Four lower-case digits per UTF-16 unit, highest first. A character outside the Basic
    // Multilingual Plane therefore yields two escapes.
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(u >> shift) & 0xF]);
  }
  return out;
}

std::string& StringExtension::AppendIndent(std::string& sb, int32_t indent) {
  // Four spaces per level; a zero or negative indent adds nothing, which also keeps the cast from
  // producing a huge count.
  if (indent > 0) sb.append(static_cast<size_t>(indent) * 4, ' ');
  return sb;
}

std::string& StringExtension::AppendIndentText(std::string& sb, int32_t indent, std::string_view text) {
  AppendIndent(sb, indent);
  sb += text;
  return sb;
}

std::string& StringExtension::AppendOpenBrace(std::string& sb, int32_t& indent) {
  AppendIndentText(sb, indent, "{");
  // Raised after writing, so the brace stands at the outer level and what follows is one level
  // deeper.
  ++indent;
  return sb;
}

std::string& StringExtension::AppendOpenArray(std::string& sb, int32_t& indent) {
  AppendIndentText(sb, indent, "[");
  ++indent;
  return sb;
}

std::string& StringExtension::AppendCloseBrace(std::string& sb, int32_t& indent) {
  // Lowered before writing, so the closing brace lines up with its opening one. Each open call
  // needs a matching close on the same indent variable.
  --indent;
  return AppendIndentText(sb, indent, "}");
}

std::string& StringExtension::AppendCloseArray(std::string& sb, int32_t& indent) {
  --indent;
  return AppendIndentText(sb, indent, "]");
}

std::string StringExtension::FormatJson(std::string_view str) {
  std::string out;
  if (!Json::TryIndent(str, out)) throw ArgumentError("FormatJson: a closing bracket without an opening one");
  return out;
}

// The pieces are views into s, so its buffer must outlive them. Each byte of separators counts on
// its own, so separators should be ASCII. N separators found give N + 1 pieces: "1,2,,3" gives
// four, the third empty.
std::vector<std::string_view> StringExtension::SplitAny(std::string_view s, std::string_view separators) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t at = separators.empty() ? std::string_view::npos : s.find_first_of(separators, start);
    if (at == std::string_view::npos) {
      // After a trailing separator start equals s.size(), which substr allows; it adds a final
      // empty piece. An empty s likewise gives one empty piece.
      pieces.push_back(s.substr(start));
      return pieces;
    }
    pieces.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

bool StringExtension::IsYYYY_MM_DD(NullableText value) {
  if (!value) return false;
  const std::u16string units = Utf16::ToUtf16(*value);
  // Must come first, since the fixed indexes below rely on ten units. DefaultText is ASCII, so its
  // byte count is its unit count.
  if (units.size() != YYYY_MM_DD::DefaultText.size()) return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!IsNumber(units[i])) return false;
  }
  if (units[4] != u'.' || units[7] != u'.') return false;
  const int32_t month = ExtractInt(*value, 5, 2);
  const int32_t day = ExtractInt(*value, 8, 2);
  // Day is not checked against the month, so "2020.02.31" is accepted.
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

StringExtension::YYYY_MM_DD StringExtension::ToYYYY_MM_DD(NullableText value) {
  // An invalid or missing text is replaced by the default, which parses to YYYY_MM_DD::Empty.
  // Either way the text has ten units, so ExtractInt stays in range.
  const std::string_view text = IsYYYY_MM_DD(value) ? *value : YYYY_MM_DD::DefaultText;
  return YYYY_MM_DD(ExtractInt(text, 0, 4), ExtractInt(text, 5, 2), ExtractInt(text, 8, 2));
}

}  // namespace gn::Ext::String
