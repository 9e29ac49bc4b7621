/*
 * Checks the formatter by comparing its output with exact expected texts. Most tests list rows of
 * pattern, value and result. ExpectCases sends its rows straight to FormatArgs with a ready-made
 * argument, while the other tests go through Format or ToString, so the conversion in
 * MakeFormatArg is exercised as well. The tests share no state and can run in any order.
 */
#include "foundation/format.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace gn {
namespace {

// The argument is built directly as a variant, so the type written in a row, such as int64_t or
// float, picks the alternative that gets formatted.
struct Case {
  std::string_view pattern;
  FormatArg arg;
  std::string_view expected;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Each pattern receives a list of exactly one argument. The variant's index is printed on
    // failure to tell, for example, a float row from a double row.
    EXPECT_EQ(FormatArgs(c.pattern, {c.arg}), c.expected) << "pattern " << c.pattern << " arg index " << c.arg.index();
  }
}

// In "#,##0," the trailing comma divides by 1000, so 1234567 becomes 1234.567 and rounds to
// "1,235". G3 turns to an exponent because 12345 has more than three integer digits. A negative
// section replaces the sign, hence "(5)" for -5. The currency literal is split in two because a
// hex escape would otherwise take the following digit 3 into itself.
TEST(FormatTest, IntegerFormatItems) {
  ExpectCases({
      {"{0}", int64_t(-42), "-42"},
      {"{0}", uint64_t(18446744073709551615u), "18446744073709551615"},
      {"{0}", std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
      {"{0:D4}", int64_t(42), "0042"},
      {"{0:D4}", int64_t(-42), "-0042"},
      {"{0:D4}", int64_t(123456), "123456"},
      {"{0:D2}", int64_t(7), "07"},
      {"{0:D3}", int64_t(0), "000"},
      {"{0:00}", int64_t(7), "07"},
      {"{0:00}", int64_t(-3), "-03"},
      {"{0:F0}", int64_t(12), "12"},
      {"{0:F2}", int64_t(-12), "-12.00"},
      {"{0:N0}", int64_t(1234567), "1,234,567"},
      {"{0:N0}", int64_t(-1000), "-1,000"},
      {"{0:N}", int64_t(1000), "1,000.00"},
      {"{0:P0}", int64_t(1), "100 %"},
      {"{0:#,##0}", int64_t(0), "0"},
      {"{0:#,##0}", int64_t(-1000000), "-1,000,000"},
      {"{0:#,##0}", int64_t(999), "999"},
      {"{0:#,##0,}", int64_t(1234567), "1,235"},
      {"{0:#}", int64_t(0), ""},
      {"{0:X}", int64_t(255), "FF"},
      {"{0:x4}", int64_t(255), "00ff"},
      {"{0:G3}", int64_t(12345), "1.23E+04"},
      {"{0:E2}", int64_t(1234), "1.23E+003"},
      {"{0:0;(0);zero}", int64_t(-5), "(5)"},
      {"{0:0;(0);zero}", int64_t(0), "zero"},
      {"{0:0;(0);zero}", int64_t(5), "5"},
      {"{0:'#'0}", int64_t(5), "#5"},
      {"{0:\\#0}", int64_t(5), "#5"},
      {"{0:C}", int64_t(-3), "(\xC2\xA4" "3.00)"},
  });
}

TEST(FormatTest, FloatingFormatItems) {
  ExpectCases({
      {"{0}", 0.1 + 0.2, "0.3"},
      {"{0}", 1e20, "1E+20"},
      {"{0}", 1.5e-7, "1.5E-07"},
      {"{0}", 0.0001, "0.0001"},
      {"{0}", -0.0, "0"},
      {"{0}", 123456789.125, "123456789.125"},
      {"{0}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {"{0}", -std::numeric_limits<double>::infinity(), "-Infinity"},
      {"{0:F0}", 2.5, "3"},
      {"{0:F0}", -2.5, "-3"},
      {"{0:F0}", -0.4, "0"},
      {"{0:F1}", 1.25, "1.3"},
      {"{0:F1}", 0.0, "0.0"},
      {"{0:F2}", 1234.567, "1234.57"},
      {"{0:F2}", 0.005, "0.01"},
      {"{0:F2} GB", 1.5, "1.50 GB"},
      {"{0:N0}", -1234.5, "-1,235"},
      {"{0:N2}", 0.5, "0.50"},
      {"{0:P}", 0.5, "50.00 %"},
      {"{0:P}", 0.0, "0.00 %"},
      {"{0:P0}", 1.0, "100 %"},
      {"{0:P1}", -0.1234, "-12.3 %"},
      {"{0:00}", 7.6, "08"},
      {"{0:0.00}", 0.016, "0.02"},
      {"{0:0.00}", 12.0, "12.00"},
      {"{0:#,##0.##}", 1234.567, "1,234.57"},
      {"{0:#,##0.##}", 1.5, "1.5"},
      {"{0:#,##0.##}", 0.126, "0.13"},
      {"{0:#,##0.##}", 1234.0, "1,234"},
      {"{0:#,##0.##}", -0.001, "0"},
      {"{0:0.#%}", 0.1234, "12.3%"},
      {"{0:0.0E+0}", 1234.0, "1.2E+3"},
      {"{0:E2}", 1234.5678, "1.23E+003"},
      {"{0:e3}", -1234.5678, "-1.235e+003"},
      {"{0:R}", 0.1 + 0.2, "0.30000000000000004"},
      {"{0:R}", 1e16, "1E+16"},
      {"{0:G3}", 0.0012345, "0.00123"},
  });
}

// 1.005f is stored slightly below 1.005. Cutting it to seven digits first gives 1.005000, which F2
// then rounds up to "1.01"; rounding the stored value directly would give "1.00".
TEST(FormatTest, FloatsFormatInSinglePrecision) {
  ExpectCases({
      {"{0}", 0.1f, "0.1"},
      {"{0}", 1.0f / 3.0f, "0.3333333"},
      {"{0}", 16777216.0f, "1.677722E+07"},
      {"{0:F2}", 1.005f, "1.01"},
      {"{0:R}", 0.1f, "0.1"},
  });
  // The same value widened to double shows its binary error.
  EXPECT_EQ(Format("{0}", static_cast<double>(0.1f)), "0.100000001490116");
}

TEST(FormatTest, OtherValuesAndArguments) {
  EXPECT_EQ(Format("{0} {1} {2}", true, false, nullptr), "True False ");
  EXPECT_EQ(Format("[{0}]", std::optional<int>()), "[]");
  // An absent value has an empty text, yet the alignment still pads it to two spaces.
  EXPECT_EQ(Format("[{0,2}]", std::nullopt), "[  ]");
  EXPECT_EQ(Format("[{0}]", std::optional<int>(3)), "[3]");
  EXPECT_EQ(Format("{0}{1}", 'x', "yz"), "xyz");
  EXPECT_EQ(Format("{0:D4}", std::string("text")), "text");  // a text ignores its format
  EXPECT_EQ(Format("{1}{0}{1}", 1, 2), "212");
  EXPECT_EQ(Format("{0:D4}.{1:D2}.{2:D2}", 2019, 7, 5), "2019.07.05");
  // The underlying type is a character type, but an enumeration is cast to a 64-bit integer, so
  // the number 200 is written and not a character.
  enum class Kind : uint8_t { A = 200 };
  EXPECT_EQ(Format("{0}", Kind::A), "200");
  // MakeFormatArg tests the pointer before building a std::string from it, since constructing one
  // from null is undefined.
  const char* none = nullptr;
  EXPECT_EQ(Format("[{0}]", none), "[]");
}

TEST(FormatTest, DatesTakeDatePatternsOrTheGeneralForm) {
  const DateTime date(2025, 3, 7, 9, 5, 2);
  // Every pattern is given both dates, though only the first row names the second one; unused
  // arguments are ignored.
  const struct {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"{0:yyyy.MM.dd} ~ {1:yyyy.MM.dd}", "2025.03.07 ~ 2025.03.10"},
      {"{0}", "03/07/2025 09:05:02"},
      {"{0:d}", "03/07/2025"},
      {"[{0:Q}]", "[{0:Q}]"},  // no such date form: left as written
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.pattern, date, date.AddDays(3)), c.text) << c.pattern;
  // The same unusable format has two outcomes: Format keeps the placeholder as written, while
  // ToString falls back to the general form.
  EXPECT_EQ(ToString(date, "Q"), "03/07/2025 09:05:02");
}

