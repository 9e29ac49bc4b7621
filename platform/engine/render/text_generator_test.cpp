/*
 * Checks text layout against real font faces, mostly by comparing it with measurements taken from
 * the same fonts instead of fixed pixel numbers. Settings supplies a common rectangle, Advance
 * measures reference widths and QuadCount counts drawn glyphs. The cases cover preferred sizes,
 * wrapping, truncation, alignment, tags and colour parsing. The later ones watch the
 * rasterised-glyph counter to see that cached glyphs are reused, and check both font resources and
 * an unknown one.
 */
#include "engine/render/text_generator.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr const char* kJp = "Fonts/NotoSansCJKjp-Regular";
constexpr const char* kTc = "Fonts/NotoSansCJKtc-DemiLight";

TextSettings Settings(int size = 20, Vector2 extents = {400, 200}) {
  TextSettings s;
  s.font = kJp;
  s.fontSize = size;
  s.extents = extents;
  s.pivot = {0, 1};  // origin at the top-left corner: x right, y down into negatives
  return s;
}

// Width of unwrapped text in local units at scale 1. Rich text is off, so any tag in the argument
// would be measured as characters.
float Advance(const char* text, int size) {
  TextGenerator g;
  TextSettings s = Settings(size);
  s.richText = false;
  return g.GetPreferredWidth(text, s);
}

// Populate writes four vertices per visible glyph, so this counts drawn glyphs; blanks are not
// included.
int QuadCount(const Mesh& m) { return m.vertexCount() / 4; }

TEST(TextGeneratorTest, PreferredSizesFollowLinesSpacingAndSizeTags) {
  auto face = FontLibrary::Get(kJp, 20);
  ASSERT_TRUE(face);
  const float skip = static_cast<float>(face->lineSkip());
  TextGenerator g;
  TextSettings s = Settings();
  // The widest line decides, so the shorter second line adds nothing.
  EXPECT_NEAR(g.GetPreferredWidth("abc\na", s), Advance("abc", 20), 0.01f);
  EXPECT_NEAR(g.GetPreferredHeight("abc\na", s), 2 * skip, 0.01f);
  EXPECT_NEAR(g.GetPreferredHeight("one line", s), skip, 0.01f);
  s.lineSpacing = 1.5f;
  // Two lines at 1.5 times the spacing make three line skips.
  EXPECT_NEAR(g.GetPreferredHeight("abc\na", s), 3 * skip, 0.01f);
  s.lineSpacing = 1;
  // A size tag widens its glyphs and heightens its line only.
  EXPECT_NEAR(g.GetPreferredWidth("<size=40>ab</size>c", s), Advance("ab", 40) + Advance("c", 20), 0.01f);
  auto big = FontLibrary::Get(kJp, 40);
  // The newline comes after the closing tag, so the first line has the skip of size 40 and the
  // second that of the base size.
  EXPECT_NEAR(g.GetPreferredHeight("<size=40>a</size>\nb", s), big->lineSkip() + skip, 0.01f);
  // Wrapping to a narrow width adds lines to the preferred height, not to the width.
  s.extents = {Advance("aaa", 20) + 1, 200};
  // One unit of slack holds one word but not two, so the three words take three lines.
  EXPECT_NEAR(g.GetPreferredHeight("aaa aaa aaa", s), 3 * skip, 0.01f);
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_NEAR(g.GetPreferredHeight("aaa aaa aaa", s), skip, 0.01f);
  // Drawn at twice the pixels, the text keeps its size in local units (within rounding).
  TextSettings hi = Settings();
  hi.scaleFactor = 2;
  EXPECT_NEAR(g.GetPreferredWidth("Hello", hi), Advance("Hello", 20), 2.0f);
}

TEST(TextGeneratorTest, WrapsAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
  // Reference width for the cases below: with one unit added, three letters fit and a fourth does
  // not.
  const float a3 = Advance("aaa", 20);
  struct Case {
    const char* text;
    float width;
    int lines;
  };
  // The Korean case breaks at its space, as Hangul is not among the characters that may be split
  // anywhere.
  const Case cases[] = {
      {"aaa aaa", a3 + 1, 2},
      {"aaa bbb", 1000, 1},
      {"aaaaaaaaa", a3 + 1, 3},                   // no space: cut by character
      {"日本語日本語", Advance("日本語", 20) + 1, 2},  // CJK: any character
      {"안녕하세요 반가워요", Advance("안녕하세요", 20) + 1, 2},
      {"a\n\nb", 1000, 3},                        // an empty line counts
  };
  for (const Case& c : cases) {
    TextGenerator g;
    Mesh mesh;
    std::vector<std::shared_ptr<Texture>> pages;
    // The height of 1000 keeps truncation out of play, as lineCount() reports only the lines that
    // were kept.
    TextSettings s = Settings(20, {c.width, 1000});
    ASSERT_TRUE(g.Populate(c.text, s, mesh, pages));
    EXPECT_EQ(g.lineCount(), c.lines) << c.text;
  }
}

