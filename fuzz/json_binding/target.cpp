// Feeds arbitrary bytes to the JSON reader and the record binding. Nothing may
// crash or overflow the stack, whatever reads must write back to text that
// reads again to the same text, and the direct reader must agree with the
// document reader.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json/json.h"

namespace {

enum class Kind : uint8_t { A = 0, B = 1 };

struct Item {
  int16_t code = 0;
  std::optional<int64_t> at;
  uint64_t big = 0;
  GN_JSON_BIND(Item) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(at);
    GN_JSON_FIELD(big);
  }
};

struct Sample {
  std::string name;
  std::optional<std::string> note;
  bool flag = false;
  float f = 0;
  double d = 0;
  std::optional<Kind> kind;
  std::vector<Item> items;
  std::optional<Item> one;
  gn::Json::RawJson raw;
  std::map<std::string, std::vector<int32_t>> lists;
  GN_JSON_BIND(Sample) {
    GN_JSON_FIELD(name);
    GN_JSON_FIELD(note);
    GN_JSON_FIELD(flag);
    GN_JSON_FIELD(f);
    GN_JSON_FIELD(d);
    GN_JSON_FIELD(kind);
    GN_JSON_FIELD(items);
    GN_JSON_FIELD(one);
    GN_JSON_FIELD(raw);
    GN_JSON_KEY(lists, "Lists");
  }
};

// The direct reader never takes a text the document reader refuses, and both
// read the same value.
template <class T>
void SameAsDocument(std::string_view text) {
  T direct{};
  gn::Json::detail::TextReader reader(text);
  if (!gn::Json::detail::PullValue(direct, reader) || !reader.AtEnd()) return;
  T document{};
  if (!gn::Json::TryReadThroughDocument(text, document)) __builtin_trap();
  if (gn::Json::Write(direct) != gn::Json::Write(document)) __builtin_trap();
}

template <class T>
void RoundTrip(std::string_view text) {
  SameAsDocument<T>(text);
  T value;
  std::string error;
  if (!gn::Json::TryRead(text, value, &error)) {
    if (error.empty()) __builtin_trap();  // a failure always says why
    return;
  }
  const std::string once = gn::Json::Write(value);
  T again;
  if (!gn::Json::TryRead(once, again)) __builtin_trap();
  if (gn::Json::Write(again) != once) __builtin_trap();
  std::string indented;
  if (!gn::Json::TryIndent(once, indented)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RoundTrip<Sample>(text);
  RoundTrip<std::vector<Sample>>(text);
  RoundTrip<gn::Json::RawJson>(text);
  rapidjson::Document doc;
  std::string compact;
  if (gn::Json::ParseDocument(text, doc)) gn::Json::ToCompactText(doc, compact);
  return 0;
}
