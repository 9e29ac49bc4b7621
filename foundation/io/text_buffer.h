#pragma once
// A text in a buffer that is not filled before it is first written: a whole
// file inflated in one pass lands in it without the buffer being zeroed
// first, and it can then be rewritten in place into a shorter text (the
// deciphered Base64 of a table file). Move-only.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace gn {

class TextBuffer {
 public:
  TextBuffer() = default;
  // `size` characters whose values are unset until written.
  explicit TextBuffer(size_t size) : data_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}

  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::span<char> span() { return {data_.get(), size_}; }
  std::string_view view() const { return {data_.get(), size_}; }
  operator std::string_view() const { return view(); }

  // Keeps the first `size` characters (never grows).
  void Shrink(size_t size) { size_ = size < size_ ? size : size_; }
  // Frees the buffer.
  void Clear() {
    data_.reset();
    size_ = 0;
  }

 private:
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
};

}  // namespace gn
