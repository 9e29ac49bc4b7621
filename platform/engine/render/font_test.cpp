#include "engine/render/font.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr const char* kJp = "Fonts/NotoSansCJKjp-Regular";

// The sizes of one font share its face: each measures and rasterises at its
// own size whichever size was used last.
TEST(FontFaceTest, SizesOfOneFontKeepTheirOwnSizeWhicheverWasUsedLast) {
  auto small = FontLibrary::Get(kJp, 21);  // sizes no other test uses
  auto large = FontLibrary::Get(kJp, 42);
  ASSERT_TRUE(small && large);
  EXPECT_NEAR(large->ascent(), 2 * small->ascent(), 2);
  EXPECT_NEAR(large->lineSkip(), 2 * small->lineSkip(), 2);
  // Alternating sizes, glyph after glyph.
  const FontGlyph& bigA = large->GetGlyph(U'A');
  const FontGlyph& smallH = small->GetGlyph(U'H');
  const FontGlyph& bigH = large->GetGlyph(U'H');
  const FontGlyph& smallA = small->GetGlyph(U'A');
  for (auto [s, b] : {std::pair(&smallH, &bigH), std::pair(&smallA, &bigA)}) {
    ASSERT_TRUE(s->visible && b->visible);
    EXPECT_NEAR(b->yMax - b->yMin, 2 * (s->yMax - s->yMin), 2);
    EXPECT_NEAR(b->advance, 2 * s->advance, 2);
  }
}

// A size that draws a few glyphs keeps a small atlas; more glyphs open larger
// pages, each glyph inside its page.
TEST(FontFaceTest, AtlasPagesGrowWithTheGlyphsDrawn) {
  auto face = FontLibrary::Get(kJp, 27);
  ASSERT_TRUE(face);
  for (char32_t c = U'a'; c <= U'z'; ++c) face->GetGlyph(c);
  ASSERT_EQ(face->pages().size(), 1u);
  EXPECT_EQ(face->pages()[0]->width(), 256);
  for (char32_t c = U'\u4E00'; c < U'\u4E00' + 600; ++c) face->GetGlyph(c);
  const auto& pages = face->pages();
  ASSERT_GE(pages.size(), 3u);
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i]->width(), pages[i]->height());
    EXPECT_EQ(pages[i]->width(), std::min(256 << i, 1024)) << i;
  }
  for (char32_t c = U'\u4E00'; c < U'\u4E00' + 600; ++c) {
    const FontGlyph& g = face->GetGlyph(c);
    ASSERT_TRUE(g.visible);
    ASSERT_LT(static_cast<size_t>(g.page), pages.size());
    EXPECT_GE(g.uv.xMin(), 0);
    EXPECT_GE(g.uv.yMin(), 0);
    EXPECT_LE(g.uv.xMax(), 1);
    EXPECT_LE(g.uv.yMax(), 1);
  }
}

}  // namespace
}  // namespace engine
