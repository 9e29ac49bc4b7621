/*
 * Packs bytes into gzip data and unpacks them again by two routes. On the stream route, Deflate
 * and Inflate run zlib over a small stack block and pass each filled part to a sink, which appends
 * to a container or writes to a stream. DecompressWhole instead makes a single libdeflate call
 * into a buffer sized from the gzip trailer, after checking that size. Failures found here are
 * thrown as GZipException, and results returned by reference are built in a local and moved out at
 * the end, so a throw leaves the caller's object as it was.
 */
#include "foundation/io/gzip_compressor.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include "foundation/format.h"
#include "foundation/io/huge_pages.h"

namespace gn {
namespace {

constexpr size_t kBlockSize = 4096;
// Window bits for the gzip wrapper alone (no raw deflate, no zlib wrapper).
constexpr int kGzipWindowBits = 16 + MAX_WBITS;

// Owns a z_stream for one call, so it is released also when a step throws.
class Inflater {
 public:
  Inflater() {
    if (inflateInit2(&z_, kGzipWindowBits) != Z_OK) throw GZipException("GZipCompressor: zlib could not start");
  }
  ~Inflater() { inflateEnd(&z_); }
  // A copy would share one zlib state, and both destructors would then end it.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream& z() { return z_; }

 private:
  // The zeroing matters: inflateInit2 reads the allocator and input fields, and null allocators
  // select zlib's own.
  z_stream z_{};
};

// The compressing counterpart of Inflater, with the same ownership. With 16 added to the window
// bits, zlib writes the gzip header and trailer itself, so Deflate only moves blocks.
class Deflater {
 public:
  Deflater() {
    if (deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw GZipException("GZipCompressor: zlib could not start");
    }
  }
  ~Deflater() { deflateEnd(&z_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  z_stream& z() { return z_; }

 private:
  z_stream z_{};
};

// zlib counts input in 32-bit units; larger inputs are fed in slices.
uInt Slice(size_t remaining) {
  // With a 32-bit uInt, an input of 5 GiB goes in as 4294967295 bytes and then 1073741825.
  return static_cast<uInt>(std::min<size_t>(remaining, std::numeric_limits<uInt>::max()));
}

// Decompresses every gzip member of the input, handing each block that holds
// data to `sink(data, size)`.
template <class Sink>
void Inflate(std::span<const uint8_t> compressed, Sink&& sink) {
  // Checked first so that foreign or empty input gets its own message instead of a zlib error.
  if (!GZipCompressor::HasGZIPHeader(compressed)) {
    throw GZipException(Format("GZipCompressor: the data is not gzip data (no gzip header in {0} bytes)",
                               compressed.size()));
  }
  Inflater inflater;
  z_stream& z = inflater.z();
  std::array<uint8_t, kBlockSize> block{};
  size_t offset = 0;
  // zlib declares its input pointer as non-const but does not write through it.
  z.next_in = const_cast<Bytef*>(compressed.data());
  z.avail_in = Slice(compressed.size());
  for (;;) {
    z.next_out = block.data();
    z.avail_out = static_cast<uInt>(block.size());
    const uInt before = z.avail_in;
    const int rc = inflate(&z, Z_NO_FLUSH);
    // The consumed bytes are summed here over all members, because inflateReset sets zlib's own
    // total back to zero.
    offset += before - z.avail_in;
    const size_t produced = block.size() - z.avail_out;
    if (rc != Z_OK && rc != Z_STREAM_END) {
      if (rc == Z_BUF_ERROR) {  // no progress with room to write: the input is used up
        throw GZipException(Format("GZipCompressor: the gzip data ends early after {0} bytes", compressed.size()));
      }
      // zlib does not set a message for every error code, so the general text for the code stands
      // in when it is null.
      throw GZipException(Format("GZipCompressor: the gzip data is damaged at byte {0}: {1}", offset,
                                 std::string(z.msg ? z.msg : zError(rc))));
    }
    if (produced > 0) sink(block.data(), produced);
    // The refill comes before the end checks below, so there avail_in == 0 means that the whole
    // input is used up and not just one slice.
    if (z.avail_in == 0 && offset < compressed.size()) {
      z.next_in = const_cast<Bytef*>(compressed.data() + offset);
      z.avail_in = Slice(compressed.size() - offset);
    }
    if (rc == Z_STREAM_END) {
      // The only way out without a throw: a member has ended and no byte of the input is left.
      if (offset == compressed.size()) return;
      // Another member may follow (files joined with cat); anything else is damage.
      if (!GZipCompressor::HasGZIPHeader(compressed.subspan(offset))) {
        throw GZipException(Format("GZipCompressor: {0} bytes that are not gzip data follow the gzip data",
                                   compressed.size() - offset));
      }
      // The reset keeps the input position and the window bits, so the next pass starts reading at
      // the following member's header.
      if (inflateReset(&z) != Z_OK) throw GZipException("GZipCompressor: zlib could not restart");
    } else if (produced == 0 && z.avail_in == 0) {
      // Reached when the last bytes were taken in without yielding output, as with a file cut
      // inside its header. A cut after some output shows up on the next pass as Z_BUF_ERROR.
      throw GZipException(Format("GZipCompressor: the gzip data ends early after {0} bytes", compressed.size()));
    }
  }
}

// The smallest gzip member: a 10-byte header, an empty deflate block, the
// 8-byte trailer.
constexpr size_t kMinimalMember = 18;
// Deflate makes at most 258 bytes of 2 bits of input (a length code of 258
// over a one-bit distance code): about 1032 bytes per input byte.
constexpr size_t kMaxDeflateRatio = 1032;

// The size the gzip trailer announces, used only to reserve room for the
// stream path; an outsize claim is capped so bad input cannot make a large
// allocation.
size_t ExpectedSize(std::span<const uint8_t> compressed) {
  // A 1000-byte input reserves at most 16000 bytes whatever it claims. For joined members the
  // trailer covers just the last one; the estimate may be too small then, and the container simply
  // grows.
  return std::min(GZipCompressor::AnnouncedSize(compressed).value_or(0), compressed.size() * 16);
}

// Lets unique_ptr release the decompressor on each of the throws in DecompressWhole.
struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// The loop runs at least once, so empty input still yields a complete gzip member. Unlike in
// Inflate, offset counts the bytes handed to zlib, not those it has consumed.
template <class Sink>
void Deflate(std::span<const uint8_t> bytes, Sink&& sink) {
  Deflater deflater;
  z_stream& z = deflater.z();
  std::array<uint8_t, kBlockSize> block{};
  size_t offset = 0;
  int rc = Z_OK;
  do {
    if (z.avail_in == 0 && offset < bytes.size()) {
      z.next_in = const_cast<Bytef*>(bytes.data() + offset);
      z.avail_in = Slice(bytes.size() - offset);
      offset += z.avail_in;
    }
    // Once Z_FINISH has been passed, zlib requires it on every later call until Z_STREAM_END. That
    // holds because offset never goes back. A 5000-byte input is handed over whole, so even its
    // first call finishes, and further passes only drain output.
    const int flush = (offset == bytes.size()) ? Z_FINISH : Z_NO_FLUSH;
    z.next_out = block.data();
    z.avail_out = static_cast<uInt>(block.size());
    rc = deflate(&z, flush);
    // Other codes are no failure: Z_OK means that more output is waiting, and the next pass offers
    // an empty block.
    if (rc == Z_STREAM_ERROR) throw GZipException("GZipCompressor: zlib failed while compressing");
    const size_t produced = block.size() - z.avail_out;
    if (produced > 0) sink(block.data(), produced);
  } while (rc != Z_STREAM_END);
}

void WriteTo(std::ostream& output, const uint8_t* data, size_t size) {
  output.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Testing after each write stops the work at the first refused block; a stream that had already
  // failed throws here too.
  if (!output) throw GZipException("GZipCompressor: the output stream refused the data");
}

}  // namespace

std::vector<uint8_t> GZipCompressor::Compress(std::string_view text) {
  std::vector<uint8_t> out;
  Deflate(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
          [&](const uint8_t* data, size_t size) { out.insert(out.end(), data, data + size); });
  return out;
}

void GZipCompressor::Compress(std::ostream& output, std::span<const uint8_t> bytes) {
  Deflate(bytes, [&](const uint8_t* data, size_t size) { WriteTo(output, data, size); });
}

void GZipCompressor::Decompress(std::span<const uint8_t> compressed, std::string& text) {
  std::string out;
  out.reserve(ExpectedSize(compressed));
  Inflate(compressed, [&](const uint8_t* data, size_t size) { out.append(reinterpret_cast<const char*>(data), size); });
  text = std::move(out);
}

// Since the result is assigned last, `compressed` may even be a view of `bytes`.
void GZipCompressor::Decompress(std::span<const uint8_t> compressed, std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out;
  out.reserve(ExpectedSize(compressed));
  Inflate(compressed, [&](const uint8_t* data, size_t size) { out.insert(out.end(), data, data + size); });
  bytes = std::move(out);
}

void GZipCompressor::Decompress(std::ostream& output, std::span<const uint8_t> compressed) {
  // Blocks are written as they are inflated, before the checksum at the member's end is compared,
  // so the stream may already hold part of the text when an error is thrown.
  Inflate(compressed, [&](const uint8_t* data, size_t size) { WriteTo(output, data, size); });
}

std::optional<size_t> GZipCompressor::AnnouncedSize(std::span<const uint8_t> compressed) {
  if (compressed.size() < kMinimalMember) return std::nullopt;
  const uint8_t* t = compressed.data() + compressed.size() - 4;
  // The length is little-endian: 30 75 00 00 in hex reads as 30000. Each byte is widened before
  // its shift, because shifting a byte of 0x80 or more by 24 as an int would reach the sign bit.
  return size_t(t[0]) | size_t(t[1]) << 8 | size_t(t[2]) << 16 | size_t(t[3]) << 24;
}

void GZipCompressor::DecompressWhole(std::span<const uint8_t> compressed, TextBuffer& text, size_t limit) {
  // This must precede reading the trailer, since the last four bytes of any other data would pass
  // for a length.
  if (!HasGZIPHeader(compressed)) {
    throw GZipException(Format("GZipCompressor: the data is not gzip data (no gzip header in {0} bytes)",
                               compressed.size()));
  }
  const std::optional<size_t> announced = AnnouncedSize(compressed);
  if (!announced) {
    throw GZipException(Format("GZipCompressor: the gzip data ends early after {0} bytes", compressed.size()));
  }
  if (*announced > limit) {
    throw GZipException(Format("GZipCompressor: the gzip trailer claims {0} bytes, more than the limit of {1} "
                               "(a damaged or cut file)", *announced, limit));
  }
  // For example, 100 bytes of input may claim at most 103200. This bound still holds when the
  // caller sets a very high limit.
  if (*announced > compressed.size() * kMaxDeflateRatio) {
    throw GZipException(Format("GZipCompressor: the gzip trailer claims {0} bytes, more than {1} bytes of gzip "
                               "data can hold (a damaged or cut file)", *announced, compressed.size()));
  }
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> d(libdeflate_alloc_decompressor());
  if (!d) throw GZipException("GZipCompressor: the inflater could not start");
  // The inflater writes every byte of the text: the buffer is not zeroed first.
  TextBuffer out(*announced);
  AdviseHugePages(out.data(), out.size());
  size_t used = 0;
  size_t made = 0;
  // Asking for `made` lets libdeflate succeed with less output than the buffer holds, and `used`
  // tells where the first member ended. Both are compared below.
  const libdeflate_result rc =
      libdeflate_gzip_decompress_ex(d.get(), compressed.data(), compressed.size(), out.data(), out.size(), &used, &made);
  switch (rc) {
    case LIBDEFLATE_SUCCESS:
      break;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
      throw GZipException(Format("GZipCompressor: the gzip data holds more than the {0} bytes its trailer claims",
                                 *announced));
    default:
      // libdeflate checks the trailer's length and checksum against the data.
      throw GZipException(Format("GZipCompressor: the gzip data is damaged, cut short or does not match its "
                                 "trailer ({0} bytes claimed)", *announced));
  }
  // libdeflate stops after one member, so joined members, which Inflate accepts, are refused here.
  if (used != compressed.size()) {
    throw GZipException(Format("GZipCompressor: {0} bytes follow the gzip data", compressed.size() - used));
  }
  // The buffer was not zeroed, so a shorter result would hand out bytes that were never written.
  if (made != out.size()) {
    throw GZipException(Format("GZipCompressor: the gzip data holds {0} bytes, its trailer claims {1}", made,
                               *announced));
  }
  text = std::move(out);
}

bool GZipCompressor::HasGZIPHeader(std::span<const uint8_t> bytes) {
  // The size is tested first, so short or empty input is not read past its end. A zlib wrapper
  // fails on the first byte, and the rest of the header is left to the decoder.
  return bytes.size() >= 3 && bytes[0] == 0x1F && bytes[1] == 0x8B && bytes[2] == Z_DEFLATED;
}

}  // namespace gn
