#include "app/sprite_ui/core/image_merger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace gn {
namespace {

using engine::Color32;

TEST(ImageMergerTest, CopiesAndBlendsABlock) {
  // A 3 × 2 source block at (1, 0) of a 4-wide source into (0, 1) of a 3 × 3 destination.
  std::vector<Color32> src(8);
  for (int i = 0; i < 8; ++i) src[static_cast<size_t>(i)] = Color32(static_cast<uint8_t>(10 * i), 0, 0, 255);
  std::vector<Color32> dst(9, Color32(1, 2, 3, 4));
  ImageMerger::SetPixels32_src32(dst, 3, 0, 1, 3, 2, src, 1, 0, 4);
  EXPECT_EQ(dst[0], Color32(1, 2, 3, 4));  // row 0 untouched
  EXPECT_EQ(dst[3], Color32(10, 0, 0, 255));
  EXPECT_EQ(dst[5], Color32(30, 0, 0, 255));
  EXPECT_EQ(dst[6], Color32(50, 0, 0, 255));
  EXPECT_EQ(dst[8], Color32(70, 0, 0, 255));

  struct Case {
    Color32 source, dest, expected;
  };
  const Case cases[] = {
      {{200, 100, 50, 0}, {10, 20, 30, 40}, {10, 20, 30, 255}},    // alpha 0 keeps the colour, alpha becomes 255
      {{200, 100, 50, 255}, {10, 20, 30, 40}, {200, 100, 50, 255}},
      {{200, 100, 51, 128}, {0, 0, 0, 0}, {100, 50, 25, 255}},     // cut, not rounded
  };
  for (const Case& c : cases) {
    std::vector<Color32> one{c.dest};
    std::vector<Color32> s{c.source};
    ImageMerger::SetPixels32_AlphaBlending_src32_NoDestAlpha(one, 1, 0, 0, 1, 1, s, 0, 0, 1);
    EXPECT_EQ(one[0], c.expected);
  }

  // A block that does not fit is refused and nothing is written.
  std::vector<Color32> small(4, Color32(9, 9, 9, 9));
  EXPECT_THROW(ImageMerger::SetPixels32_src24(small, 2, 1, 1, 2, 1, src, 0, 0, 4), std::out_of_range);
  EXPECT_THROW(ImageMerger::SetPixels32_src32(small, 2, 0, 0, 2, 2, src, 3, 0, 4), std::out_of_range);
  EXPECT_EQ(small, std::vector<Color32>(4, Color32(9, 9, 9, 9)));
}

}  // namespace
}  // namespace gn
