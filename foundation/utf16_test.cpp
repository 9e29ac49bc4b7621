#include "foundation/utf16.h"

#include <gtest/gtest.h>

namespace gn::Utf16 {
namespace {

// "a", "é" (2 bytes), "한" (3 bytes), U+1F600 (4 bytes, two UTF-16 units), "b".
const std::string kMixed = "a\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80" "b";
const std::string kEmoji = "\xF0\x9F\x98\x80";

TEST(Utf16Test, LengthCountsCodeUnits) {
  EXPECT_EQ(Length(""), 0u);
  EXPECT_EQ(Length("abc"), 3u);
  EXPECT_EQ(Length(kMixed), 6u);
  EXPECT_EQ(Length(kEmoji + kEmoji), 4u);
  EXPECT_EQ(Length("\xFF\xC3"), 2u);  // invalid bytes count one unit each
}

TEST(Utf16Test, SubstringNeverCutsACodePoint) {
  struct Row {
    size_t start, length;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {0, 1, "a"},
      {1, 2, "\xC3\xA9\xED\x95\x9C"},
      {3, 2, kEmoji},
      {0, 4, "a\xC3\xA9\xED\x95\x9C"},  // unit 4 is inside the pair: the pair is left out
      {4, 2, kEmoji},                   // a start inside the pair moves back to its start
      {5, 1, "b"},
      {6, 3, ""},
      {2, npos, "\xED\x95\x9C" + kEmoji + "b"},
      {40, 2, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(Substring(kMixed, r.start, r.length), r.expected) << r.start << "," << r.length;
  for (size_t n = 0; n <= 6; ++n) {
    EXPECT_EQ(Substring(kMixed, 0, n) + Substring(kMixed, n), kMixed) << n;
    EXPECT_LE(Length(Truncate(kMixed, n)), n);
  }
}

TEST(Utf16Test, IndexesAndCodeUnits) {
  EXPECT_EQ(IndexOf(kMixed, "b"), 5);
  EXPECT_EQ(IndexOf(kMixed, kEmoji), 3);
  EXPECT_EQ(IndexOf(kMixed, "a", 1), -1);
  EXPECT_EQ(IndexOf("abab", "b", 2), 3);
  EXPECT_EQ(CodeUnitAt(kMixed, 1), u'\u00E9');
  EXPECT_EQ(CodeUnitAt(kMixed, 3), 0xD83D);
  EXPECT_EQ(CodeUnitAt(kMixed, 4), 0xDE00);
  EXPECT_EQ(CodeUnitAt(kMixed, 6), 0);
  EXPECT_EQ(ByteOffset(kMixed, 5), 10u);
  EXPECT_EQ(UnitIndex(kMixed, 10), 5u);
}

TEST(Utf16Test, TrimUsesTheWhiteSpaceSet) {
  const std::string ideographic = "\xE3\x80\x80";  // U+3000
  const std::string nbsp = "\xC2\xA0";
  EXPECT_EQ(Trim(ideographic + " \t a b\n" + nbsp), "a b");
  EXPECT_EQ(TrimStart(" \r\na "), "a ");
  EXPECT_EQ(TrimEnd(" a" + ideographic), " a");
  EXPECT_EQ(Trim(ideographic + ideographic), "");
  EXPECT_EQ(Trim("\xE2\x80\x8B" "x"), "\xE2\x80\x8B" "x");  // U+200B is not white space
  EXPECT_TRUE(IsWhiteSpace(0x85));
  EXPECT_FALSE(IsWhiteSpace(0x200B));
}

TEST(Utf16Test, ConversionsRoundTrip) {
  const std::u16string wide = ToUtf16(kMixed);
  ASSERT_EQ(wide.size(), 6u);
  EXPECT_EQ(wide[3], 0xD83D);
  EXPECT_EQ(FromUtf16(wide), kMixed);
  EXPECT_EQ(FromUtf16(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
  EXPECT_EQ(ToUtf16("\xED\xA0\x80"), std::u16string(3, char16_t(0xFFFD)));  // encoded surrogate is invalid
}

}  // namespace
}  // namespace gn::Utf16
