#include "engine/render/picture_header.h"

#include <cstring>

namespace engine {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t U32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t U16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | uint32_t{p[1]}; }

std::optional<PictureHeader> Fail(std::string* error, const char* text) {
  if (error) *error = text;
  return std::nullopt;
}

// The first chunk of a PNG is its IHDR: length 13, then width and height.
std::optional<PictureHeader> ReadPng(std::span<const uint8_t> b, std::string* error) {
  if (b.size() < 8 + 8 + 13) return Fail(error, "PNG header cut short");
  if (U32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0) return Fail(error, "PNG without its IHDR first");
  return PictureHeader{PictureHeader::Format::Png, U32(&b[16]), U32(&b[20])};
}

// Start-of-frame markers: C0 to CF except DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameMarker(uint8_t m) { return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc; }

// Walks the marker segments up to the frame header, which holds the size.
std::optional<PictureHeader> ReadJpeg(std::span<const uint8_t> b, std::string* error) {
  size_t at = 2;
  while (at < b.size()) {
    if (b[at] != 0xff) return Fail(error, "JPEG marker expected");
    while (at < b.size() && b[at] == 0xff) ++at;  // fill bytes
    if (at >= b.size()) break;
    const uint8_t marker = b[at++];
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;  // no length follows
    if (marker == 0xd9 || marker == 0xda) return Fail(error, "JPEG without a frame header");
    if (at + 2 > b.size()) break;
    const uint32_t length = U16(&b[at]);
    if (length < 2) return Fail(error, "JPEG segment length below 2");
    if (IsFrameMarker(marker)) {
      if (length < 7 || at + 7 > b.size()) break;
      return PictureHeader{PictureHeader::Format::Jpeg, U16(&b[at + 5]), U16(&b[at + 3])};
    }
    at += length;
  }
  return Fail(error, "JPEG header cut short");
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return ReadPng(bytes, error);
  if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return ReadJpeg(bytes, error);
  return Fail(error, "neither PNG nor JPEG");
}

}  // namespace engine
