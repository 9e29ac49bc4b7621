/*
 * Reads and writes a byte vector through one shared position, so a write also moves the next read.
 */
#include "foundation/memory_stream.h"

#include <algorithm>
#include <cstring>

#include "foundation/errors.h"

namespace gn::Ext {

MemoryStream::MemoryStream(std::vector<uint8_t> bytes, bool expandable)
    : bytes_(std::move(bytes)), expandable_(expandable) {}

size_t MemoryStream::Read(uint8_t* buffer, size_t count) {
  // Position may lie past the end; returning here keeps the subtraction below from wrapping.
  if (position_ >= bytes_.size() || count == 0) return 0;
  const size_t n = std::min(count, bytes_.size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

int MemoryStream::ReadByte() {
  if (position_ >= bytes_.size()) return -1;
  return bytes_[position_++];
}

void MemoryStream::Write(const uint8_t* data, size_t count) {
  if (count == 0) return;
  const size_t end = position_ + count;
  if (end > bytes_.size()) {
    if (!expandable_) throw NotSupportedError("Memory stream is not expandable.");
    // Any gap is zero-filled: writing 2 bytes at position 5 of a 3-byte stream gives length 7.
    bytes_.resize(end);
  }
  std::memcpy(bytes_.data() + position_, data, count);
  position_ = end;
}

}  // namespace gn::Ext