TEST(TextGeneratorTest, TruncationDropsLinesThatDoNotFitAndOverflowKeepsThem) {
  auto face = FontLibrary::Get(kJp, 20);
  // Room for two and a half lines: the third would reach three line skips and is dropped whole,
  // not cut.
  TextSettings s = Settings(20, {400, face->lineSkip() * 2.5f});
  TextGenerator g;
  Mesh mesh;
  std::vector<std::shared_ptr<Texture>> pages;
  g.Populate("a\nb\nc", s, mesh, pages);
  EXPECT_EQ(g.lineCount(), 2);
  EXPECT_EQ(QuadCount(mesh), 2);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  // Overflow keeps all three lines in the same rectangle, one glyph on each.
  g.Populate("a\nb\nc", s, mesh, pages);
  EXPECT_EQ(QuadCount(mesh), 3);
}

TEST(TextGeneratorTest, AlignmentPlacesTheTextInItsRectangle) {
  // A 200 × 100 rectangle centred on the origin; bounds of one short line.
  struct Case {
    TextAnchor anchor;
    int column;  // -1 left, 0 centre, 1 right
    int row;     // 1 top, 0 middle, -1 bottom
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, -1, 1},    {TextAnchor::UpperCenter, 0, 1},  {TextAnchor::UpperRight, 1, 1},
      {TextAnchor::MiddleLeft, -1, 0},   {TextAnchor::MiddleCenter, 0, 0}, {TextAnchor::MiddleRight, 1, 0},
      {TextAnchor::LowerLeft, -1, -1},   {TextAnchor::LowerCenter, 0, -1}, {TextAnchor::LowerRight, 1, -1},
  };
  for (const Case& c : cases) {
    TextSettings s = Settings(20, {200, 100});
    // Centring the pivot puts the edges at x = -100 and 100 and y = -50 and 50, which the
    // thresholds below refer to.
    s.pivot = {0.5f, 0.5f};
    s.alignment = c.anchor;
    TextGenerator g;
    Mesh mesh;
    std::vector<std::shared_ptr<Texture>> pages;
    g.Populate("Mid", s, mesh, pages);
    // The bounds enclose the glyph quads, not the line box with its ascent and spacing, so the
    // checks leave a margin: 5 units from the sides and 10 from the top and bottom.
    Vector3 lo = mesh.bounds().min(), hi = mesh.bounds().max();
    float cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
    const int i = static_cast<int>(c.anchor);
    if (c.column < 0) {
      EXPECT_LT(lo.x, -95) << i;
    }
    if (c.column == 0) {
      EXPECT_NEAR(cx, 0, 4) << i;
    }
    if (c.column > 0) {
      EXPECT_GT(hi.x, 95) << i;
    }
    if (c.row > 0) {
      EXPECT_GT(hi.y, 40) << i;
    }
    if (c.row == 0) {
      // Centring applies to the line's full height, so the middle of the ink may lie a few units
      // off zero.
      EXPECT_NEAR(cy, 0, 6) << i;
    }
    if (c.row < 0) {
      EXPECT_LT(lo.y, -40) << i;
    }
    // One unit of tolerance, since the pen is rounded to whole pixels and a glyph need not start
    // exactly at the pen.
    EXPECT_GE(lo.x, -101) << i;
    EXPECT_LE(hi.x, 101) << i;
  }
}

TEST(TextGeneratorTest, RichTextTagsColourAndResizeAndUnreadableTagsStayText) {
  TextGenerator g;
  Mesh mesh;
  std::vector<std::shared_ptr<Texture>> pages;
  TextSettings s = Settings();
  s.color = Color(0, 0, 0, 1);
  // The inner colour covers only c; its closing tag brings back the outer one for d, and e is in
  // the base colour again.
  ASSERT_TRUE(g.Populate("a<color=#FF000080>b<color=lime>c</color>d</color>e", s, mesh, pages));
  ASSERT_EQ(QuadCount(mesh), 5);
  const auto& cols = mesh.colors32();
  // Each glyph has four equal colours, so glyph n starts at index 4n; the alpha 80 in hex is 128.
  EXPECT_EQ(cols[0], Color32(0, 0, 0, 255));
  EXPECT_EQ(cols[4], Color32(255, 0, 0, 128));
  EXPECT_EQ(cols[8], Color32(0, 255, 0, 255));
  EXPECT_EQ(cols[12], Color32(255, 0, 0, 128));
  EXPECT_EQ(cols[16], Color32(0, 0, 0, 255));

  // Tags that cannot be read, or closings without an opening, are drawn as they are.
  struct Case {
    const char* text;
    int quads;
  };
  // Each count is the number of visible characters left: "</size>" closes nothing and adds 7 to
  // the x, and "<size=0>" is out of range and adds 8.
  const Case cases[] = {
      {"<color=nocolour>x", 17},  // "<color=nocolour>" (16 glyphs) + x
      {"</size>x", 8},
      {"<size=0>x", 9},
      {"<b>x</b>", 1},
      {"a < b", 3},  // blanks draw no quad
  };
  for (const Case& c : cases) {
    g.Populate(c.text, s, mesh, pages);
    EXPECT_EQ(QuadCount(mesh), c.quads) << c.text;
  }
  // With rich text off every tag is text.
  s.richText = false;
  g.Populate("<b>x</b>", s, mesh, pages);
  // Three characters of "<b>", the x and four of "</b>".
  EXPECT_EQ(QuadCount(mesh), 8);
}

