#pragma once
// gzip (RFC 1952) in memory, over zlib. Decompression runs in blocks of 4096
// bytes; input that is not gzip data, or is damaged or cut short, throws
// GZipException and writes nothing further. No state: usable from any thread.

#include <cstdint>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gn {

class GZipException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GZipCompressor {
 public:
  // The text as UTF-8, gzip-compressed.
  static std::vector<uint8_t> Compress(std::string_view text);
  // Writes the bytes gzip-compressed to the stream and finishes the gzip data.
  static void Compress(std::ostream& output, std::span<const uint8_t> bytes);

  // Decompresses and takes the result as UTF-8 text.
  static void Decompress(std::span<const uint8_t> compressed, std::string& text);
  static void Decompress(std::span<const uint8_t> compressed, std::vector<uint8_t>& bytes);
  // Writes the decompressed bytes to the stream, which stays open.
  static void Decompress(std::ostream& output, std::span<const uint8_t> compressed);

  // Whether the bytes begin with the gzip magic number and the deflate method.
  static bool HasGZIPHeader(std::span<const uint8_t> bytes);
};

}  // namespace gn
