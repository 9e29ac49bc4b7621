#pragma once
// A virtual X server (Xvfb) for tests that open a real window where the
// machine has no display: started on a free display number, stopped with
// the object.

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

extern char** environ;

namespace engine::test {

class VirtualDisplay {
 public:
  // Starts Xvfb on a free display number with a screen of `screen`
  // (width x height x depth); false when it cannot.
  bool Start(const std::string& screen = "320x240x24") {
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
      const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr};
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

}  // namespace engine::test
