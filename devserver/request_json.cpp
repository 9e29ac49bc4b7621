/*
 * Turns request text into a RapidJSON document by way of a handler of its own. The reader sends
 * its events to Feeder, which counts the nesting, converts the numbers and passes the rest on to
 * the document. A handler method that returns false stops the parse, and ParseRequestJson then
 * leaves the document null.
 */
#include "devserver/request_json.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cstdint>

namespace gn::devserver {
namespace {

// The iterative parser does not recurse for nested values, numbers reach the handler as text
// through RawNumber, and strings that are not valid UTF-8 fail the parse.
constexpr unsigned kFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag;

// True when a number that fits no double is tiny (its first significant
// digit lies after the decimal point, the exponent included).
bool IsUnderflow(std::string_view text) {
  size_t i = text.starts_with('-') ? 1 : 0;
  // The power of ten of the first significant digit: 12.5 gives 1 and 0.001 gives -3. It starts at
  // -1, the place just after the decimal point.
  int64_t magnitude = -1;
  bool significant = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    significant = significant || text[i] != '0';
    if (significant) ++magnitude;
  }
  if (!significant && i < text.size() && text[i] == '.')
    for (++i; i < text.size() && text[i] == '0'; ++i) --magnitude;
  if (const size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
    size_t k = e + 1;
    const bool minus = k < text.size() && text[k] == '-';
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) ++k;
    int64_t exponent = 0;
    // The cap keeps a very long exponent from overflowing int64_t, and is still far beyond the
    // range of a double.
    for (; k < text.size(); ++k) exponent = std::min<int64_t>(exponent * 10 + (text[k] - '0'), int64_t{1} << 40);
    magnitude += minus ? -exponent : exponent;
  }
  return magnitude < 0;
}

// Handler between the reader and the document. It holds only a reference, so the document must
// outlive it, and its depth count belongs to a single parse.
class Feeder {
 public:
  explicit Feeder(rapidjson::Document& doc) : doc_(doc) {}
  bool Null() { return doc_.Null(); }
  bool Bool(bool b) { return doc_.Bool(b); }
  bool Int(int i) { return doc_.Int(i); }
  bool Uint(unsigned u) { return doc_.Uint(u); }
  bool Int64(int64_t i) { return doc_.Int64(i); }
  bool Uint64(uint64_t u) { return doc_.Uint64(u); }
  bool Double(double d) { return doc_.Double(d); }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    const std::string_view text(s, n);
    const char* end = s + n;
    if (text.find_first_of(".eE") == std::string_view::npos) {
      int64_t i = 0;
      uint64_t u = 0;
      // Signed is tried first, then unsigned for values such as 9223372036854775808. An integer
      // too large for both goes on to become a double.
      if (auto r = std::from_chars(s, end, i); r.ec == std::errc{} && r.ptr == end) return doc_.Int64(i);
      if (auto r = std::from_chars(s, end, u); r.ec == std::errc{} && r.ptr == end) return doc_.Uint64(u);
    }
    double d = 0;
    const auto r = std::from_chars(s, end, d);
    if (r.ptr != end) return false;
    if (r.ec == std::errc{}) return doc_.Double(d);
    // from_chars reports the same error for too large and too small. 1e400 is refused, while
    // -1e-400 is stored as -0.0.
    return r.ec == std::errc::result_out_of_range && IsUnderflow(text) && doc_.Double(text.starts_with('-') ? -0.0 : 0.0);
  }
  bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
  bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
  // Objects and arrays share the counter, so 64 levels of any mix pass and the 65th ends the
  // parse.
  bool StartObject() { return ++depth_ <= kRequestDepthLimit && doc_.StartObject(); }
  bool EndObject(rapidjson::SizeType n) {
    --depth_;
    return doc_.EndObject(n);
  }
  bool StartArray() { return ++depth_ <= kRequestDepthLimit && doc_.StartArray(); }
  bool EndArray(rapidjson::SizeType n) {
    --depth_;
    return doc_.EndArray(n);
  }

 private:
  rapidjson::Document& doc_;
  int depth_ = 0;
};

}  // namespace

bool ParseRequestJson(std::string_view text, rapidjson::Document& doc) {
  rapidjson::MemoryStream stream(text.data(), text.size());
  rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(stream);
  rapidjson::Reader reader;
  Feeder feeder(doc);
  bool ok = false;
  // Populate takes the built value over only when this returns true; `ok` carries the result out
  // to the caller.
  auto parse = [&](rapidjson::Document&) { return ok = !reader.Parse<kFlags>(input, feeder).IsError(); };
  doc.SetNull();
  doc.Populate(parse);
  if (!ok) doc.SetNull();
  return ok;
}

}  // namespace gn::devserver
