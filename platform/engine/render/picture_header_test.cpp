/*
 * Checks ReadPictureHeader against complete, damaged and foreign bytes, then checks that Texture
 * turns away pictures whose declared size is past its bounds. JpegWithFrame builds the JPEG inputs
 * by hand, while PNG inputs come from the engine's encoder or from testpictures. The refusal cases
 * also look at the error text, so a failure that gives no reason fails the test too.
 */
#include "engine/render/picture_header.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/picture_bomb.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// A JPEG start: SOI, an APP0 segment, fill bytes, then a frame header.
Bytes JpegWithFrame(uint8_t frameMarker, uint16_t width, uint16_t height) {
  // The APP0 length of 4 counts its own two bytes, so just 'J' and 'F' follow it. The extra 0xff
  // before frameMarker is the fill byte that the reader has to skip.
  Bytes b = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x04, 'J', 'F', 0xff, 0xff, frameMarker, 0x00, 0x11, 8};
  // A frame header holds height before width, high byte first: 640 x 480 is written as 01 e0 02
  // 80. The bytes stop after the component count, because the reader needs no more than the first
  // seven of the segment.
  b.insert(b.end(), {static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height), static_cast<uint8_t>(width >> 8),
                     static_cast<uint8_t>(width), 3});
  return b;
}

TEST(PictureHeaderTest, ReadsTheSizeEachFormatDeclares) {
  struct Case {
    const char* what;
    Bytes bytes;
    PictureHeader::Format format;
    uint32_t width, height;
  };
  // Sides differ in each case, so a reader that swapped width and height would fail. 65535 is the
  // largest value that two bytes hold.
  const Case cases[] = {
      {"PNG from the encoder", Texture(3, 2).EncodeToPNG(), PictureHeader::Format::Png, 3, 2},
      {"one-bit PNG", testpictures::OneBitPng(17, 5), PictureHeader::Format::Png, 17, 5},
      {"baseline JPEG after APP0 and fill", JpegWithFrame(0xc0, 640, 480), PictureHeader::Format::Jpeg, 640, 480},
      {"progressive JPEG", JpegWithFrame(0xc2, 65535, 1), PictureHeader::Format::Jpeg, 65535, 1},
  };
  for (const Case& c : cases) {
    std::string error;
    auto header = ReadPictureHeader(c.bytes, &error);
    ASSERT_TRUE(header) << c.what << ": " << error;
    EXPECT_EQ(header->format, c.format) << c.what;
    EXPECT_EQ(header->width, c.width) << c.what;
    EXPECT_EQ(header->height, c.height) << c.what;
  }
}

TEST(PictureHeaderTest, RefusesWhatHasNoReadableHeader) {
  Bytes png = Texture(3, 2).EncodeToPNG();
  Bytes pngOtherFirstChunk = png;
  // Index 12 is the first letter of the chunk type, after 8 signature bytes and 4 length bytes.
  pngOtherFirstChunk[12] = 'g';  // "gHDR"
  Bytes jpegScanFirst = {0xff, 0xd8, 0xff, 0xda, 0x00, 0x02};
  Bytes jpegZeroLength = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x00};
  Bytes jpegCut = JpegWithFrame(0xc0, 8, 8);
  // This leaves 16 bytes, which end after the height, so the width is missing.
  jpegCut.resize(jpegCut.size() - 3);
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
      {"PNG signature only", Bytes(png.begin(), png.begin() + 8)},
      {"PNG header cut", Bytes(png.begin(), png.begin() + 24)},
      {"PNG without IHDR first", pngOtherFirstChunk},
      {"JPEG scan before a frame", jpegScanFirst},
      {"JPEG segment of length 0", jpegZeroLength},
      {"JPEG frame header cut", jpegCut},
      {"JPEG marker run to the end", {0xff, 0xd8, 0xff, 0xff, 0xff}},
  };
  // The reason is checked along with the refusal, since callers show it.
  for (const auto& [what, bytes] : cases) {
    std::string error;
    EXPECT_FALSE(ReadPictureHeader(bytes, &error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

// Small files that claim pictures far past what the game draws: decoding the
// first would overflow the decoder's surface, the second would ask for 3.6 GB.
TEST(PictureHeaderTest, TextureRefusesPicturesPastTheBoundsFromTheirHeader) {
  // The last two pairs have few pixels in total, so their refusal has to come from a limit on a
  // single side and not on the area.
  const std::pair<uint32_t, uint32_t> bombs[] = {{47000, 47000}, {30000, 30000}, {4097, 1}, {1, 4097}};
  for (const auto& [w, h] : bombs) {
    Texture t(2, 1);
    std::string error;
    EXPECT_FALSE(t.LoadImage(testpictures::OneBitPng(w, h), &error)) << w << " x " << h;
    EXPECT_NE(error.find("picture refused: " + std::to_string(w) + " x " + std::to_string(h)), std::string::npos)
        << error;
    // A refused load must leave the texture at the size it had before.
    EXPECT_EQ(t.width(), 2);
  }
  EXPECT_FALSE(Texture::Decode(JpegWithFrame(0xc0, 5000, 10)));
  EXPECT_FALSE(Texture::Decode(JpegWithFrame(0xc0, 10, 0)));  // height given later: not accepted
  // The bound itself is still accepted, and reading a pixel back shows that the picture was
  // decoded and not just measured.
  auto largest = Texture::Decode(testpictures::OneBitPng(Texture::kMaxPictureSide, 2));
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->width(), static_cast<int>(Texture::kMaxPictureSide));
  EXPECT_EQ(largest->GetPixel(5, 1), Color32(0, 0, 0, 255));
}

}  // namespace
}  // namespace engine
