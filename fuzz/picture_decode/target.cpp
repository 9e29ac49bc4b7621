// Arbitrary bytes as a downloaded picture: the header check and the decoder
// behind it. Whatever the bytes claim, a picture is either refused or decoded
// within the bounds; the memory limit of the run catches a decoder that asks
// for more than a bounded picture needs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/render/picture_header.h"
#include "engine/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  (void)engine::ReadPictureHeader(bytes);
  auto texture = engine::Texture::Decode(bytes);
  if (texture && (texture->width() <= 0 || texture->height() <= 0 ||
                  texture->width() > static_cast<int>(engine::Texture::kMaxPictureSide) ||
                  texture->height() > static_cast<int>(engine::Texture::kMaxPictureSide)))
    std::abort();
  return 0;
}
