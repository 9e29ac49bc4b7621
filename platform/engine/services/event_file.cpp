/*
 * Appends event lines to a size-limited file that is opened at the first Append, so an unused
 * record leaves no file. The running size decides when Rotate moves the file aside.
 */
#include "engine/services/event_file.h"

#include <filesystem>
#include <utility>

namespace engine {

EventFile::EventFile(std::string folder, std::string fileName, size_t limit)
    : folder_(std::move(folder)), fileName_(std::move(fileName)), limit_(limit) {}

EventFile::~EventFile() {
  if (file_) std::fclose(file_);
}

std::string EventFile::Path() const { return folder_ + "/" + fileName_; }

bool EventFile::OpenFile() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  file_ = std::fopen(Path().c_str(), "ab");
  if (!file_) return false;
  // A file kept from an earlier run continues where it ends.
  std::fseek(file_, 0, SEEK_END);
  const long end = std::ftell(file_);
  // A failed ftell gives -1, which counts as an empty file.
  size_ = end > 0 ? static_cast<size_t>(end) : 0;
  return true;
}

void EventFile::Rotate() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::rename(Path(), Path() + ".1", ec);
  size_ = 0;
}

bool EventFile::Append(std::string_view line) {
  const size_t length = line.size() + 1;
  if (!file_ && !OpenFile()) return false;
  // With a limit of 10 and 8 bytes held, "ab" needs 3 with its line end, so the file rotates; at 7
  // bytes it still fits. An empty file is not rotated.
  if (size_ > 0 && size_ + length > limit_) {
    Rotate();
    if (!OpenFile()) return false;
  }
  // A single line longer than the limit is cut to it.
  const size_t written = length > limit_ ? limit_ - 1 : line.size();
  std::fwrite(line.data(), 1, written, file_);
  std::fputc('\n', file_);
  size_ += written + 1;
  return true;
}

void EventFile::Flush() {
  if (file_) std::fflush(file_);
}

void AppendEventField(std::string& line, std::string_view text) {
  line += '\t';
  const size_t start = line.size();
  line.append(text);
  // The search begins after the tab just added, so that separator survives.
  for (size_t i = line.find_first_of("\t\n\r", start); i != std::string::npos; i = line.find_first_of("\t\n\r", i + 1))
    line[i] = ' ';
}

}  // namespace engine
