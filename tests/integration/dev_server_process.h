#pragma once
// The stand-in server as a child process for the runs of the game: it prints
// its port first. And fresh folders for a run's data.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace gn::integration {

inline std::filesystem::path FreshFolder(const char* name) {
  std::random_device random;
  auto folder = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(random()));
  std::filesystem::create_directories(folder);
  return folder;
}

// The stand-in server as a child process; it prints its port first.
class DevServerProcess {
 public:
  DevServerProcess(const std::filesystem::path& data, const std::filesystem::path& content) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      execl(GN_DEVSERVER_EXE, GN_DEVSERVER_EXE, "--port", "0", "--data", data.c_str(), "--content", content.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    stream_ = fdopen(out[0], "r");
    if (stream_ == nullptr || std::fscanf(stream_, "%d", &port_) != 1) port_ = 0;
  }
  ~DevServerProcess() {
    Kill();
    if (stream_ != nullptr) std::fclose(stream_);
  }
  int port() const { return port_; }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  FILE* stream_ = nullptr;
  int port_ = 0;
};

}  // namespace gn::integration
