// The window backend under a real display. When no display is set, the test
// starts its own virtual X server (Xvfb) and stops it afterwards; without one
// it is skipped.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "engine/device/screen.h"
#include "engine/input/input.h"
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

// Pushes a touch screen's two fingers and the keys of a key-finger map into
// the window's event queue and checks what the input makes of them.
// Exit codes: 0 as expected, 1 wrong, 2 no window.
int FingersThroughTheQueue() {
  std::string error;
  auto device = RenderDevice::CreateWindow("input test", 200, 100, &error);
  if (!device) return 2;
  Screen::SetSize(200, 100);
  Input::Reset();
  auto push = [](SDL_Event e) { return SDL_PushEvent(&e) == 1; };
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 1;
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.5f;
  if (!push(finger)) return 1;
  finger.tfinger.fingerId = 78;
  finger.tfinger.x = 0.75f;
  finger.tfinger.y = 0.1f;
  if (!push(finger)) return 1;
  const Input::KeyFinger lanes[] = {{KeyCode::S, {10, 20}}, {KeyCode::Space, {30, 20}}};
  Input::SetKeyFingers(lanes, 2);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_SPACE;
  if (!push(key)) return 1;
  key.key.keysym.sym = SDLK_q;  // no finger, no back key: not for the game
  if (!push(key)) return 1;
  device->PumpEvents();
  Input::NewFrame();
  int found = 0;
  for (int32_t i = 0; i < Input::TouchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    if (t.fingerId == Input::kScreenFingerBase && t.position == Vector2(50, 50)) ++found;
    if (t.fingerId == Input::kScreenFingerBase + 1 && t.position == Vector2(150, 90)) ++found;
    if (t.fingerId == Input::kKeyFingerBase + 1 && t.position == Vector2(30, 20)) ++found;
  }
  if (found != 3 || Input::TouchCount() != 3 || Input::GetKey(KeyCode::Q)) {
    std::fprintf(stderr, "%d of 3 touches as expected, %d touches\n", found, Input::TouchCount());
    return 1;
  }
  finger.type = SDL_FINGERUP;
  if (!push(finger)) return 1;
  key.type = SDL_KEYUP;
  key.key.state = SDL_RELEASED;
  key.key.keysym.sym = SDLK_SPACE;
  if (!push(key)) return 1;
  device->PumpEvents();
  Input::NewFrame();
  int ended = 0;
  for (int32_t i = 0; i < Input::TouchCount(); ++i)
    if (Input::GetTouch(i).phase == TouchPhase::Ended) ++ended;
  if (ended != 2) {
    std::fprintf(stderr, "%d touches ended, not 2\n", ended);
    return 1;
  }
  return 0;
}

TEST(WindowBackendTest, TouchScreenFingersAndLaneKeysComeThroughTheWindowsEventQueue) {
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
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    _exit(FingersThroughTheQueue());
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no window could be opened on " << display;
  EXPECT_EQ(WEXITSTATUS(status), 0);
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
