#pragma once
// Test helpers of the render module: reference images and small scene parts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/texture.h"

namespace engine::render_test {

// The reference image testdata/<name> beside a test source (pass __FILE__).
// A compiler cache may hand the compiler relative source paths, so a relative
// __FILE__ is found again in the source tree above the working folder, or
// else above the test executable (a run started in any other folder).
inline std::string ReferencePath(const std::string& testSource, const std::string& name) {
  namespace fs = std::filesystem;
  fs::path source(testSource);
  if (source.is_relative()) {
    fs::path tail;
    for (const auto& part : source)
      if (part != ".." && part != ".") tail /= part;
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    for (const fs::path& start : {fs::current_path(), executable.parent_path()}) {
      bool found = false;
      for (fs::path dir = start; !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / tail)) {
          source = dir / tail;
          found = true;
          break;
        }
        if (dir == dir.root_path()) break;
      }
      if (found) break;
    }
  }
  return (source.parent_path() / "testdata" / name).string();
}

// Compares a frame with a reference image. Pixels may differ by `channelTolerance` per channel; at most
// `pixelFraction` of them may differ by more. A missing reference is written
// only when GN_UPDATE_REFERENCE=1 is set; otherwise it is a failure. On a
// mismatch the frame is written to the test's temporary folder for a look.
inline void ExpectMatchesReference(const Texture& frame, const std::string& path, int channelTolerance = 24,
                                   double pixelFraction = 0.005) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  std::ifstream probe(path, std::ios::binary);
  if (!probe) {
    const char* update = std::getenv("GN_UPDATE_REFERENCE");
    if (update && std::string(update) == "1") {
      ASSERT_TRUE(frame.SavePNG(path)) << "cannot write " << path;
      std::cout << "wrote reference " << path << "\n";
      return;
    }
    FAIL() << "missing reference " << path << " (run with GN_UPDATE_REFERENCE=1 to make it)";
  }
  auto reference = Texture::LoadFile(path);
  ASSERT_TRUE(reference) << "unreadable reference " << path;
  ASSERT_EQ(reference->width(), frame.width());
  ASSERT_EQ(reference->height(), frame.height());
  int off = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      Color32 a = frame.GetPixel(x, y), b = reference->GetPixel(x, y);
      if (std::abs(a.r - b.r) > channelTolerance || std::abs(a.g - b.g) > channelTolerance ||
          std::abs(a.b - b.b) > channelTolerance || std::abs(a.a - b.a) > channelTolerance)
        ++off;
    }
  const double allowed = pixelFraction * frame.width() * frame.height();
  if (off > allowed) {
    const std::string actual = ::testing::TempDir() + "actual_" + name;
    frame.SavePNG(actual);
    ADD_FAILURE() << off << " pixels differ from " << path << " (allowed " << allowed << "); frame written to "
                  << actual;
  }
}

}  // namespace engine::render_test
