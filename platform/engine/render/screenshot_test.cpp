/*
 * Drives a recorder by hand over small headless frames and reads the files back. Each frame's red
 * value is its own number, so a file proves which frame it holds. As in a real run, a frame is
 * drawn first, then passed to OnFrameDrawn, and OnShutdown comes last.
 */
#include "engine/render/screenshot.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace engine {
namespace {

bool Exists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// Draws frames whose clear colour encodes the frame number in red.
void DrawFrame(RenderDevice& device, int64_t frame) {
  DrawList list;
  RenderCamera cam;
  // Frame 7 clears to 7/255, which reads back as a red byte of 7.
  cam.backgroundColor = Color(static_cast<float>(frame) / 255.0f, 0, 0, 1);
  list.AddCamera(cam);
  device.Draw(list);
}

TEST(ScreenshotTest, WritesEveryNthFrameToNumberedFilesAndTheLastFrameAtShutdown) {
  auto device = RenderDevice::CreateHeadless(4, 4);
  ASSERT_TRUE(device);
  const std::string base = ::testing::TempDir() + "shot_{frame}.png";
  ScreenshotRecorder rec;
  rec.Configure(base, 3);
  for (int64_t f = 1; f <= 7; ++f) {
    DrawFrame(*device, f);
    rec.OnFrameDrawn(*device, f);
  }
  rec.OnShutdown(*device);
  EXPECT_EQ(rec.written(), 3);  // 3, 6 and the last, 7
  for (int64_t f : {3, 6, 7}) {
    auto t = Texture::LoadFile(rec.PathFor(f));
    ASSERT_TRUE(t) << f;
    EXPECT_EQ(t->GetPixel(0, 0).r, f);
    std::remove(rec.PathFor(f).c_str());
  }
  // Frame 4 was drawn but is no multiple of 3, so it must leave no file.
  EXPECT_FALSE(Exists(rec.PathFor(4)));
}

TEST(ScreenshotTest, APathAloneWritesOnlyTheLastFrameAndAFailureIsReported) {
  auto device = RenderDevice::CreateHeadless(4, 4);
  ASSERT_TRUE(device);
  ScreenshotRecorder rec;
  rec.OnShutdown(*device);  // not configured: nothing
  EXPECT_EQ(rec.written(), 0);
  const std::string path = ::testing::TempDir() + "shot_last.png";
  rec.Configure(path);
  for (int64_t f = 1; f <= 5; ++f) {
    DrawFrame(*device, f);
    rec.OnFrameDrawn(*device, f);
  }
  // With no interval given, nothing is written while frames run; only the frame number is kept.
  EXPECT_EQ(rec.written(), 0);
  rec.OnShutdown(*device);
  auto t = Texture::LoadFile(path);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetPixel(1, 1).r, 5);
  std::remove(path.c_str());

  ScreenshotRecorder bad;
  // An interval of 1 captures frame 1 at once, and the missing folder makes that save fail.
  bad.Configure("/nonexistent-folder/shot.png", 1);
  bad.OnFrameDrawn(*device, 1);
  EXPECT_EQ(bad.written(), 0);
  EXPECT_FALSE(bad.lastError().empty());
}

}  // namespace
}  // namespace engine