// A positive width pads on the left, a negative one on the right, and a longer text is not cut.
// The two-byte letter in the last row is one UTF-16 unit, so width 3 adds two spaces.
TEST(FormatTest, AlignmentCountsUtf16Units) {
  ExpectCases({
      {"{0,5}", int64_t(42), "   42"},
      {"{0,-5}|", int64_t(42), "42   |"},
      {"{0,5:D3}", int64_t(7), "  007"},
      {"{0 , -4 :F1}|", 1.0, "1.0 |"},
      {"{0,2}", int64_t(12345), "12345"},
      {"{0,3}", std::string("\xF0\x9F\x98\x80"), " \xF0\x9F\x98\x80"},  // U+1F600 is two units
      {"{0,3}", std::string("\xC3\xA9"), "  \xC3\xA9"},
  });
}

TEST(FormatTest, BracesAndMalformedPlaceholdersStayAsWritten) {
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {"{{{0}}}", "{1}"},
      {"{{x:{0}, y:{1}}}", "{x:1, y:{1}}"},
      {"{{0}", "{0}"},
      {"{0}}", "1}"},
      {"{", "{"},
      {"}", "}"},
      {"a}b{", "a}b{"},
      {"{0", "{0"},
      {"{0:D4", "{0:D4"},
      {"{a}", "{a}"},
      {"{-1}", "{-1}"},
      {"{ 0}", "{ 0}"},
      {"{0,}", "{0,}"},
      {"{0,x}", "{0,x}"},
      {"{1}", "{1}"},
      {"{9999999}", "{9999999}"},
      {"{0,1000000}", "{0,1000000}"},
      {"{0:Q}", "{0:Q}"},
      {"{0:D{2}", "{0:D{2}"},
      {"x{1}y{0}z", "x{1}y1z"},
  };
  // The only argument is the number 1, so "{1}" names a missing argument and stays. In "{{{0}}}"
  // the outer pairs become single braces around the filled placeholder, giving "{1}".
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(Format(pattern, 1), expected) << pattern;
  // A format the value cannot take is left too.
  EXPECT_EQ(Format("{0:D2}|{0:X}", 1.5), "{0:D2}|{0:X}");
  EXPECT_EQ(Format("{0}"), "{0}");
}

TEST(FormatTest, ToStringUsesOneFormatItem) {
  EXPECT_EQ(ToString(1234567, "N0"), "1,234,567");
  EXPECT_EQ(ToString(1.25, "F1"), "1.3");
  EXPECT_EQ(ToString(3, "D2"), "03");
  EXPECT_EQ(ToString(int16_t(-1234), "#,##0"), "-1,234");
  EXPECT_EQ(ToString(0.5f, "P0"), "50 %");
  EXPECT_EQ(ToString(2.5, "D2"), "2.5");  // unusable format: the default text
  EXPECT_EQ(ToString(42), "42");
  // The preset text shows that a refused format leaves the output untouched, with no partial
  // result.
  std::string out = "kept";
  EXPECT_FALSE(TryFormatValue(FormatArg(2.5), "X", out));
  EXPECT_EQ(out, "kept");
}

}  // namespace
}  // namespace gn
