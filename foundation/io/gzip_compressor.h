#pragma once
// gzip (RFC 1952) in memory. Streams go through zlib in blocks of 4096 bytes;
// a whole file can be inflated in one pass through libdeflate instead
// (DecompressWhole). Input that is not gzip data, or is damaged or cut short,
// throws GZipException and writes nothing further. No state: usable from any
// thread.

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/io/text_buffer.h"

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

  // Inflates one whole gzip member in one pass into a text sized from the
  // length its trailer announces. A trailer that claims more than `limit`
  // bytes, or more than deflate can make of the input, refuses the file before
  // anything is allocated; a length or checksum that does not match the data,
  // damage, a cut file or bytes after the member throw as well.
  static void DecompressWhole(std::span<const uint8_t> compressed, TextBuffer& text, size_t limit);
  // The length the gzip trailer announces (modulo 4 GiB), or none for input
  // too short to be a gzip file.
  static std::optional<size_t> AnnouncedSize(std::span<const uint8_t> compressed);

  // Whether the bytes begin with the gzip magic number and the deflate method.
  static bool HasGZIPHeader(std::span<const uint8_t> bytes);
};

}  // namespace gn
