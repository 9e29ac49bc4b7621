/*
 * Exercises both routes of GZipCompressor on generated text. The first group covers the zlib
 * stream calls with round trips, files made by the gzip tool and broken input; the second covers
 * DecompressWhole and its checks of the trailer. The error tests look for a part of the message
 * and also require that the caller's output still holds its old content.
 */
#include "foundation/io/gzip_compressor.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace gn {
namespace {
namespace fs = std::filesystem;

// Text that spans many 4096-byte blocks and does not shrink to one block:
// letters from a fixed pseudo-random sequence, with multi-byte characters.
std::string VariedText(size_t size) {
  // The standard fixes the output of mt19937 for a given seed, so the text is the same on every
  // platform. It can run up to two bytes past `size`, because a three-byte letter is never split.
  std::mt19937 random(7);
  std::string text;
  while (text.size() < size) {
    const auto r = random() % 40;
    if (r == 0) {
      text += "\xE3\x83\x8E";  // a katakana letter
    } else if (r == 1) {
      text += '\n';
    } else {
      // Here r lies between 2 and 39, so the letters c to n come up twice as often as the others:
      // both 2 and 28 give 'c'.
      text += static_cast<char>('a' + r % 26);
    }
  }
  return text;
}

std::vector<uint8_t> AsBytes(std::string_view text) { return {text.begin(), text.end()}; }

// A file that cannot be opened gives an empty vector, which Decompress then rejects as not being
// gzip data.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(GZipCompressor, TextRoundTripAcrossManyBlocks) {
  // At least 12305 bytes, so the output loop must fill its 4096-byte block three times and then
  // hand over a short rest.
  const std::string text = VariedText(3 * 4096 + 17);
  const std::vector<uint8_t> compressed = GZipCompressor::Compress(text);
  EXPECT_TRUE(GZipCompressor::HasGZIPHeader(compressed));
  EXPECT_LT(compressed.size(), text.size());

  std::string back;
  GZipCompressor::Decompress(compressed, back);
  EXPECT_EQ(back, text);

  std::vector<uint8_t> bytes;
  GZipCompressor::Decompress(compressed, bytes);
  EXPECT_EQ(bytes, AsBytes(text));

  std::ostringstream stream;
  GZipCompressor::Decompress(stream, compressed);
  EXPECT_EQ(stream.str(), text);
}

TEST(GZipCompressor, CompressToAStreamFinishesTheData) {
  const std::vector<uint8_t> input = AsBytes(VariedText(10000));
  std::ostringstream stream;
  GZipCompressor::Compress(stream, input);
  const std::string written = stream.str();
  std::vector<uint8_t> back;
  // Decompress returns normally only once a member has ended, so this also proves that the trailer
  // was written.
  GZipCompressor::Decompress(AsBytes(written), back);
  EXPECT_EQ(back, input);

  // Empty text still makes a full gzip member, and decompressing it must replace the old content
  // with an empty string.
  std::string empty = "unchanged";
  GZipCompressor::Decompress(GZipCompressor::Compress(""), empty);
  EXPECT_EQ(empty, "");
}

// Files made by the system's gzip tool, one member and two joined members.
TEST(GZipCompressor, DecodesWhatTheGzipToolMakes) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("gn_gzip_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string first = VariedText(20000);
  const std::string second = "second member\n";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // shell command reads it.
  std::ofstream(dir / "a.txt", std::ios::binary) << first;
  std::ofstream(dir / "b.txt", std::ios::binary) << second;
  const std::string cd = "cd '" + dir.string() + "' && ";
  // The commands are chained, so the status is zero only if each one worked. Without the files the
  // checks below would mean nothing, hence ASSERT.
  ASSERT_EQ(std::system((cd + "gzip -9 -c a.txt > a.gz && gzip -1 -c b.txt > b.gz && cat a.gz b.gz > ab.gz").c_str()),
            0);

  std::string text;
  GZipCompressor::Decompress(ReadFile(dir / "a.gz"), text);
  EXPECT_EQ(text, first);
  // The same string is used again, which also shows that a result replaces the earlier text
  // instead of being added to it.
  GZipCompressor::Decompress(ReadFile(dir / "ab.gz"), text);
  EXPECT_EQ(text, first + second);
  fs::remove_all(dir);
}

