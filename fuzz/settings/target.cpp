// Arbitrary bytes as the game's settings files: the local settings file
// (settings.conf, "NAME=value" lines) and the build configuration text. A
// build configuration that reads or not always ends with the release values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/shell/build_config.h"
#include "foundation/local_settings.h"
#include "engine/device/folders.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    const auto path = std::filesystem::temp_directory_path() / ("gn_fuzz_settings_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    engine::Folders::SetFolders(path.string());
    unsetenv("GLINTNOVA_MANIFEST_URL");
    unsetenv("GLINTNOVA_CIPHER_KEY");
    return engine::Folders::DataPath();
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(Folder() + "/settings.conf", std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  (void)gn::ReadLocalSetting("GLINTNOVA_MANIFEST_URL");
  (void)gn::ReadLocalSetting("GLINTNOVA_CIPHER_KEY");
  const gn::BuildConfig config = gn::BuildConfig::FromText(&text);
  if (config.useSelectableServer || config.serverType != gn::SERVER_TYPE::Real) std::abort();
  (void)config.ToString();
  return 0;
}
