#include "engine/render/render_pipeline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/engine.h"
#include "engine/render/sprite_mesh.h"

namespace engine {
namespace {

class RenderPipelineTest : public ::testing::Test {
 protected:
  void SetUp() override { RenderPipeline::Reset(); }
  void TearDown() override { RenderPipeline::Reset(); }
};

TEST_F(RenderPipelineTest, CollectorsRunInOrderAndTheirListIsDrawn) {
  RenderPipeline::SetDevice(RenderDevice::CreateHeadless(8, 8));
  ASSERT_TRUE(RenderPipeline::device());
  std::vector<int> calls;
  Mesh quad;
  AppendQuad(quad, Rect(-4, -4, 8, 8), Rect(0, 0, 1, 1), Color32(255, 0, 0));
  Material m;
  RenderPipeline::AddCollector(100, [&](DrawList& list) {
    calls.push_back(100);
    DrawItem item;
    item.mesh = &quad;
    item.SetMaterial(&m);
    list.Add(item);
  });
  auto camId = RenderPipeline::AddCollector(0, [&](DrawList& list) {
    calls.push_back(0);
    RenderCamera cam;
    cam.orthographicSize = 4;
    cam.SetPose({0, 0, -1}, Quaternion::identity());
    list.AddCamera(cam);
  });
  RenderPipeline::AddCollector(50, [&](DrawList&) {
    calls.push_back(50);
    throw std::runtime_error("broken collector");  // logged; the frame goes on
  });
  RenderPipeline::RenderFrame(1);
  EXPECT_EQ(calls, (std::vector<int>{0, 50, 100}));
  EXPECT_EQ(RenderPipeline::device()->ReadPixels()->GetPixel(4, 4), Color32(255, 0, 0, 255));
  EXPECT_EQ(RenderPipeline::lastDrawList().items().size(), 1u);

  EXPECT_TRUE(RenderPipeline::HasCollector(camId));
  RenderPipeline::RemoveCollector(camId);
  EXPECT_FALSE(RenderPipeline::HasCollector(camId));
  calls.clear();
  RenderPipeline::RenderFrame(2);
  EXPECT_EQ(calls, (std::vector<int>{50, 100}));
  EXPECT_EQ(RenderPipeline::device()->ReadPixels()->GetPixel(4, 4), Color32(0, 0, 0, 255));
  EXPECT_EQ(RenderPipeline::device()->stats().cameras, 0);
}

// Headless, a frame is drawn only when captured: every-N screenshot frames
// at once, any other frame when its pixels are read, from what the tree shows
// at that time. The frames not drawn collect no items.
TEST_F(RenderPipelineTest, HeadlessFramesAreDrawnOnlyWhenCaptured) {
  RenderPipeline::SetDevice(RenderDevice::CreateHeadless(8, 8));
  RenderDevice& device = *RenderPipeline::device();
  int collected = 0;
  std::vector<bool> itemsWanted;
  Color32 colour(0, 0, 255);
  Mesh quad;  // off the frame: it draws no pixel
  AppendQuad(quad, Rect(100, 100, 1, 1), Rect(0, 0, 1, 1), Color32(255, 0, 0));
  Material m;
  RenderPipeline::AddCollector(0, [&](DrawList& list) {
    ++collected;
    itemsWanted.push_back(list.wantsItems());
    RenderCamera cam;
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = colour.ToColor();
    list.AddCamera(cam);
    DrawItem item;
    item.mesh = &quad;
    item.SetMaterial(&m);
    list.Add(item);
  });
  const std::string path = ::testing::TempDir() + "captured_{frame}.png";
  RenderPipeline::ConfigureScreenshots(path, 3);
  for (int64_t f = 1; f <= 4; ++f) RenderPipeline::RenderFrame(f);
  EXPECT_EQ(collected, 4);              // the game's side runs every frame
  EXPECT_EQ(itemsWanted, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(device.drawnFrames(), 1);   // frame 3, for its screenshot
  EXPECT_EQ(RenderPipeline::screenshots().written(), 1);
  EXPECT_TRUE(device.stale());
  // A tool that reads the last list gets its items, collected now.
  EXPECT_EQ(RenderPipeline::lastDrawList().items().size(), 1u);
  EXPECT_EQ(collected, 5);
  collected = 4;

  colour = Color32(0, 255, 0);
  EXPECT_EQ(device.ReadPixels()->GetPixel(2, 2), Color32(0, 255, 0, 255));
  EXPECT_EQ(device.drawnFrames(), 2);
  EXPECT_EQ(collected, 5);
  EXPECT_FALSE(device.stale());
  device.ReadPixels();
  EXPECT_EQ(device.drawnFrames(), 2);  // a drawn frame is read as it is
  std::remove(RenderPipeline::screenshots().PathFor(3).c_str());
}

TEST_F(RenderPipelineTest, ScreenshotsFollowTheFramesAndTheLastOneIsTakenAtShutdown) {
  RenderPipeline::SetDevice(RenderDevice::CreateHeadless(4, 4));
  const std::string path = ::testing::TempDir() + "pipeline_{frame}.png";
  RenderPipeline::ConfigureScreenshots(path, 2);
  for (int64_t f = 1; f <= 3; ++f) RenderPipeline::RenderFrame(f);
  RenderPipeline::Shutdown();
  EXPECT_EQ(RenderPipeline::screenshots().written(), 2);  // frame 2 and the last, 3
  EXPECT_FALSE(RenderPipeline::device());
  for (int64_t f : {2, 3}) {
    const std::string p = RenderPipeline::screenshots().PathFor(f);
    EXPECT_TRUE(Texture::LoadFile(p)) << p;
    std::remove(p.c_str());
  }
  RenderPipeline::RenderFrame(4);  // without a device: nothing, no failure
}

TEST_F(RenderPipelineTest, StartBackendFallsBackToHeadlessAndDrawsInTheEnginesRenderPhase) {
  // A video driver that does not exist: the window cannot open, so the frame is headless.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  const std::string path = ::testing::TempDir() + "pipeline_last.png";
  {
    ManualEngine engine;
    std::string error;
    ASSERT_TRUE(RenderPipeline::StartBackend(true, 16, 8, path, 0, &error)) << error;
    ASSERT_TRUE(RenderPipeline::device());
    EXPECT_FALSE(RenderPipeline::device()->isWindow());
    EXPECT_EQ(RenderPipeline::device()->width(), 16);
    EXPECT_TRUE(RenderPipeline::attachedToEngine());
    int frames = 0;
    RenderPipeline::AddCollector(0, [&](DrawList& list) {
      ++frames;
      RenderCamera cam;
      cam.backgroundColor = Color(0, 1, 0, 1);
      list.AddCamera(cam);
    });
    engine.RunFrames(3);
    EXPECT_EQ(frames, 3);
  }  // the engine's shutdown writes the last frame and releases the device
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_FALSE(RenderPipeline::attachedToEngine());
  EXPECT_FALSE(RenderPipeline::device());
  auto last = Texture::LoadFile(path);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->GetPixel(3, 3), Color32(0, 255, 0, 255));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace engine
