/*
 * Pins the behaviour of the string helpers, mostly as tables of input and expected output walked
 * by one loop. The rows sit on the edges: integer limits, missing versus empty text, characters of
 * several bytes, and input that must be refused. Pairs that undo each other, such as zero filling
 * and ToLong, or opening and closing brackets, are tested together. Where an exception's content
 * matters, the test catches it and reads its fields.
 */
#include "foundation/string_extension.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "foundation/errors.h"

namespace gn::Ext::String {
namespace {

using SE = StringExtension;

// The limits of int16_t and uint64_t show that each width is formatted without passing through a
// narrower type. The last two rows use the same value to separate decimalDigit -1, one decimal and
// rounded up, from 0, none.
TEST(StringExtensionTest, GroupedNumbers) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {SE::ToCommaSeparatedStringI(0), "0"},
      {SE::ToCommaSeparatedStringI(1234567), "1,234,567"},
      {SE::ToCommaSeparatedStringI(-1234), "-1,234"},
      {SE::ToCommaSeparatedStringL(-1000000), "-1,000,000"},
      {SE::ToCommaSeparatedStringS(std::numeric_limits<int16_t>::min()), "-32,768"},
      {SE::ToCommaSeparatedStringUL(std::numeric_limits<uint64_t>::max()), "18,446,744,073,709,551,615"},
      {SE::ToCommaSeparatedStringR(1.5), "1.5"},
      {SE::ToCommaSeparatedStringR(1234.567), "1,234.57"},
      {SE::ToCommaSeparatedStringR(0.126), "0.13"},
      {SE::ToCommaSeparatedStringR(1234.0), "1,234"},
      {SE::ToCommaSeparatedStringF(1234.5f), "1,234.5"},
      {SE::ToSeparatedString(FormatArg(2.25), ',', 3, true, -1), "2.3"},
      {SE::ToSeparatedString(FormatArg(2.25), ',', 3, true, 0), "2"},
  };
  for (const auto& [got, expected] : rows) EXPECT_EQ(got, expected);
}

TEST(StringExtensionTest, ZeroFilledNumbersAndBack) {
  struct Row {
    int64_t value;
    int32_t digits;
    // nullopt means no prefix at all, which differs from a prefix of 0: that one would print a
    // digit.
    std::optional<int64_t> prefix;
    std::string expected;
  };
  // In the row 5, 3, -1 only the prefix is negative, yet the whole text gets the sign; one zero
  // fills the gap, as 3 - 1 - 1 = 1. The 123456 row overflows its three digits and is printed in
  // full because the loop is not strict.
  const std::vector<Row> rows = {
      {42, 5, std::nullopt, "00042"}, {42, 5, 7, "70042"},        {-42, 5, std::nullopt, "-00042"},
      {5, 3, -1, "-105"},             {123456, 3, std::nullopt, "123456"},
      {std::numeric_limits<int64_t>::min(), 1, std::nullopt, "-9223372036854775808"},
  };
  for (const Row& r : rows) EXPECT_EQ(SE::ToZeroFilledString(r.value, r.digits, r.prefix, false), r.expected);
  try {
    // Six digits for three places. A try block is used instead of EXPECT_THROW because the message
    // is compared too.
    SE::ToZeroFilledString(123456, 3, std::nullopt, true);
    ADD_FAILURE() << "a strict fill that does not fit must fail";
  } catch (const ArgumentOutOfRangeError& e) {
    EXPECT_EQ(e.ParamName(), "VALUE:123456, DIGIT_COUNT:3");
  }

  // Each row is text, trimCount and result. "7" and "-7" have nothing left after trimming, and
  // "x12" shows that a trimmed character need not be a digit. " +42 " and "-5" are not trimmed, so
  // their signs and spaces go to the integer parser.
  const std::vector<std::tuple<NullableText, int32_t, int64_t>> back = {
      {"70042", 1, 42}, {"-70042", 1, -42}, {"", 1, 0},       {std::nullopt, 0, 0},  {"7", 1, 0},
      {"-7", 1, 0},     {"x12", 1, 12},     {"12a", 0, 0},    {" +42 ", 0, 42},      {"-5", 0, -5},
      {"99999999999999999999", 0, 0},       {"-9223372036854775808", 0, std::numeric_limits<int64_t>::min()},
  };
  for (const auto& [text, trim, expected] : back) EXPECT_EQ(SE::ToLong(text, trim), expected) << text.value_or("null");
}

TEST(StringExtensionTest, IntPowAndExtractInt) {
  EXPECT_EQ(SE::IntPow(2, 10), 1024);
  EXPECT_EQ(SE::IntPow(3, 0), 1);
  // 2^31 is one past INT32_MAX and wraps to the minimum.
  EXPECT_EQ(SE::IntPow(2, 31), std::numeric_limits<int32_t>::min());
  // 10,000,000,000 less twice 2^32 is 1,410,065,408.
  EXPECT_EQ(SE::IntPow(10, 10), 1410065408);  // wraps like 32-bit arithmetic
  EXPECT_EQ(SE::ExtractInt("2019", 0, 4), 2019);
  EXPECT_EQ(SE::ExtractInt("20x9", 0, 4), 2009);
  // Position 6 lies just behind the dot, so the digits read are "07".
  EXPECT_EQ(SE::ExtractInt("a2019.07", 6, 2), 7);
  // Position 1 is readable, but the second character asked for lies past the end.
  EXPECT_THROW(SE::ExtractInt("12", 1, 2), IndexOutOfRangeError);
  EXPECT_THROW(SE::ExtractInt("12", -1, 1), IndexOutOfRangeError);
}

