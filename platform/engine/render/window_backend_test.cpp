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

TEST(WindowBackendTest, OpensAWindowAndDrawsIntoIt) {
  VirtualDisplay xvfb;
  const char* existing = std::getenv("DISPLAY");
  if (!existing || !*existing) {
    if (!xvfb.Start()) GTEST_SKIP() << "no display and no Xvfb to start one";
    setenv("DISPLAY", xvfb.display().c_str(), 1);
  }
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string error;
  auto device = RenderDevice::CreateWindow("render test", 64, 48, &error);
  if (!device) GTEST_SKIP() << "cannot open a window: " << error;
  EXPECT_TRUE(device->isWindow());
  EXPECT_EQ(device->width(), 64);
  EXPECT_EQ(device->height(), 48);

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
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->GetPixel(32, 24), Color32(0, 255, 0, 255));
  EXPECT_EQ(shot->GetPixel(2, 2), Color32(0, 0, 255, 255));
  device.reset();
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace engine
