#pragma once
// The size a PNG or JPEG file says its picture has, read from its header
// before anything is decoded, so that a picture too large to decode safely
// (a few hundred bytes can claim billions of pixels) is refused before the
// image decoder allocates for it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct PictureHeader {
  enum class Format { Png, Jpeg };
  Format format = Format::Png;
  uint32_t width = 0;
  uint32_t height = 0;
};

// The header of PNG or JPEG bytes; none (with the reason in `error`) for bytes
// of any other kind or whose header is cut short or malformed.
std::optional<PictureHeader> ReadPictureHeader(std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace engine