TEST(StringExtensionTest, ChecksAndCleanUp) {
  // U+3000, a white-space character of three bytes, shows that the checks look at characters and
  // not at ASCII bytes.
  const std::string ideographic = "\xE3\x80\x80";
  EXPECT_FALSE(SE::IsValidLength(std::nullopt, 0, 5));
  EXPECT_TRUE(SE::IsValidLength("", 0, 5));
  EXPECT_FALSE(SE::IsValidLength("\xF0\x9F\x98\x80", 0, 1));  // two UTF-16 units

  // The domain needs at least one dot, which rules out localhost, and a label may not begin or end
  // with a hyphen.
  const std::vector<std::pair<NullableText, bool>> mails = {
      {std::nullopt, false},       {"", false},
      {"a.b@example.com", true},   {"x-y_z@mail.example.co.kr", true},
      {"A@example.com", false},    {"Name <ab@example.com>", true},  // found anywhere, lower case only
      {"ab@localhost", false},     {"ab@-x.com", false},
      {"ab@x-.com", false},        {"!#$%&'*+/=?^_`{|}~-@a.b", true},
  };
  for (const auto& [text, expected] : mails) EXPECT_EQ(SE::IsValidEmail(text), expected) << text.value_or("null");

  EXPECT_TRUE(SE::IsSpace("a b"));
  EXPECT_TRUE(SE::IsSpace("a" + ideographic));
  EXPECT_FALSE(SE::IsSpace(""));
  EXPECT_FALSE(SE::IsSpace("ab"));
  EXPECT_EQ(SE::RemoveInPlaceCharArray(" a b\tc" + ideographic + "d\n"), "abcd");

  EXPECT_EQ(SE::TrimChar("\"word\"", '"'), "word");
  // A single quote must not count as both the opening and the closing one.
  EXPECT_EQ(SE::TrimChar("\"", '"'), "\"");
  EXPECT_EQ(SE::TrimChar("\"\"", '"'), "");
  EXPECT_EQ(SE::TrimChar("'a\"", '"'), "'a\"");

  EXPECT_EQ(SE::ToCurrenySymbol("$1,234.56"), "$");
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // break, "1" would become part of \xA9.
  EXPECT_EQ(SE::ToCurrenySymbol("-\xE2\x82\xA9" "1,000"), "\xE2\x82\xA9");          // the won sign stays
  EXPECT_EQ(SE::ToCurrenySymbol("\xD9\xA1\xD9\xA2 US$"), " US$");                    // Arabic-Indic digits go

  EXPECT_EQ(SE::ToReverse("abc"), "cba");
  // Characters of one, two and four bytes, so a reversal by bytes would break the text.
  EXPECT_EQ(SE::ToReverse("a\xF0\x9F\x98\x80\xC3\xA9"), "\xC3\xA9\xF0\x9F\x98\x80" "a");

  // Relative paths are joined to the directory the test runs in, so the expectation has to be
  // built at run time.
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(SE::NormalizePath("a\\b", true), cwd + "/a/b/");
  EXPECT_EQ(SE::NormalizePath("", false), cwd);
  EXPECT_EQ(SE::NormalizePath("/x\\y/", true), "/x/y/");
  // The drive letter alone makes the path rooted, so no directory is put in front, whatever the
  // platform.
  EXPECT_EQ(SE::NormalizePath("C:\\x", false), "C:/x");
}

TEST(StringExtensionTest, EncodingsAndIndentation) {
  EXPECT_EQ(SE::GetUnicodeString("A\xC3\xA9"), "\\u0041\\u00e9");
  // U+1F600 is the surrogate pair D83D DE00, hence two escapes.
  EXPECT_EQ(SE::GetUnicodeString("\xF0\x9F\x98\x80"), "\\ud83d\\ude00");
  EXPECT_EQ(SE::Utf16ToUtf8("\xC3\xA9"), (std::vector<uint8_t>{0xC3, 0xA9}));

  std::string sb;
  int32_t indent = 0;
  // The helpers return the buffer they were given, so the line break can be chained on. They add
  // none themselves.
  SE::AppendOpenBrace(sb, indent).push_back('\n');
  SE::AppendIndentText(sb, indent, "x").push_back('\n');
  SE::AppendOpenArray(sb, indent).push_back('\n');
  SE::AppendCloseArray(sb, indent).push_back('\n');
  SE::AppendCloseBrace(sb, indent);
  EXPECT_EQ(sb, "{\n    x\n    [\n    ]\n}");
  // Balanced calls bring the level back to where it began.
  EXPECT_EQ(indent, 0);
}

