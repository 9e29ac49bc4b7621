#pragma once
// Whole-file text helpers of the loader (the asset context file). Both run on
// the calling thread and throw std::runtime_error naming the path when the
// file cannot be written or read.

#include <string>

namespace gn {

class FileControl {
 public:
  // Creates the missing folders of `path`, then writes `text` as UTF-8 with a
  // byte-order mark first, replacing the file.
  static void WriteAllText(const std::string& path, const std::string& text);
  // The file's text as UTF-8; a leading byte-order mark is skipped.
  static std::string ReadAllText(const std::string& path);
};

}  // namespace gn
