// Arbitrary bytes as the preference file: the store opens it, reads what it
// can (or moves the file aside and starts empty), answers typed reads and
// saves a change. Nothing may throw or crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/device/preferences.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path folder = fs::temp_directory_path() / ("gn_fuzz_prefs_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  const std::string path = (folder / "preferences.db").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    engine::PreferenceStore store(path);
    for (const char* key : {"TermsVersion", "Volume", "Nick", "Odd"}) {
      (void)store.GetInt(key, -1);
      (void)store.GetFloat(key, -1.0f);
      (void)store.GetString(key, "none");
      (void)store.HasKey(key);
    }
    store.SetInt("TermsVersion", 8);
    store.SetString("Nick", "fuzz");
    (void)store.Save();
  }
  fs::remove_all(folder, ec);
  return 0;
}
