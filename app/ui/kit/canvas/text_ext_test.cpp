#include "app/ui/kit/canvas/text_ext.h"

#include <gtest/gtest.h>

#include <string>

namespace gn::Ext::Quarn3D::UI {
namespace {

// A fixed font: every code point advances 10.
const TextExt::Advance kFixed = [](char32_t) { return 10; };

TEST(TextExt, CutsKeepingTheFirstSizeAndColourTags) {
  struct Row {
    std::string text;
    float width;
    std::string shown;
  };
  const Row rows[] = {
      {"<color=red>Hello <b>World</b></color>", 90, "<color=red>Hello W..</color>"},
      {"<size=20><color=#fff>abcdef</color></size>", 45, "<size=20><color=#fff>ab..</color></size>"},
      {"<color=#fff><size=20>abcdef</size></color>", 50, "<color=#fff><size=20>abc..</size></color>"},
      {"<color=red>abcdef</color>", 15, "<color=red>..</color>"},
      {"plain text", 60, "plai.."},  // "plain" + ".." would need 70
      // A four-byte emoji is one character: kept whole or left out whole.
      {"ab\xF0\x9F\x98\x80" "cd", 50, "ab\xF0\x9F\x98\x80.."},
      {"ab\xF0\x9F\x98\x80" "cd", 45, "ab.."},
      {"\xC3\xA9t\xC3\xA9 long", 50, "\xC3\xA9t\xC3\xA9.."},
  };
  for (const Row& row : rows) {
    TextExt label;
    label.SetShowLimit(true);
    label.SetText(row.text);
    label.UpdateGeometry(row.width, 1000, true, kFixed);
    EXPECT_EQ(label.text(), row.shown) << row.text;
    EXPECT_EQ(label.storedText(), row.text);
  }
}

TEST(TextExt, AFittingTextOrAnOffLimitReadsTheStoredText) {
  TextExt label;
  label.SetText("<color=red>Hi</color>");
  label.SetShowLimit(true);
  label.UpdateGeometry(100, 20, true, kFixed);
  EXPECT_EQ(label.text(), "<color=red>Hi</color>");

  label.SetText("Hello World");
  label.UpdateGeometry(50, 110, true, kFixed);
  EXPECT_EQ(label.text(), "Hel..");
  label.SetShowLimit(false);
  EXPECT_EQ(label.text(), "Hello World");
  label.UpdateGeometry(50, 110, true, kFixed);
  EXPECT_EQ(label.editText, "Hel..") << "with the limit off the last cut is kept, unused";

  TextExt empty;
  empty.SetShowLimit(true);
  empty.UpdateGeometry(50, 0, true, kFixed);
  EXPECT_EQ(empty.text(), "");
}

TEST(TextExt, GetLinesLeavesLaterTagsAsText) {
  TextExt label;
  label.SetText("<color=red>a</color><color=blue>b</color>");
  EXPECT_EQ(label.GetLines(true), "a<color=blue>b");
  EXPECT_EQ(label.addText[0], "<color=red>");
  EXPECT_EQ(label.addText[1], "");
  EXPECT_EQ(label.GetLines(false), "");
  EXPECT_EQ(label.addText[0], "<color=red>") << "untouched without tags";
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
