#pragma once
// The game's string toolbox: grouped and zero-filled numbers, length, e-mail
// and white-space checks, JSON pretty printing, splitting with a parser, and
// the dotted date YYYY.MM.DD. Lengths and positions count UTF-16 code units.
//
// Where the system tells a missing text from an empty one, the argument is a
// NullableText: pass a std::string, a string_view, a C text, or std::nullopt.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/format.h"

namespace gn::Ext::String {

using NullableText = std::optional<std::string_view>;

class StringExtension {
 public:
  // The date written "YYYY.MM.DD".
  class YYYY_MM_DD {
   public:
    static constexpr std::string_view DefaultText = "0000.01.01";
    static const YYYY_MM_DD Empty;

    constexpr YYYY_MM_DD(int32_t year, int32_t month, int32_t day) : year(year), month(month), day(day) {}
    constexpr int32_t Year() const { return year; }
    constexpr int32_t Month() const { return month; }
    constexpr int32_t Day() const { return day; }
    std::string ToString() const;
    bool operator==(const YYYY_MM_DD&) const = default;

   private:
    int32_t year;
    int32_t month;
    int32_t day;
  };

  // A piece of ToArray that its parser could not read.
  class ToArrayFailedException : public std::exception {
   public:
    ToArrayFailedException(int32_t index, std::string split, std::string str, std::string except);
    int32_t Index() const { return index_; }
    const std::string& Split() const { return split_; }
    const std::string& Str() const { return str_; }
    const std::string& Except() const { return except_; }
    const char* what() const noexcept override { return text_.c_str(); }

   private:
    int32_t index_;
    std::string split_, str_, except_, text_;
  };

  template <class T>
  using ToValue = std::function<T(std::string_view)>;

  // Number formatting ---------------------------------------------------------

  // The value in the pattern "#" sep ("#" x digit-1) "0" [ "." ("#" x decimals) ]:
  // digit 3 gives "#,##0" and, with isReal and decimalDigit 2, "#,##0.##".
  static std::string ToSeparatedString(const FormatArg& value, char separator, int32_t digit, bool isReal,
                                       int32_t decimalDigit);
  static std::string ToCommaSeparatedStringS(int16_t value, int32_t digit = 3);
  static std::string ToCommaSeparatedStringUS(uint16_t value, int32_t digit = 3);
  static std::string ToCommaSeparatedStringI(int32_t value, int32_t digit = 3);
  static std::string ToCommaSeparatedStringUI(uint32_t value, int32_t digit = 3);
  static std::string ToCommaSeparatedStringL(int64_t value, int32_t digit = 3);
  static std::string ToCommaSeparatedStringUL(uint64_t value, int32_t digit = 3);
  static std::string ToCommaSeparatedStringF(float value, int32_t digit = 3);
  static std::string ToCommaSeparatedStringR(double value, int32_t digit = 3);

  // "-" when value or prefix is negative, the prefix digits, zeros, the value
  // digits; digitCount counts the prefix but not the sign. Throws
  // ArgumentOutOfRangeError when strict and the digits do not fit.
  static std::string ToZeroFilledString(int64_t value, int32_t digitCount, std::optional<int64_t> prefix = std::nullopt,
                                        bool isStrict = false);
  // Reverses ToZeroFilledString: skips a "-" and trimCount characters, parses the rest; 0 when it cannot.
  static int64_t ToLong(NullableText zeroFilledString, int32_t trimCount);
  // x to the power pow in wrapping 32-bit arithmetic.
  static int32_t IntPow(int32_t x, uint32_t pow);
  // The decimal number in the `count` characters from `start`; a character that
  // is no number (or "0") adds nothing but keeps its place. Throws
  // IndexOutOfRangeError for a position outside the text.
  static int32_t ExtractInt(std::string_view value, int32_t start, int32_t count);

  // Checks and clean-up -------------------------------------------------------

  static bool IsValidLength(NullableText value, int32_t min, int32_t max);
  static bool IsValidEmail(NullableText value);
  // True when the text holds at least one white-space character.
  static bool IsSpace(std::string_view input);
  static std::string RemoveInPlaceCharArray(std::string_view input);
  static std::string TrimChar(std::string_view str, char32_t token);
  // Every occurrence of `from` (not empty) replaced by `to`, left to right;
  // replaced text is not searched again.
  static void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
  static std::string ToCurrenySymbol(std::string_view str);
  static std::string ToReverse(std::string_view s);
  static std::string NormalizePath(std::string_view path, bool isDir);

  // Encodings and text building -------------------------------------------------

  static std::vector<uint8_t> Utf16ToUtf8(std::string_view utf16String);
  static std::string GetUnicodeString(std::string_view s);
  static std::string& AppendIndent(std::string& sb, int32_t indent);
  static std::string& AppendIndentText(std::string& sb, int32_t indent, std::string_view text);
  static std::string& AppendOpenBrace(std::string& sb, int32_t& indent);
  static std::string& AppendOpenArray(std::string& sb, int32_t& indent);
  static std::string& AppendCloseBrace(std::string& sb, int32_t& indent);
  static std::string& AppendCloseArray(std::string& sb, int32_t& indent);
  // Compact JSON re-indented; throws ArgumentError on an unmatched closing bracket.
  static std::string FormatJson(std::string_view str);

  // One T per piece of `str` split at any of `separators` (empty pieces kept);
  // a null text gives no elements. A parser failure becomes ToArrayFailedException.
  template <class T>
  static std::vector<T> ToArray(NullableText str, const ToValue<T>& parser, std::string_view separators) {
    std::vector<T> out;
    if (!str) return out;
    const std::vector<std::string_view> pieces = SplitAny(*str, separators);
    out.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      try {
        out.push_back(parser(pieces[i]));
      } catch (const std::exception& e) {
        throw ToArrayFailedException(static_cast<int32_t>(i), std::string(pieces[i]), std::string(*str), e.what());
      } catch (...) {
        throw ToArrayFailedException(static_cast<int32_t>(i), std::string(pieces[i]), std::string(*str),
                                     "unknown error");
      }
    }
    return out;
  }

  // Dates ------------------------------------------------------------------------

  static bool IsYYYY_MM_DD(NullableText value);
  static YYYY_MM_DD ToYYYY_MM_DD(NullableText value);

  // Character classes of the system (one UTF-16 code unit each) ------------------

  // Unicode categories Nd, Nl and No.
  static bool IsNumber(char16_t c);
  // Unicode category Nd (what "\d" matches).
  static bool IsDecimalDigit(char16_t c);

  // The system's integer parse: surrounding white space and one leading sign
  // allowed, ASCII digits, no overflow.
  static bool TryParseInteger(std::string_view s, int64_t& out);
  // The same, refusing a value that does not fit 32 bits.
  static bool TryParseInt32(std::string_view s, int32_t& out);

  static std::vector<std::string_view> SplitAny(std::string_view s, std::string_view separators);
};

inline constexpr StringExtension::YYYY_MM_DD StringExtension::YYYY_MM_DD::Empty{0, 1, 1};

}  // namespace gn::Ext::String
