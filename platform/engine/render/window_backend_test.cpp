// The window backend under a real display. When no display is set, the test
// starts its own virtual X server (Xvfb) and stops it afterwards; without one
// it is skipped.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/render_device.h"
#include "engine/render/sprite_mesh.h"
#include "engine/render/virtual_display.h"

namespace engine {
namespace {

// Opens the window, draws one frame and checks two pixels. Runs in a child
// process that leaves with _exit, so the display libraries' process-wide
// state (and what they never free) stays out of the test process.
// Exit codes: 0 drawn as expected, 1 wrong pixels, 2 no window.
int DrawInWindow() {
  std::string error;
  auto device = RenderDevice::CreateWindow("render test", 64, 48, &error);
  if (!device) {
    std::fprintf(stderr, "cannot open a window: %s\n", error.c_str());
    return 2;
  }
  if (!device->isWindow() || device->width() != 64 || device->height() != 48) return 1;
  Mesh quad;
  AppendQuad(quad, Rect(-16, -12, 32, 24), Rect(0, 0, 1, 1), Color32(0, 255, 0));
  Material m;
  DrawList list;
  RenderCamera cam;
  cam.orthographicSize = 24;
  cam.SetPose({0, 0, -10}, Quaternion::identity());
  cam.backgroundColor = Color(0, 0, 1, 1);
  list.AddCamera(cam);
  DrawItem item;
  item.mesh = &quad;
  item.SetMaterial(&m);
  list.Add(item);
  device->Draw(list);
  auto shot = device->ReadPixels();
  device->Present();
  if (!shot || shot->GetPixel(32, 24) != Color32(0, 255, 0, 255) || shot->GetPixel(2, 2) != Color32(0, 0, 255, 255)) {
    std::fprintf(stderr, "the window's frame has the wrong pixels\n");
    return 1;
  }
  return 0;
}

TEST(WindowBackendTest, OpensAWindowAndDrawsIntoIt) {
  test::VirtualDisplay xvfb;
  std::string display;
  const char* existing = std::getenv("DISPLAY");
  if (existing && *existing) {
    display = existing;
  } else {
    if (!xvfb.Start()) GTEST_SKIP() << "no display and no Xvfb to start one";
    display = xvfb.display();
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // SDL's own software renderer in the window: the same pixels as headless,
    // and no GL driver in the test process.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    _exit(DrawInWindow());
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no window could be opened on " << display;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace engine
