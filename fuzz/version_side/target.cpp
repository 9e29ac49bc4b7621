// Arbitrary bytes as the version side file of a local copy: the CDN loader and
// the table loader read it and compare it with the listed version; only the
// exact text counts as current.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "data/asset/table_fetch.h"
#include "data/cdn/www_file.h"

namespace {

std::string Folder() {
  static const std::string folder = [] {
    const auto path = std::filesystem::temp_directory_path() / ("gn_fuzz_version_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    std::ofstream(path / "copy.bin") << "bytes";
    return path.string();
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string copy = Folder() + "/copy.bin";
  const std::string side = gn::WWWFile::MakeVersionPath(copy);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(side, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
  const auto read = gn::WWWFile::ReadVersion(side);
  if (!read || *read != text) std::abort();
  // The first half of the bytes as the listed version: current only when it is the whole text.
  const std::string listed = text.substr(0, size / 2);
  if (gn::TableFiles::IsCurrent(copy, listed) != (listed == text)) std::abort();
  if (!gn::WWWFile::FileExists(copy, text)) std::abort();
  return 0;
}
