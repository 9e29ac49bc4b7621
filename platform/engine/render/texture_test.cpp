/*
 * Checks pixel access, the version and id rules, and pictures going out to PNG or JPG and back.
 * The sample pictures differ between top and bottom, so a flipped result fails the comparison. The
 * file tests write to the test temp folder and remove their file before checking the loaded
 * texture. Failure paths are checked for an error result and an unchanged texture.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace engine {
namespace {

// A 3 × 2 picture whose every pixel differs, so orientation faults show.
std::vector<Color32> SamplePixels() {
  return {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},     // bottom row
          {10, 20, 30, 40},   {200, 100, 50, 0},  {255, 255, 255, 128}};  // top row
}

TEST(TextureTest, PixelReadWriteRoundTripWithRowsFromTheBottom) {
  Texture t(3, 2, SamplePixels());
  EXPECT_EQ(t.GetPixel(0, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(t.GetPixel(2, 1), Color32(255, 255, 255, 128));
  // Outside reads are transparent black, outside writes are ignored.
  EXPECT_EQ(t.GetPixel(3, 0), Color32(0, 0, 0, 0));
  EXPECT_EQ(t.GetPixel(0, -1), Color32(0, 0, 0, 0));
  // Without the bounds check in SetPixel, x = -1 would index before the first pixel.
  t.SetPixel(-1, 0, Color32(1, 2, 3, 4));
  t.SetPixel(1, 1, Color32(9, 9, 9, 9));
  EXPECT_EQ(t.GetPixel(1, 1), Color32(9, 9, 9, 9));

  std::vector<Color32> copy;
  t.GetPixels32(copy);
  ASSERT_EQ(copy.size(), 6u);
  copy[0] = Color32(7, 7, 7, 7);
  EXPECT_TRUE(t.SetPixels32(copy));
  EXPECT_EQ(t.GetPixel(0, 0), Color32(7, 7, 7, 7));
  // A wrong count changes nothing.
  EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(5)));
  EXPECT_EQ(t.GetPixel(0, 0), Color32(7, 7, 7, 7));
}

TEST(TextureTest, ApplyRaisesTheVersionTheBackendsWatch) {
  Texture t(2, 2);
  uint64_t v = t.version();
  t.SetPixel(0, 0, Color32(1, 1, 1, 1));
  EXPECT_EQ(t.version(), v);
  t.Apply();
  EXPECT_GT(t.version(), v);
  // Even two textures alike in size and content take separate ids.
  EXPECT_NE(Texture(1, 1).id(), Texture(1, 1).id());
  Texture copy(t);
  EXPECT_NE(copy.id(), t.id());
  EXPECT_EQ(copy.GetPixel(0, 0), Color32(1, 1, 1, 1));
  // A copied texture starts at version 1, and the assignment raises it to 2 by its own count.
  const uint64_t before = copy.version();
  copy = Texture(2, 2);
  EXPECT_GT(copy.version(), before);
}

// The small sample, and a picture of noise whose packed bytes outgrow the
// encoder's output steps many times over (a fault at a step's edge shows).
TEST(TextureTest, EncodedPngDecodesToTheSamePixels) {
  // With a filter byte per row this is 480300 raw bytes, and noise hardly shrinks, so the
  // encoder's 64 KiB growth step runs several times.
  std::vector<Color32> noise(400 * 300);
  uint32_t seed = 12345;
  for (Color32& c : noise) {
    seed = seed * 1664525u + 1013904223u;
    c = Color32(static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16), static_cast<uint8_t>(seed >> 8),
                static_cast<uint8_t>(seed));
  }
  for (const Texture& t : {Texture(3, 2, SamplePixels()), Texture(400, 300, noise)}) {
    SCOPED_TRACE(t.width());
    std::vector<uint8_t> png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    std::string error;
    auto decoded = Texture::Decode(png, &error);
    ASSERT_TRUE(decoded) << error;
    ASSERT_EQ(decoded->width(), t.width());
    ASSERT_EQ(decoded->height(), t.height());
    // std::equal is given no end for the decoded side; the size assertions above keep it in range.
    EXPECT_TRUE(std::equal(t.GetPixels32().begin(), t.GetPixels32().end(), decoded->GetPixels32().begin()));
  }
  EXPECT_TRUE(Texture(0, 0).EncodeToPNG().empty());
}

TEST(TextureTest, DecodesAJpgWrittenByTheImageLibrary) {
  // An 8 × 8 picture: red on the top half, blue on the bottom half.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(s);
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* p = px + y * s->pitch + x * 4;
      p[0] = y < 4 ? 255 : 0;
      p[1] = 0;
      p[2] = y < 4 ? 0 : 255;
      p[3] = 255;
    }
  std::string path = ::testing::TempDir() + "texture_test.jpg";
  ASSERT_EQ(IMG_SaveJPG(s, path.c_str(), 95), 0) << IMG_GetError();
  SDL_FreeSurface(s);

  auto t = Texture::LoadFile(path);
  std::remove(path.c_str());
  ASSERT_TRUE(t);
  ASSERT_EQ(t->width(), 8);
  // y = 7 is the top row in the texture although it was the bottom one in the surface.
  Color32 top = t->GetPixel(1, 7), bottom = t->GetPixel(1, 0);
  // JPG is lossy, so the channels are tested against loose bounds, not exact values.
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 60);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.r, 60);
}

// PNG files of other layouts than 8-bit RGBA (no alpha, a palette) decode to
// their colours, opaque, the right way up.
TEST(TextureTest, DecodesPngsWithoutAlphaAndWithAPalette) {
  const SDL_Color colours[4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {10, 200, 30, 255}, {250, 250, 5, 255}};
  // Picks one of four blocks: rows 2 and 3 add 1, columns 3 and 4 add 2, so (4, 3) is colour 3.
  auto colourAt = [](int x, int y) { return (y < 2 ? 0 : 1) + (x < 3 ? 0 : 2); };  // y from the top
  for (uint32_t format : {SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_INDEX8}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 4, SDL_BITSPERPIXEL(format), format);
    ASSERT_TRUE(s);
    if (format == SDL_PIXELFORMAT_INDEX8) SDL_SetPaletteColors(s->format->palette, colours, 0, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        // Rows may be padded: five RGB24 pixels take 15 bytes, and SDL rounds the pitch up to 16.
        uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
        const SDL_Color& c = colours[colourAt(x, y)];
        if (format == SDL_PIXELFORMAT_INDEX8) {
          p[0] = static_cast<uint8_t>(colourAt(x, y));
        } else {
          p[0] = c.r;
          p[1] = c.g;
          p[2] = c.b;
        }
      }
    const std::string path = ::testing::TempDir() + "texture_layout_test.png";
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    auto t = Texture::LoadFile(path);
    std::remove(path.c_str());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->width(), 5);
    ASSERT_EQ(t->height(), 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        // Flips y back to the surface's count: texture (0, 0) is surface (0, 3), colour 1, the
        // blue one.
        const SDL_Color& c = colours[colourAt(x, 3 - y)];
        EXPECT_EQ(t->GetPixel(x, y), Color32(c.r, c.g, c.b, 255)) << x << "," << y;
      }
  }
}

TEST(TextureTest, UnreadableBytesGiveAnErrorAndKeepTheTexture) {
  Texture t(2, 1, std::vector<Color32>{{1, 2, 3, 4}, {5, 6, 7, 8}});
  // Starts like a PNG but breaks off within the signature, so it fails before LoadImage reaches
  // Resize.
  std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  std::string error;
  EXPECT_FALSE(t.LoadImage(junk, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(t.width(), 2);
  EXPECT_EQ(t.GetPixel(1, 0), Color32(5, 6, 7, 8));
  // No error string is passed here, so this also covers SetError with null.
  EXPECT_FALSE(Texture::Decode(std::span<const uint8_t>{}));
  EXPECT_FALSE(Texture::LoadFile("/nonexistent/picture.png"));
}

TEST(TextureTest, SavePngWritesAFileThatLoadsBack) {
  Texture t(3, 2, SamplePixels());
  std::string path = ::testing::TempDir() + "texture_test.png";
  ASSERT_TRUE(t.SavePNG(path));
  auto back = Texture::LoadFile(path);
  std::remove(path.c_str());
  ASSERT_TRUE(back);
  // This pixel has alpha 0, so the match also shows that its colour is kept under full
  // transparency.
  EXPECT_EQ(back->GetPixel(1, 1), t.GetPixel(1, 1));
  // The folder is missing, so opening the temporary file fails.
  EXPECT_FALSE(t.SavePNG("/nonexistent-folder/x.png"));
}

}  // namespace
}  // namespace engine
