#pragma once
// An in-memory stream of bytes with a position, made by SystemExtension::ToStream.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gn::Ext {

class MemoryStream {
 public:
  // A stream over `bytes`; an expandable one grows when written past its end,
  // a fixed one can only be overwritten within its length.
  MemoryStream(std::vector<uint8_t> bytes, bool expandable);

  size_t Length() const { return bytes_.size(); }
  size_t Position() const { return position_; }
  // A position past the end is allowed; reading there gives nothing.
  void SetPosition(size_t position) { position_ = position; }
  bool CanExpand() const { return expandable_; }

  // Copies up to `count` bytes from the position on; returns how many.
  size_t Read(uint8_t* buffer, size_t count);
  // The next byte, or -1 at the end.
  int ReadByte();
  // Writes at the position; throws NotSupportedError when a fixed stream would grow.
  void Write(const uint8_t* data, size_t count);

  // All bytes, whatever the position.
  const std::vector<uint8_t>& ToArray() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
  bool expandable_;
};

}  // namespace gn::Ext
