#include "foundation/json/json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

#include <charconv>
#include <cmath>

namespace gn::Json {
namespace {

// Numbers arrive as their text and are converted here (NumberFeeder): the
// library's own decimal conversion reads out of bounds on long mantissas.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseTrailingCommasFlag |
                                 rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag |
                                 rapidjson::kParseInsituFlag;

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

const char* KindName(const rapidjson::Value& v) {
  switch (v.GetType()) {
    case rapidjson::kNullType:
      return "null";
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
      return "a boolean";
    case rapidjson::kObjectType:
      return "an object";
    case rapidjson::kArrayType:
      return "an array";
    case rapidjson::kStringType:
      return "a string";
    default:
      return v.IsDouble() ? "a number with a fraction" : "an integer";
  }
}

bool WriteDom(Writer& w, const rapidjson::Value& v, int depth) {
  if (depth > kMaxDepth) return false;
  switch (v.GetType()) {
    case rapidjson::kObjectType:
      w.StartObject();
      for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        w.Key(it->name.GetString(), it->name.GetStringLength());
        if (!WriteDom(w, it->value, depth + 1)) return false;
      }
      w.EndObject();
      return true;
    case rapidjson::kArrayType:
      w.StartArray();
      for (const auto& element : v.GetArray()) {
        if (!WriteDom(w, element, depth + 1)) return false;
      }
      w.EndArray();
      return true;
    case rapidjson::kNumberType:
      if (v.IsDouble()) {
        detail::WriteDouble(w, v.GetDouble());
        return true;
      }
      [[fallthrough]];
    default:
      return v.Accept(w);  // scalars only: no recursion
  }
}

// The decimal exponent of the first significant digit of a JSON number that
// did not fit a double: negative for an underflow, positive for an overflow.
int64_t Magnitude(std::string_view text) {
  size_t i = text.starts_with('-') ? 1 : 0;
  int64_t magnitude = 0;
  bool significant = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (text[i] != '0') significant = true;
    if (significant) ++magnitude;
  }
  if (significant) {
    --magnitude;
  } else if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] == '0'; ++i) --magnitude;
    --magnitude;
  }
  const size_t e = text.find_first_of("eE");
  if (e != std::string_view::npos) {
    size_t k = e + 1;
    const bool minus = k < text.size() && text[k] == '-';
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) ++k;
    int64_t exponent = 0;
    for (; k < text.size(); ++k) exponent = std::min<int64_t>(exponent * 10 + (text[k] - '0'), int64_t{1} << 40);
    magnitude += minus ? -exponent : exponent;
  }
  return magnitude;
}

// Forwards parse events to the document, converting number text with
// std::from_chars and refusing nesting deeper than kMaxDepth.
class NumberFeeder {
 public:
  explicit NumberFeeder(rapidjson::Document& doc) : doc_(doc) {}

  bool Null() { return doc_.Null(); }
  bool Bool(bool b) { return doc_.Bool(b); }
  bool Int(int i) { return doc_.Int(i); }
  bool Uint(unsigned u) { return doc_.Uint(u); }
  bool Int64(int64_t i) { return doc_.Int64(i); }
  bool Uint64(uint64_t u) { return doc_.Uint64(u); }
  bool Double(double d) { return doc_.Double(d); }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    const char* end = s + n;
    // Most numbers are short integers: at most 18 digits cannot overflow.
    if (n <= 18) {
      const bool minus = *s == '-';
      int64_t value = 0;
      const char* p = minus ? s + 1 : s;
      for (; p < end; ++p) {
        const unsigned digit = static_cast<unsigned>(*p - '0');
        if (digit > 9) break;
        value = value * 10 + digit;
      }
      if (p == end) return minus ? doc_.Int64(-value) : doc_.Uint64(static_cast<uint64_t>(value));
    }
    const std::string_view text(s, n);
    if (text.find_first_of(".eE") == std::string_view::npos) {
      if (text.starts_with('-')) {
        int64_t i = 0;
        if (auto r = std::from_chars(s, end, i); r.ec == std::errc{} && r.ptr == end) return doc_.Int64(i);
      } else {
        uint64_t u = 0;
        if (auto r = std::from_chars(s, end, u); r.ec == std::errc{} && r.ptr == end) return doc_.Uint64(u);
      }
    }
    double d = 0;
    const auto r = std::from_chars(s, end, d);
    if (r.ec == std::errc{} && r.ptr == end) return doc_.Double(d);
    if (r.ec == std::errc::result_out_of_range && r.ptr == end && Magnitude(text) < 0)
      return doc_.Double(text.starts_with('-') ? -0.0 : 0.0);
    failure_ = "number too big to store in double";
    return false;
  }
  bool String(const char* s, rapidjson::SizeType n, bool) { return doc_.String(s, n, true); }
  bool Key(const char* s, rapidjson::SizeType n, bool) { return doc_.Key(s, n, true); }
  bool StartObject() { return Enter() && doc_.StartObject(); }
  bool EndObject(rapidjson::SizeType members) {
    --depth_;
    return doc_.EndObject(members);
  }
  bool StartArray() { return Enter() && doc_.StartArray(); }
  bool EndArray(rapidjson::SizeType elements) {
    --depth_;
    return doc_.EndArray(elements);
  }

  // Why the feeder stopped the parse; empty when the parser itself failed.
  const std::string& Failure() const { return failure_; }

 private:
  bool Enter() {
    if (++depth_ <= kMaxDepth) return true;
    failure_ = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }

  rapidjson::Document& doc_;
  int depth_ = 0;
  std::string failure_;
};

}  // namespace

