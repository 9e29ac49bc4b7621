/*
 * Checks the cut in two ways: with a made-up font where every code point advances 10, so the
 * expected strings follow from simple sums, and with a real font in a scene, where the cut runs
 * through the geometry rebuild. The fixed-font tests call the four-argument UpdateGeometry or
 * GetLines directly and need no engine. Throughout, the stored text has to stay as it was set,
 * whatever text() shows.
 */
#include "app/ui/kit/canvas/text_ext.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/engine.h"
#include "engine/render/font.h"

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
  // The dots take 20, and the rest is shared out in tens: 90 leaves room for 7 characters, "Hello
  // W", 45 for 2, 50 for 3, and 15 for none, which leaves the dots alone inside the tags. Tags
  // cost no width.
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
    // A new label for each row, so no cut or tag carries over.
    TextExt label;
    label.SetShowLimit(true);
    label.SetText(row.text);
    // A preferred width of 1000 is above each row's width, which forces the cut.
    label.UpdateGeometry(row.width, 1000, true, kFixed);
    EXPECT_EQ(label.text(), row.shown) << row.text;
    EXPECT_EQ(label.storedText(), row.text);
  }
}

TEST(TextExt, AFittingTextOrAnOffLimitReadsTheStoredText) {
  TextExt label;
  label.SetText("<color=red>Hi</color>");
  label.SetShowLimit(true);
  // 20 fits into 100, so the whole text is kept with its tags in place.
  label.UpdateGeometry(100, 20, true, kFixed);
  EXPECT_EQ(label.text(), "<color=red>Hi</color>");

  label.SetText("Hello World");
  // Eleven characters need 110. In 50 there is room for the dots and three characters.
  label.UpdateGeometry(50, 110, true, kFixed);
  EXPECT_EQ(label.text(), "Hel..");
  // Switching the limit off shows the stored text at once, with no rebuild in between.
  label.SetShowLimit(false);
  EXPECT_EQ(label.text(), "Hello World");
  label.UpdateGeometry(50, 110, true, kFixed);
  EXPECT_EQ(label.editText, "Hel..") << "with the limit off the last cut is kept, unused";

  TextExt empty;
  empty.SetShowLimit(true);
  // Nothing is needed and nothing is cut, so no dots appear.
  empty.UpdateGeometry(50, 0, true, kFixed);
  EXPECT_EQ(empty.text(), "");
}

TEST(TextExt, GetLinesLeavesLaterTagsAsText) {
  TextExt label;
  // Both closing tags are dropped, but only the first opening colour tag is taken out. The blue
  // one stays in the result as plain characters.
  label.SetText("<color=red>a</color><color=blue>b</color>");
  EXPECT_EQ(label.GetLines(true), "a<color=blue>b");
  EXPECT_EQ(label.addText[0], "<color=red>");
  EXPECT_EQ(label.addText[1], "");
  EXPECT_EQ(label.GetLines(false), "");
  EXPECT_EQ(label.addText[0], "<color=red>") << "untouched without tags";
}

// A label in a scene, drawn with the game's font: the cut follows the font's
// own advances at the label's size.
TEST(TextExt, CutsByTheRealFontsAdvancesWhenItsGeometryIsRebuilt) {
  engine::ManualEngine engine;
  engine::GameObject* go = engine::GameObject::Create("label");
  auto* rt = go->AddComponent<engine::RectTransform>();
  auto* label = go->AddComponent<TextExt>();
  label->SetFont("Fonts/NotoSansCJKjp-Regular");
  label->SetFontSize(20);
  label->SetSupportRichText(true);
  label->SetText("<color=red>A long line of text</color>");
  auto face = engine::FontLibrary::Get(label->font(), 20);
  ASSERT_NE(face, nullptr);
  // Uses the same cast to int as the component, so both add up the same whole advances.
  const auto advance = [&](char32_t c) { return static_cast<int>(face->GetGlyph(c).advance); };
  // Exactly the room for the two dots and "A l", with half a unit to spare against rounding. The
  // next letter no longer fits.
  const float width = static_cast<float>(advance('.') * 2 + advance('A') + advance(' ') + advance('l')) + 0.5f;
  rt->SetSizeDelta({width, 30});

  // This two-argument overload comes from the base class and reaches the cut through
  // OnPopulateMesh.
  label->UpdateGeometry(1.0f, 100.0f);
  EXPECT_EQ(label->storedText(), "<color=red>A long line of text</color>") << "the limit is off";
  EXPECT_EQ(label->text(), label->storedText());
  label->SetShowLimit(true);
  // Switching the limit on only marks the geometry dirty. The cut itself waits for the next
  // rebuild.
  EXPECT_TRUE(label->verticesDirty());
  label->UpdateGeometry(1.0f, 100.0f);
  EXPECT_EQ(label->text(), "<color=red>A l..</color>");
  EXPECT_EQ(label->storedText(), "<color=red>A long line of text</color>");

  // The wider rect makes the rebuild replace the earlier cut with the whole text.
  rt->SetSizeDelta({1000, 30});
  label->UpdateGeometry(1.0f, 100.0f);
  EXPECT_EQ(label->text(), label->storedText()) << "a text that fits is drawn whole";
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
