#pragma once
// A local record of outside-service events: one line per event appended to a
// file, buffered, never beyond its limit; when a line would pass the limit the
// file becomes the one older file ("<name>.1", replacing an earlier one) and a
// new file begins.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class EventFile {
 public:
  static constexpr size_t kDefaultLimit = 1024 * 1024;

  EventFile(std::string folder, std::string fileName, size_t limit = kDefaultLimit);
  ~EventFile();
  EventFile(const EventFile&) = delete;
  EventFile& operator=(const EventFile&) = delete;

  // Appends `line` and a line end; false when the file cannot be written.
  bool Append(std::string_view line);
  void Flush();
  std::string Path() const;

 private:
  bool OpenFile();
  void Rotate();
  std::string folder_;
  std::string fileName_;
  size_t limit_;
  std::FILE* file_ = nullptr;
  size_t size_ = 0;
};

// Appends a tab and `text` to `line`, the separators inside `text` replaced
// by blanks so that an event stays one line.
void AppendEventField(std::string& line, std::string_view text);

}  // namespace engine