bool ParseDocument(std::string_view text, rapidjson::Document& doc, std::string* error) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Parsed in place in a copy (numbers are then handed over without being
  // copied); the document copies every string it keeps.
  // Four NULs end it: the UTF-8 check takes up to three bytes after a lead
  // byte before it looks at them, and must find the end there, not past it.
  std::string buffer;
  buffer.reserve(text.size() + 4);
  buffer.append(text).append(4, '\0');
  rapidjson::InsituStringStream input(buffer.data());
  rapidjson::Reader reader;
  NumberFeeder feeder(doc);
  rapidjson::ParseResult result;
  auto parse = [&](rapidjson::Document&) {
    result = reader.Parse<kParseFlags>(input, feeder);
    return !result.IsError();
  };
  doc.SetNull();
  doc.Populate(parse);
  if (result.IsError()) {
    doc.SetNull();
    if (error) {
      const std::string why = feeder.Failure().empty() ? rapidjson::GetParseError_En(result.Code()) : feeder.Failure();
      *error = "JSON parse error at offset " + std::to_string(result.Offset()) + ": " + why;
    }
    return false;
  }
  return true;
}

bool ToCompactText(const rapidjson::Value& value, std::string& out) {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  if (!WriteDom(w, value, 0)) return false;
  out.assign(buffer.GetString(), buffer.GetSize());
  return true;
}

bool TryIndent(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size() + in.size() / 2);
  int depth = 0;
  bool inString = false;
  auto newLine = [&] {
    out.push_back('\n');
    out.append(static_cast<size_t>(depth) * 4, ' ');
  };
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '"') {
      out.push_back(c);
      size_t backslashes = 0;
      for (size_t k = i; k > 0 && in[k - 1] == '\\'; --k) ++backslashes;
      if (backslashes % 2 == 0) inString = !inString;
      continue;
    }
    if (inString) {
      out.push_back(c);
      continue;
    }
    switch (c) {
      case ',':
        out.push_back(c);
        newLine();
        break;
      case ':':
        out += ": ";
        break;
      case '{':
      case '[':
        out.push_back(c);
        ++depth;
        newLine();
        break;
      case '}':
      case ']':
        if (depth == 0) return false;
        --depth;
        newLine();
        out.push_back(c);
        break;
      default:
        out.push_back(c);
        break;
    }
  }
  return true;
}

std::string Indent(std::string_view compact) {
  std::string out;
  TryIndent(compact, out);
  return out;
}

namespace detail {

bool ReadError::Fail(std::string_view expected, const rapidjson::Value& got) {
  message = "expected ";
  message += expected;
  message += ", got ";
  message += KindName(got);
  return false;
}

void ReadError::PrependKey(std::string_view key) {
  std::string p;
  p.reserve(key.size() + path.size() + 1);
  p.push_back('.');
  p += key;
  p += path;
  path = std::move(p);
}

void ReadError::PrependIndex(size_t index) {
  const std::string digits = std::to_string(index);
  std::string p;
  p.reserve(digits.size() + path.size() + 2);
  p.push_back('[');
  p.append(digits);
  p.push_back(']');
  p.append(path);
  path = std::move(p);
}

std::string ReadError::Text() const { return "JSON value at $" + path + ": " + message; }

size_t FoldedHash::operator()(std::string_view s) const noexcept {
  size_t h = 1469598103934665603ull;  // FNV-1a over the folded bytes
  for (char c : s) {
    h ^= static_cast<unsigned char>(Fold(c));
    h *= 1099511628211ull;
  }
  return h;
}

bool FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

bool ReadRaw(RawJson& out, const rapidjson::Value& v, ReadError& e) {
  if (v.IsNull()) {
    out.text.clear();
    return true;
  }
  if (!ToCompactText(v, out.text)) {
    e.message = "a raw value nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  return true;
}

void WriteRaw(Writer& w, const RawJson& raw) {
  if (raw.empty()) {
    w.Null();
  } else {
    w.RawValue(raw.text.data(), raw.text.size(), rapidjson::kObjectType);
  }
}

void WriteFloat(Writer& w, float v) {
  if (!std::isfinite(v)) {
    w.Null();  // JSON has no NaN or infinity
    return;
  }
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof buf - 2, v);
  std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  if (text.find_first_of(".e") == std::string_view::npos) {
    *res.ptr++ = '.';
    *res.ptr++ = '0';
  }
  w.RawValue(buf, static_cast<size_t>(res.ptr - buf), rapidjson::kNumberType);
}

void WriteDouble(Writer& w, double v) {
  if (!std::isfinite(v)) {
    w.Null();
    return;
  }
  w.Double(v);
}

}  // namespace detail
}  // namespace gn::Json
