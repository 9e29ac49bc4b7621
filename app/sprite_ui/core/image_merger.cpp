/*
 * Copies or blends a rectangular block between two pixel arrays stored row by row. The public
 * methods differ in the per-pixel function they hand to Each, which checks both blocks and then
 * calls the function with the old destination pixel and the source pixel. The returned span is the
 * one passed in, so the caller's own array is changed.
 */
#include "app/sprite_ui/core/image_merger.h"

#include <stdexcept>
#include <string>

namespace gn {

using engine::Color32;

namespace {
void CheckBlock(size_t size, int32_t rowLength, int32_t x, int32_t y, int32_t w, int32_t h, const char* which) {
  // An empty block passes with any offsets, as the loops in Each then touch no pixel.
  if (w <= 0 || h <= 0) return;
  // The row test stops a block from running on into the next row, which the size test alone would
  // let through. The size test needs room only up to the block's last pixel: 3 × 2 at (1, 0) with
  // rows of 4 gives 1 × 4 + 1 + 3 = 8, which just fits 8 pixels. The product is taken in 64 bits.
  bool ok = rowLength > 0 && x >= 0 && y >= 0 && x + w <= rowLength &&
            static_cast<int64_t>(y + h - 1) * rowLength + x + w <= static_cast<int64_t>(size);
  if (!ok)
    throw std::out_of_range(std::string("ImageMerger: the block does not fit in the ") + which + " pixels (x " +
                            std::to_string(x) + ", y " + std::to_string(y) + ", " + std::to_string(w) + " x " +
                            std::to_string(h) + ", row length " + std::to_string(rowLength) + ", " +
                            std::to_string(size) + " pixels)");
}

template <class F>
ImageMerger::Pixels Each(ImageMerger::Pixels dst, int32_t dstRow, int32_t x, int32_t y, int32_t w, int32_t h,
                         ImageMerger::Source src, int32_t srcX, int32_t srcY, int32_t srcRow, F&& f) {
  // Both checks come before the first write, so a bad source block leaves the destination
  // untouched as well.
  CheckBlock(dst.size(), dstRow, x, y, w, h, "destination");
  CheckBlock(src.size(), srcRow, srcX, srcY, w, h, "source");
  // The walk runs upward without a buffer. If the two spans share memory, a pixel written earlier
  // can be read again as source.
  for (int32_t j = 0; j < h; ++j)
    for (int32_t i = 0; i < w; ++i) {
      Color32& d = dst[static_cast<size_t>((y + j) * dstRow + x + i)];
      d = f(d, src[static_cast<size_t>((srcY + j) * srcRow + srcX + i)]);
    }
  return dst;
}
}  // namespace

ImageMerger::Pixels ImageMerger::SetPixels32_src32(Pixels dst, int32_t dstRowLength, int32_t x, int32_t y, int32_t w,
                                                   int32_t h, Source src, int32_t srcX, int32_t srcY,
                                                   int32_t srcRowLength) {
  return Each(dst, dstRowLength, x, y, w, h, src, srcX, srcY, srcRowLength, [](Color32, Color32 s) { return s; });
}

ImageMerger::Pixels ImageMerger::SetPixels32_src24(Pixels dst, int32_t dstRowLength, int32_t x, int32_t y, int32_t w,
                                                   int32_t h, Source src, int32_t srcX, int32_t srcY,
                                                   int32_t srcRowLength) {
  return SetPixels32_src32(dst, dstRowLength, x, y, w, h, src, srcX, srcY, srcRowLength);
}

ImageMerger::Pixels ImageMerger::SetPixels32_AlphaBlending_src32_NoDestAlpha(Pixels dst, int32_t dstRowLength,
                                                                             int32_t x, int32_t y, int32_t w,
                                                                             int32_t h, Source src, int32_t srcX,
                                                                             int32_t srcY, int32_t srcRowLength) {
  // The two weights add up to 1, so a mix stays within 0 to 255. The cast cuts the fraction: 51 at
  // alpha 128 over 0 is about 25.6 and becomes 25. The destination's alpha is not read.
  return Each(dst, dstRowLength, x, y, w, h, src, srcX, srcY, srcRowLength, [](Color32 d, Color32 s) {
    float a = static_cast<float>(s.a) / 255.0f;
    auto mix = [a](uint8_t sv, uint8_t dv) {
      return static_cast<uint8_t>(a * static_cast<float>(sv) + (1 - a) * static_cast<float>(dv));
    };
    return Color32(mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255);
  });
}

}  // namespace gn
