/*
 * Turns the callback-style storage calls into plain ones: a callback copies the outcome into
 * locals, which are then tested, and a failure becomes an exception.
 */
#include "data/file_control.h"

#include <optional>
#include <stdexcept>

#include "foundation/io/storage.h"

namespace gn {

using Ext::IO::Storage;

void FileControl::WriteAllText(const std::string& path, const std::string& text) {
  // Starts as an error, so a callback that never ran counts as a failure.
  int32_t code = Storage::ERROR_UNKNOWN;
  Storage::WriteAllText(path, text, Ext::IO::TextEncoding::Utf8WithBom, [&code](int32_t c) { code = c; }, true);
  if (code != Storage::OK) throw std::runtime_error("FileControl.WriteAllText: cannot write " + path);
}

std::string FileControl::ReadAllText(const std::string& path) {
  int32_t code = Storage::ERROR_UNKNOWN;
  std::optional<std::string> read;
  Storage::ReadAllText(
      path, Ext::IO::TextEncoding::Utf8,
      [&](int32_t c, std::optional<std::string> text) {
        code = c;
        read = std::move(text);
      },
      true);
  // An OK code without a text also fails, which keeps the dereference below valid.
  if (code != Storage::OK || !read) throw std::runtime_error("FileControl.ReadAllText: cannot read " + path);
  return std::move(*read);
}

}  // namespace gn
