/*
 * Pins the text conversions and small parsers on short inputs whose results can be checked by
 * hand. The converter tests pair each native buffer or array they receive with its release call,
 * since the caller owns that memory. The parser tests fix how lenient the parsing is: malformed
 * lines are skipped, unreadable version parts become 0, and XML lookups answer null or no list
 * when nothing matches.
 */
#include "foundation/text_parsers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/errors.h"

namespace gn {
namespace {

TEST(NativeStringConverterTest, ToNativeAndBack) {
  int32_t len = -1;
  // The length written to len counts the terminating NUL: two bytes for the character plus one
  // gives 3, while strlen on the same buffer gives 2.
  char* p = NativeStringConverter::ToNativeUtf8("\xC3\xA9", len);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(len, 3);
  EXPECT_EQ(std::memcmp(p, "\xC3\xA9\0", 3), 0);
  EXPECT_EQ(NativeStringConverter::strlen(p), 2);
  EXPECT_EQ(NativeStringConverter::ToManagedStringFromUtf8(p), "\xC3\xA9");
  EXPECT_EQ(NativeStringConverter::ToByte(p, 2), (std::vector<uint8_t>{0xC3, 0xA9}));
  NativeStringConverter::FreeNativeStr(p);

  // Empty text allocates nothing: the result is null and len is reset to 0. The release call must
  // therefore accept null.
  EXPECT_EQ(NativeStringConverter::ToNativeUtf8("", len), nullptr);
  EXPECT_EQ(len, 0);
  NativeStringConverter::FreeNativeStr(nullptr);

  // Characters outside ASCII become "?", one per UTF-16 unit.
  p = NativeStringConverter::ToNativeAscii("a\xC3\xA9\xF0\x9F\x98\x80", len);
  // U+00E9 is one UTF-16 unit and the emoji is a surrogate pair, so "a" is followed by 1 + 2
  // question marks. Those 4 characters and the NUL make the length 5.
  EXPECT_STREQ(p, "a???");
  EXPECT_EQ(len, 5);
  NativeStringConverter::FreeNativeStr(p);
  p = NativeStringConverter::ToNativeMBCS("\xC3\xA9", len, 28591);
  EXPECT_STREQ(p, "\xE9");
  EXPECT_EQ(NativeStringConverter::ToManagedStringFromMBCS(p, 28591), "\xC3\xA9");
  NativeStringConverter::FreeNativeStr(p);
  // An unsupported code page is refused even when the text is plain ASCII.
  EXPECT_THROW(NativeStringConverter::ToNativeMBCS("a", len, 932), ArgumentError);

  EXPECT_EQ(NativeStringConverter::ToManagedString(nullptr), "");
  EXPECT_EQ(NativeStringConverter::strlen(nullptr), 0);
  EXPECT_FALSE(NativeStringConverter::ToByte(nullptr, 4).has_value());
  // Length 0 reads nothing, whatever the pointer.
  EXPECT_EQ(NativeStringConverter::ToManagedStringFromEncoding(reinterpret_cast<const char*>(1), 0, TextEncoding::UTF8()),
            "");
  // The byte FF can't occur in UTF-8, so it decodes to U+FFFD, which is EF BF BD when written
  // back.
  EXPECT_EQ(NativeStringConverter::ToManagedStringFromUtf8("a\xFF", 2), "a\xEF\xBF\xBD");
  EXPECT_EQ(NativeStringConverter::ToManagedStringFromWide(u"h\u00E9\U0001F600"), "h\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(NativeStringConverterTest, StringArrays) {
  using Converter = Ext::String::NativeStringConverter;
  char** slots = Converter::AllocNativeStringArray({"open", "", "b\xC3\xA9"});
  ASSERT_NE(slots, nullptr);
  EXPECT_STREQ(slots[0], "open");
  EXPECT_EQ(slots[1], nullptr);
  EXPECT_STREQ(slots[2], "b?");
  // The empty string was stored as a null slot, so null can't mark the end of the array and the
  // release needs the count.
  Converter::ReleaseNativeStringArray(slots, 3);
}

TEST(SimpleScriptParserTest, LinesAndScripts) {
  SimpleScriptParser::Data data;
  // The split is at the first "=" and nothing is trimmed, so later "=" signs and the spaces stay.
  EXPECT_TRUE(SimpleScriptParser::TryParseLine(" k = v=w", data));
  EXPECT_EQ(data.keyword, " k ");
  EXPECT_EQ(data.value, " v=w");
  // A failed line clears the result, so nothing of the previous line is left in it.
  EXPECT_FALSE(SimpleScriptParser::TryParseLine("C", data));
  EXPECT_TRUE(data.keyword.empty() && data.value.empty());

  const auto entries = SimpleScriptParser::Parse("A=1\n\nB=x=y\nC");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].keyword, "A");
  EXPECT_EQ(entries[0].value, "1");
  EXPECT_EQ(entries[1].keyword, "B");
  EXPECT_EQ(entries[1].value, "x=y");

