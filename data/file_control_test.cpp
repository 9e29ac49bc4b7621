/*
 * Round-trips text through real files in a temporary folder, checking the raw bytes as well as the
 * text read back, then provokes one failure in reading and one in writing.
 */
#include "data/file_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/device/test_support.h"

namespace gn {
namespace {

TEST(FileControl, WritesUtf8WithAMarkIntoNewFoldersAndReadsItBack) {
  engine::devtest::TempFolder folder;
  const std::string path = folder.File("gn/data/a.json");
  FileControl::WriteAllText(path, "{\"v\":\"\xC3\xA9\"}");
  EXPECT_EQ(engine::devtest::ReadFile(path), "\xEF\xBB\xBF{\"v\":\"\xC3\xA9\"}");
  EXPECT_EQ(FileControl::ReadAllText(path), "{\"v\":\"\xC3\xA9\"}");
  // Shorter than the first text, so bytes left over from the old file would show in the read.
  FileControl::WriteAllText(path, "short");
  EXPECT_EQ(FileControl::ReadAllText(path), "short");

  engine::devtest::WriteFile(folder.File("plain.txt"), "no mark");
  EXPECT_EQ(FileControl::ReadAllText(folder.File("plain.txt")), "no mark");
}

TEST(FileControl, FailuresReachTheCallerAsExceptions) {
  engine::devtest::TempFolder folder;
  EXPECT_THROW(FileControl::ReadAllText(folder.File("missing.json")), std::runtime_error);
  // A folder already holds the target path, so the write has to fail, and the folder must survive
  // the attempt.
  std::filesystem::create_directories(folder.File("taken"));
  EXPECT_THROW(FileControl::WriteAllText(folder.File("taken"), "x"), std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken")));
}

}  // namespace
}  // namespace gn
