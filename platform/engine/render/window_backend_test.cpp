// The window backend under a real display. When no display is set, the test
// starts its own virtual X server (Xvfb) and stops it afterwards; without one
// it is skipped.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/render/render_device.h"
#include "engine/render/sprite_mesh.h"

extern char** environ;

namespace engine {
namespace {

class VirtualDisplay {
 public:
  // Starts Xvfb on a free display number; false when it cannot.
  bool Start() {
    for (int n = 90 + static_cast<int>(getpid() % 50); n < 200; ++n) {
      const std::string number = std::to_string(n);
      std::string socket = "/tmp/.X11-unix/X";
      socket += number;
      std::string lock = "/tmp/.X";
      lock += number;
      lock += "-lock";
      struct stat st {};
      if (::stat(socket.c_str(), &st) == 0 || ::stat(lock.c_str(), &st) == 0) continue;
      std::string display = ":";
      display += number;
      const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp", nullptr};
      if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
      // Wait for the server's socket; give up after a few seconds.
      for (int i = 0; i < 100; ++i) {
        if (::stat(socket.c_str(), &st) == 0) {
          display_ = display;
          return true;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {  // it exited (display taken meanwhile)
          pid_ = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      Stop();
    }
    return false;
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
  }
  ~VirtualDisplay() { Stop(); }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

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
  VirtualDisplay xvfb;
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
