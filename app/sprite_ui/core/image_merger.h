#pragma once
// Pixel block copies between 32-bit pixel arrays (rows of a given length), as
// the play uses to merge card images. A block that does not fit inside either
// array is refused with std::out_of_range and nothing is written.

#include <cstdint>
#include <span>

#include "engine/core/math.h"

namespace gn {

class ImageMerger {
 public:
  using Pixels = std::span<engine::Color32>;
  using Source = std::span<const engine::Color32>;

  // Copies the w × h block of the source at (srcX, srcY) into the destination at (x, y).
  static Pixels SetPixels32_src32(Pixels dst, int32_t dstRowLength, int32_t x, int32_t y, int32_t w, int32_t h,
                                  Source src, int32_t srcX, int32_t srcY, int32_t srcRowLength);
  // The same copy (a source decoded without alpha holds 255 there).
  static Pixels SetPixels32_src24(Pixels dst, int32_t dstRowLength, int32_t x, int32_t y, int32_t w, int32_t h,
                                  Source src, int32_t srcX, int32_t srcY, int32_t srcRowLength);
  // The same block blended by the source's alpha: each colour channel becomes
  // a × source + (1 − a) × destination cut to an integer, alpha 255.
  static Pixels SetPixels32_AlphaBlending_src32_NoDestAlpha(Pixels dst, int32_t dstRowLength, int32_t x, int32_t y,
                                                            int32_t w, int32_t h, Source src, int32_t srcX,
                                                            int32_t srcY, int32_t srcRowLength);
};

}  // namespace gn