TEST(TextGeneratorTest, TagColoursParseByHexAndName) {
  struct Case {
    const char* value;
    bool ok;
    Color32 color;
  };
  // The refused values have a wrong length, a letter that is no hex digit, a name that matches
  // only in part, and nothing at all.
  const Case cases[] = {
      {"#12AB9F", true, {0x12, 0xAB, 0x9F, 255}}, {"#12ab9f40", true, {0x12, 0xAB, 0x9F, 0x40}},
      {"red", true, {255, 0, 0, 255}},           {"\"Yellow\"", true, {255, 255, 0, 255}},
      {"#12AB9", false, {}},                     {"#GG0000", false, {}},
      {"reddish", false, {}},                    {"", false, {}},
  };
  for (const Case& c : cases) {
    Color32 out;
    EXPECT_EQ(ParseTagColor(c.value, out), c.ok) << c.value;
    // The colour is compared only on success, because a failed parse leaves out untouched.
    if (c.ok) {
      EXPECT_EQ(out, c.color) << c.value;
    }
  }
}

TEST(TextGeneratorTest, AnUnchangedTextIsNeverRasterisedAgain) {
  const char* text = "Glyph cache ✓ 글자 キャッシュ";
  TextSettings s = Settings(23);  // a size no other test uses
  TextMesh first;
  ASSERT_TRUE(first.Update(text, s));
  // The counter is shared by all faces, so the checks below compare with this reading and not with
  // an absolute number.
  const int64_t afterFirst = FontLibrary::RasterizedGlyphCount();
  EXPECT_GT(first.mesh().vertexCount(), 0);

  // The same text again, through the same mesh (not even rebuilt) and through a
  // new one (rebuilt from the cached glyphs).
  EXPECT_FALSE(first.Update(text, s));
  EXPECT_EQ(first.rebuildCount(), 1);
  TextMesh second;
  EXPECT_TRUE(second.Update(text, s));
  // The second mesh has its own generator but gets its glyphs from the same cached face, so
  // nothing new is rasterised.
  EXPECT_EQ(FontLibrary::RasterizedGlyphCount(), afterFirst);
  EXPECT_EQ(second.mesh().vertices(), first.mesh().vertices());

  // One new character costs one rasterisation; another size has its own atlas.
  second.Update(std::string(text) + "Z", s);
  // The changed text is laid out again in full, yet only Z was missing from the atlas.
  EXPECT_EQ(FontLibrary::RasterizedGlyphCount(), afterFirst + 1);
  TextSettings other = s;
  other.fontSize = 24;
  second.Update("Z", other);
  // The text is just "Z" here, so the face of size 24 has a single glyph to draw.
  EXPECT_EQ(FontLibrary::RasterizedGlyphCount(), afterFirst + 2);
  EXPECT_NE(second.textures().front(), first.textures().front());
}

TEST(TextGeneratorTest, BothFontResourcesDrawLatinKoreanAndJapanese) {
  for (const char* font : {kJp, kTc}) {
    EXPECT_TRUE(FontLibrary::IsKnown(font));
    auto face = FontLibrary::Get(font, 18);
    ASSERT_TRUE(face) << font;
    // One character for each script: Latin, Hangul, kana and Han.
    for (char32_t c : {U'A', U'한', U'あ', U'漢'}) {
      EXPECT_TRUE(face->HasGlyph(c)) << font << " " << static_cast<uint32_t>(c);
      EXPECT_TRUE(face->GetGlyph(c).visible);
    }
  }
  TextGenerator g;
  Mesh mesh;
  std::vector<std::shared_ptr<Texture>> pages;
  TextSettings s = Settings();
  s.font = "Fonts/NoSuchFont";
  // No base face is found, so Populate stops after clearing its outputs.
  EXPECT_FALSE(g.Populate("x", s, mesh, pages));
  EXPECT_EQ(mesh.vertexCount(), 0);
  EXPECT_TRUE(pages.empty());
}

}  // namespace
}  // namespace engine