TEST(StringExtensionTest, FormatJson) {
  EXPECT_EQ(SE::FormatJson(R"({"a":[1,2]})"), "{\n    \"a\": [\n        1,\n        2\n    ]\n}");
  // Commas, colons and brackets inside strings stay, also after an escaped quote.
  EXPECT_EQ(SE::FormatJson(R"({"k":"a,\"b:[c]\\"})"), "{\n    \"k\": \"a,\\\"b:[c]\\\\\"\n}");
  // The second "}" comes when nothing is open any more.
  EXPECT_THROW(SE::FormatJson("{}}"), ArgumentError);
}

TEST(StringExtensionTest, IntegersAllowSurroundingWhiteSpaceAndThe32BitFormChecksTheRange) {
  struct Row {
    const char* text;
    // wide is the expected 64-bit result and narrow the 32-bit one; nullopt means the parse must
    // be refused.
    std::optional<int64_t> wide;
    std::optional<int32_t> narrow;
  };
  // The pairs around 2147483647 and 9223372036854775807 mark where each width stops. "1 2" shows
  // that white space is allowed only at the ends, and "0x10" that only decimal digits are read.
  const Row rows[] = {
      {"42", 42, 42},
      {" \t-7\n", -7, -7},
      {"+0", 0, 0},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483648LL, INT32_MIN},
      {"2147483648", 2147483648LL, std::nullopt},
      {"-9223372036854775808", INT64_MIN, std::nullopt},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"1 2", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    int64_t wide = 0;
    int32_t narrow = 0;
    const bool wideOk = SE::TryParseInteger(row.text, wide);
    const bool narrowOk = SE::TryParseInt32(row.text, narrow);
    // Folding the success flag and the value into one optional compares both at once, and ignores
    // the value when the parse failed.
    EXPECT_EQ(wideOk ? std::optional<int64_t>(wide) : std::nullopt, row.wide) << row.text;
    EXPECT_EQ(narrowOk ? std::optional<int32_t>(narrow) : std::nullopt, row.narrow) << row.text;
  }
}

TEST(StringExtensionTest, ReplaceAllDoesNotSearchWhatItPutIn) {
  std::string text = "a{0}b{0}";
  // The new text contains the pattern, so a search that restarted at the insertion would not end.
  SE::ReplaceAll(text, "{0}", "{0}{0}");
  EXPECT_EQ(text, "a{0}{0}b{0}{0}");
  SE::ReplaceAll(text, "", "x");  // an empty pattern changes nothing
  EXPECT_EQ(text, "a{0}{0}b{0}{0}");
}

TEST(StringExtensionTest, ToArrayWithAParser) {
  // Throws a std::exception type, so ToArray can carry its message over into Except().
  const SE::ToValue<int> parse = [](std::string_view piece) {
    int64_t v = 0;
    if (!SE::TryParseInteger(piece, v)) throw std::invalid_argument("not a number: '" + std::string(piece) + "'");
    return static_cast<int>(v);
  };
  // Each character of ",;" separates by itself; the two need not appear together.
  EXPECT_EQ(SE::ToArray<int>("1,2;3", parse, ",;"), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(SE::ToArray<int>(std::nullopt, parse, ",").empty());
  try {
    // The pieces are "1", "2", "" and "3", so the failing index is 2, counted from zero.
    SE::ToArray<int>("1,2,,3", parse, ",");
    ADD_FAILURE() << "the empty piece must fail";
  } catch (const SE::ToArrayFailedException& e) {
    EXPECT_EQ(e.Index(), 2);
    EXPECT_EQ(e.Split(), "");
    EXPECT_STREQ(e.what(), "INDEX:2, SPLIT:, STR:1,2,,3,\nEXCEPT:not a number: ''");
  }
}

// The true rows show what is not checked: February 31 and year 0 pass. The false ones break month,
// day, separator, width and length, the last by one trailing space.
TEST(StringExtensionTest, DottedDates) {
  const std::vector<std::pair<NullableText, bool>> rows = {
      {"2019.07.05", true},  {"2020.02.31", true},  {"0000.12.31", true}, {"2019.13.01", false},
      {"2019.00.10", false}, {"2019.07.32", false}, {"2019-07-05", false}, {"2019.7.05", false},
      {std::nullopt, false}, {"2019.07.05 ", false},
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(SE::IsYYYY_MM_DD(text), expected) << text.value_or("null");
  const SE::YYYY_MM_DD date = SE::ToYYYY_MM_DD("2019.07.05");
  EXPECT_EQ(date, SE::YYYY_MM_DD(2019, 7, 5));
  EXPECT_EQ(date.ToString(), "2019.07.05");
  // A bad month discards the whole date; the valid year is not kept.
  EXPECT_EQ(SE::ToYYYY_MM_DD("2019.13.01"), SE::YYYY_MM_DD::Empty);
  EXPECT_EQ(SE::ToYYYY_MM_DD(std::nullopt).ToString(), "0000.01.01");
}

}  // namespace
}  // namespace gn::Ext::String
