#pragma once
// Helpers of the device tests: a fresh folder under /tmp removed at the end,
// and a recorder of the logger's warnings and errors.

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/logger.h"
#include "engine/net/web_request.h"

namespace engine::devtest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gn-device-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

 private:
  std::string path_;
};

// Where a test writes screenshots for a person to look at: $GN_SCREENSHOT_DIR
// when set, else a folder of the test run's own, removed when the run ends;
// never the build tree, which other runs share.
inline std::filesystem::path ScreenshotFolder() {
  if (const char* dir = std::getenv("GN_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
    std::filesystem::create_directories(dir);
    return dir;
  }
  static const TempFolder own;
  return own.Path();
}

// The pause after a frame of a run on the manual clock whose servers answer
// in real time: with a transfer in flight the frame lasts up to a device's
// frame (1/60 s, the clock's step), the transfers moving on meanwhile, so
// that waits counted in frames and the game's own time-outs are not run out
// while a busy machine's server is slow; otherwise the short `idle` pause.
inline void PaceFrame(std::chrono::microseconds idle = std::chrono::microseconds(300)) {
  if (WebRequest::ActiveCount() == 0) {
    std::this_thread::sleep_for(idle);
    return;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(16667);
  while (WebRequest::ActiveCount() > 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    WebRequest::PollAll();
  }
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Records the warning, error and exception texts written while it lives.
class LogRecorder {
 public:
  LogRecorder() {
    id_ = Logger::AddListener([this](const std::string& text, const std::string&, LogType type) {
      if (type != LogType::Log) texts.push_back(text);
    });
  }
  ~LogRecorder() { Logger::RemoveListener(id_); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<std::string> texts;

 private:
  Logger::ListenerId id_;
};

}  // namespace engine::devtest
