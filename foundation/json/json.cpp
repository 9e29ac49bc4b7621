#include "foundation/json/json.h"

#include <rapidjson/error/en.h>

#include <charconv>
#include <cmath>

namespace gn::Json {
namespace {

constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseTrailingCommasFlag |
                                 rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag;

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

}  // namespace

bool ParseDocument(std::string_view text, rapidjson::Document& doc, std::string* error) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  doc.Parse<kParseFlags>(text.data(), text.size());
  if (doc.HasParseError()) {
    if (error) {
      *error = "JSON parse error at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
               rapidjson::GetParseError_En(doc.GetParseError());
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
