#pragma once
// Test pictures that are small files but huge pictures: a valid one-bit
// greyscale PNG of any size, all black, its rows deflated as they are made
// (a 47000 x 47000 one is some 270 KB). Tests feed them to decoders and to
// the game's CDN to show that such a picture is refused, not decoded.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine::testpictures {

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, static_cast<uint32_t>(crc32(0L, out.data() + start, static_cast<uInt>(data.size() + 4))));
}

inline std::vector<uint8_t> OneBitPng(uint32_t width, uint32_t height) {
  std::vector<uint8_t> header;
  PutU32(header, width);
  PutU32(header, height);
  header.insert(header.end(), {1, 0, 0, 0, 0});  // bit depth 1, greyscale, no interlace
  std::vector<uint8_t> row(1 + (static_cast<size_t>(width) + 7) / 8, 0);  // filter byte 0, black
  std::vector<uint8_t> packed;
  std::vector<uint8_t> buffer(1 << 16);
  z_stream z{};
  deflateInit(&z, 9);
  auto drain = [&](int flush) {
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, flush);
      packed.insert(packed.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
    } while (z.avail_out == 0);
  };
  for (uint32_t y = 0; y < height; ++y) {
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    drain(Z_NO_FLUSH);
  }
  drain(Z_FINISH);
  deflateEnd(&z);
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> out(signature, signature + 8);
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace engine::testpictures