  const auto crlf = Ext::String::SimpleScriptParser::Parse("A=1\r\nB=2\r\n=3");
  ASSERT_EQ(crlf.size(), 3u);
  // Lines end at "\n" alone, so the "\r" of a CRLF file stays in the value.
  EXPECT_EQ(crlf[0].value, "1\r");
  EXPECT_EQ(crlf[1].value, "2\r");
  EXPECT_EQ(crlf[2].keyword, "");
  EXPECT_EQ(crlf[2].value, "3");
  EXPECT_EQ(SimpleScriptParser::Parse(std::vector<std::string>{"a=1", "a=2"}).size(), 2u);  // duplicates kept
}

TEST(VersionParserTest, PartsAndPositions) {
  using VP = Ext::String::VersionParser;
  EXPECT_EQ(VP::Parse("1.2.3"), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(VP::Parse("1..x"), (std::vector<int32_t>{1, 0, 0}));
  // A leading space and a sign are accepted, but 99999999999 doesn't fit in 32 bits and becomes 0.
  EXPECT_EQ(VP::Parse(" 4.-5.99999999999"), (std::vector<int32_t>{4, -5, 0}));
  EXPECT_TRUE(VP::Parse("").empty());
  // An index past the end reads the last part, so "1.2" at 5 gives 2. A negative index or an empty
  // version gives 0.
  const std::vector<std::tuple<std::string_view, int32_t, int32_t>> rows = {
      {"1.2.3", 0, 1}, {"1.2.3", 1, 2}, {"1.2.3", 2, 3}, {"1.2", 5, 2}, {"1..x", 1, 0}, {"1..x", 2, 0},
      {".5.6", 0, 0},  {".5.6", 1, 6},  {"", 0, 0},      {"3", -1, 0},  {"10.20", 1, 20},
  };
  for (const auto& [version, at, expected] : rows) EXPECT_EQ(VP::ParseAt(version, at), expected) << version << " @" << at;
  EXPECT_EQ(VP::ParseMajor("1.4.12"), 1);
  EXPECT_EQ(VP::ParseMinor("1.4.12"), 4);
}

TEST(XmlUtilsTest, FindsByLocalName) {
  using Ext::Xml::XmlUtils;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<r xmlns:a="urn:a"><a:item id="1" a:key="k"/><item id="2"/><Item/><other/></r>)"));
  const pugi::xml_node root = doc.child("r");
  EXPECT_STREQ(XmlUtils::GetNode(root.children(), "item").attribute("id").value(), "1");
  const auto items = XmlUtils::GetNodes(root.children(), "item");
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ(items->size(), 2u);  // case-sensitive: "Item" is another name
  EXPECT_FALSE(XmlUtils::GetNodes(root.children(), "missing").has_value());
  EXPECT_FALSE(XmlUtils::GetNode(root.children(), ""));
  EXPECT_STREQ(XmlUtils::GetAttribute(root.first_child().attributes(), "key").value(), "k");
  EXPECT_FALSE(XmlUtils::GetAttribute(root.first_child().attributes(), "none"));
  // The children of a null node form an empty range, so the lookup ends in a null node.
  EXPECT_FALSE(XmlUtils::GetNode(pugi::xml_node().children(), "item"));
}

}  // namespace
}  // namespace gn
