/*
 * Pairs a rapidjson writer with its own buffer, so handlers can write keys and strings from string
 * views and take the text as a copy.
 */
#pragma once
// A small compact-JSON writer for the handlers' answers.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <string_view>

namespace gn::devserver {

class JsonText {
 public:
  rapidjson::Writer<rapidjson::StringBuffer>& w() { return writer_; }
  void Key(std::string_view key) { writer_.Key(key.data(), static_cast<rapidjson::SizeType>(key.size())); }
  void String(std::string_view text) { writer_.String(text.data(), static_cast<rapidjson::SizeType>(text.size())); }
  std::string Text() const { return std::string(buffer_.GetString(), buffer_.GetSize()); }

 private:
  // Must stay declared before writer_, which is constructed on this buffer.
  rapidjson::StringBuffer buffer_;
  rapidjson::Writer<rapidjson::StringBuffer> writer_{buffer_};
};

}  // namespace gn::devserver