TEST(GZipCompressor, InputThatIsNotWholeGzipDataIsAClearError) {
  const std::vector<uint8_t> good = GZipCompressor::Compress(VariedText(9000));
  std::vector<uint8_t> zlibWrapped(compressBound(5));
  uLongf zlibSize = zlibWrapped.size();
  // compress() writes the zlib wrapper, which holds deflate data too but lacks the gzip magic
  // number.
  ASSERT_EQ(compress(zlibWrapped.data(), &zlibSize, reinterpret_cast<const Bytef*>("hello"), 5), Z_OK);
  zlibWrapped.resize(zlibSize);

  std::vector<uint8_t> damaged = good;
  // Starting at byte 20 leaves the 10-byte header intact, so the error has to come from inflating
  // and not from the header check.
  for (size_t i = 20; i < 60; ++i) damaged[i] ^= 0x5A;
  // Removes the 8-byte trailer and the last 4 bytes of the deflate data.
  const std::vector<uint8_t> cut(good.begin(), good.end() - 12);
  std::vector<uint8_t> trailing = good;
  trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});

  struct Case {
    const char* name;
    std::vector<uint8_t> input;
    const char* message;  // a part of the error text
    bool header;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "not gzip data", false},
      {"plain text", AsBytes("hello, world"), "not gzip data", false},
      {"zlib wrapper", zlibWrapped, "not gzip data", false},
      {"damaged body", damaged, "damaged", true},
      {"cut short", cut, "ends early", true},
      {"trailing bytes", trailing, "follow the gzip data", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GZipCompressor::HasGZIPHeader(c.input), c.header);
    std::string text = "unchanged";
    try {
      GZipCompressor::Decompress(c.input, text);
      ADD_FAILURE() << "no error";
    } catch (const GZipException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // With trailing bytes the whole text has already been inflated when the error is found, yet
    // none of it may reach the caller.
    EXPECT_EQ(text, "unchanged");
  }
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

// Sets the length field of the gzip trailer.
std::vector<uint8_t> WithTrailerSize(std::vector<uint8_t> gz, uint32_t size) {
  // Writes the lowest byte first, mirroring AnnouncedSize: 29999 is stored as 2F 75 00 00 in hex.
  // The vector is taken by value, so the caller's data stays intact.
  for (int i = 0; i < 4; ++i) gz[gz.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
  return gz;
}

TEST(GZipCompressorWhole, InflatesInOnePassIntoTheAnnouncedSize) {
  const std::string text = VariedText(50000);
  const std::vector<uint8_t> gz = GZipCompressor::Compress(text);
  EXPECT_EQ(GZipCompressor::AnnouncedSize(gz), text.size());
  TextBuffer back;
  // A limit equal to the announced size is accepted, as only a larger claim is refused; the empty
  // text below passes with a limit of 0 for the same reason.
  GZipCompressor::DecompressWhole(gz, back, text.size());
  EXPECT_EQ(back.view(), text);
  GZipCompressor::DecompressWhole(GZipCompressor::Compress(""), back, 0);
  EXPECT_EQ(back.view(), "");
}

// A trailer that lies either way, a file cut anywhere, and a claim above the
// caller's limit are refused before or without any output.
TEST(GZipCompressorWhole, RefusesLyingTrailersCutFilesAndClaimsAboveTheLimit) {
  const std::string text = VariedText(30000);
  const std::vector<uint8_t> good = GZipCompressor::Compress(text);
  const uint32_t size = static_cast<uint32_t>(text.size());
  std::vector<uint8_t> trailing = good;
  // Both members are equal, so the last trailer gives the right size for the first one. Inflating
  // succeeds, and the leftover input is what causes the refusal.
  trailing.insert(trailing.end(), good.begin(), good.end());
  struct Case {
    const char* name;
    std::vector<uint8_t> input;
    size_t limit;
    const char* message;
  };
  // The number 29999 in the messages relies on this seed giving exactly 30000 bytes. The claim of
  // 0xFFFFFFF0 would need at least 4161790 bytes of input, and its open limit lets that check be
  // reached. With three bytes cut off, the low length byte 0x30 becomes the highest, a claim of
  // over 800 million bytes. A cut in the body leaves arbitrary bytes as the length, so just the
  // common prefix is expected.
  const std::vector<Case> cases = {
      {"trailer claims less", WithTrailerSize(good, size - 1), 1u << 20, "holds more than the 29999 bytes"},
      {"trailer claims more", WithTrailerSize(good, size + 100), 1u << 20, "does not match its trailer"},
      {"trailer claims more than the input can hold", WithTrailerSize(good, 0xFFFFFFF0u), ~size_t{0},
       "bytes of gzip data can hold"},
      {"claim above the limit", good, size - 1, "more than the limit of 29999"},
      {"cut in the trailer", {good.begin(), good.end() - 3}, 1u << 20, "trailer"},
      {"cut in the body", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}, ~size_t{0}, "GZipCompressor"},
      {"cut in the header", {good.begin(), good.begin() + 12}, 1u << 20, "ends early"},
      {"a second member", trailing, 1u << 20, "follow the gzip data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextBuffer out(9);
    // Fills the nine-byte buffer exactly, so the comparison after the throw covers its size as
    // well as its content.
    std::string_view("unchanged").copy(out.data(), 9);
    try {
      GZipCompressor::DecompressWhole(c.input, out, c.limit);
      ADD_FAILURE() << "no error";
    } catch (const GZipException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(out.view(), "unchanged");
  }
}

}  // namespace
}  // namespace gn
