#pragma once
// Helpers of the native bridges' tests: temporary folders, generated sound
// files, and the real audio library bound to the engine's null device.

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/native/native_glue.h"
#include "native/audio/tune_weave_cs.h"

namespace gn::test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    path_ = std::filesystem::temp_directory_path() / ("gn_native_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Uri(const std::string& name) const { return "file://" + File(name); }

 private:
  std::filesystem::path path_;
};

// A mono sine tone written as 16-bit WAV (the library reads what libsndfile reads).
inline bool WriteTone(const std::string& path, double seconds, int sampleRate = 48000, double hz = 440.0) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  const sf_count_t frames = static_cast<sf_count_t>(seconds * sampleRate);
  std::vector<short> chunk(4096);
  sf_count_t done = 0;
  while (done < frames) {
    sf_count_t n = std::min<sf_count_t>(static_cast<sf_count_t>(chunk.size()), frames - done);
    for (sf_count_t i = 0; i < n; ++i)
      chunk[static_cast<size_t>(i)] =
          static_cast<short>(8000.0 * std::sin(2.0 * M_PI * hz * static_cast<double>(done + i) / sampleRate));
    sf_write_short(file, chunk.data(), n);
    done += n;
  }
  sf_close(file);
  return true;
}

// Binds the real libraries (null device first) and starts the audio engine.
inline void StartRealAudio(std::vector<std::string>* errors = nullptr) {
  engine::NativeGlueOptions options;
  options.nullAudioFirst = true;
  engine::BindNativeLibraries(options);
  TuneWeaveCS::LogFunction error;
  if (errors != nullptr) error = [errors](const std::string& m) { errors->push_back(m); };
  TuneWeaveCS::StartUp(nullptr, error, error);
}

}  // namespace gn::test
