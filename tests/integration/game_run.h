#pragma once
// What the runs of the real game against the stand-in server share: fresh
// folders, and the server started as its own process (it prints its port
// first), given its data folder, content folder and any further flags.
// The sample media are written once per build into a folder beside the test
// binaries and shared: a content folder that names it in its file
// kSharedMediaFile has every server started on it serve them too.

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "client/client.h"
#include "content/tool/content_builder.h"
#include "content/tool/shared_media.h"
#include "engine/device/test_support.h"
#include "engine/net/web_request.h"

namespace gn::integration {

// The pause after a frame of a run on the manual clock (the engine's pacing
// on transfers; a little longer while the request client is busy).
inline void PaceFrame() {
  engine::devtest::PaceFrame(std::chrono::microseconds(Client::instance().isWork() ? 1000 : 300));
}

inline std::filesystem::path FreshFolder(const char* name) {
  std::random_device random;
  auto folder = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(random()));
  std::filesystem::create_directories(folder);
  return folder;
}

inline constexpr const char* kSharedMediaFile = "shared_media.txt";

// Makes the content folder's servers serve the shared sample media (written
// first when this build has none for the present sample tables).
inline bool ShareSampleMedia(const std::filesystem::path& content, std::string* error) {
  std::string folder;
  if (!content::SharedSampleMedia(GN_SAMPLE_MEDIA_DIR, content::DefaultSourceFolder(), &folder, error)) return false;
  std::ofstream(content / kSharedMediaFile) << folder;
  return true;
}

class DevServerProcess {
 public:
  DevServerProcess(const std::filesystem::path& data, const std::filesystem::path& content,
                   const std::vector<std::string>& flags = {}) {
    std::vector<std::string> args = {GN_DEVSERVER_EXE, "--port", "0", "--data", data.string(), "--content",
                                     content.string()};
    if (std::ifstream shared{content / kSharedMediaFile}) {
      const std::string media((std::istreambuf_iterator<char>(shared)), std::istreambuf_iterator<char>());
      if (!media.empty()) args.insert(args.end(), {"--media", media});
    }
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      execv(GN_DEVSERVER_EXE, argv.data());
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
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;

  int port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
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
