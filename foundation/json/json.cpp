/*
 * Converts between JSON text and rapidjson documents, and holds the harder parts of a second
 * reader that pulls values straight out of the text. ParseDocument runs the rapidjson reader over
 * a private copy and sends its events through NumberFeeder into the document; WriteDom and the
 * detail writers take the way back. The TextReader methods share one cursor, p_, bounded by end_,
 * and each continues where the last one stopped. They refuse some input that the document parser
 * handles, so false from them does not prove the text malformed. ConvertNumber serves both
 * readers, and kMaxDepth limits nesting in parsing and in writing.
 */
#include "foundation/json/json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace gn::Json {
namespace {

// Numbers arrive as their text and are converted here (NumberFeeder): the
// library's own decimal conversion reads out of bounds on long mantissas.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseTrailingCommasFlag |
                                 rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag |
                                 rapidjson::kParseInsituFlag;

// Folds ASCII letters only, whatever the locale; bytes from 0x80 up pass unchanged, so accented
// letters stay case-sensitive.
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

// Walks containers itself instead of handing the whole value to Accept, so that nesting is bounded
// and doubles at every level pass through WriteDouble. On false the writer holds half a value and
// its output must be dropped.
bool WriteDom(Writer& w, const rapidjson::Value& v, int depth) {
  // The root has depth 0, so a scalar inside kMaxDepth nested containers is still written. With a
  // limit of 2, the 1 in [[1]] sits at depth 2 and passes. Whatever NumberFeeder let in can
  // therefore be written out again.
  if (depth > kMaxDepth) return false;
  switch (v.GetType()) {
    case rapidjson::kObjectType:
      w.StartObject();
      for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        // The length is passed along so that a key holding a NUL character is not cut short.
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
  // Worked example: 0.001e5 has no significant integer digit, the two zeros after the point give
  // -2, the step to the first nonzero digit gives -3, and the exponent brings it to 2, as 0.001e5
  // is 1e2. For 123.4e-400 the three integer digits give 2 and the result is -398.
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
    // The cap keeps the sum from overflowing however many exponent digits the text has; it is far
    // beyond what a double can hold, so the sign of the result still decides correctly for texts
    // of realistic length.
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
  // With kParseNumbersAsStringsFlag set, numbers arrive through RawNumber. The reader template
  // still names these handlers, so they have to exist for it to compile.
  bool Int(int i) { return doc_.Int(i); }
  bool Uint(unsigned u) { return doc_.Uint(u); }
  bool Int64(int64_t i) { return doc_.Int64(i); }
  bool Uint64(uint64_t u) { return doc_.Uint64(u); }
  bool Double(double d) { return doc_.Double(d); }
  // Picks the document's integer or double storage from the kind ConvertNumber found. Returning
  // false makes the reader stop with a general termination error, so the reason is kept in
  // failure_ for ParseDocument to report.
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    detail::Number number;
    if (!detail::ConvertNumber(s, n, number)) {
      failure_ = "number too big to store in double";
      return false;
    }
    switch (number.kind) {
      case detail::Number::Kind::Negative:
        return doc_.Int64(number.negative);
      case detail::Number::Kind::NonNegative:
        return doc_.Uint64(number.nonNegative);
      case detail::Number::Kind::Double:
        break;
    }
    return doc_.Double(number.value);
  }
  // The final true makes the document copy the characters. They lie in ParseDocument's buffer or
  // in the local text, and both are gone before the caller uses the document.
  bool String(const char* s, rapidjson::SizeType n, bool) {
    if (!HasEncodedSurrogate(s, n)) return doc_.String(s, n, true);
    const std::string text = WithoutSurrogates(s, n);
    return doc_.String(text.data(), static_cast<rapidjson::SizeType>(text.size()), true);
  }
  bool Key(const char* s, rapidjson::SizeType n, bool) {
    if (!HasEncodedSurrogate(s, n)) return doc_.Key(s, n, true);
    const std::string text = WithoutSurrogates(s, n);
    return doc_.Key(text.data(), static_cast<rapidjson::SizeType>(text.size()), true);
  }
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
  // The parser decodes a "\u" escape of a lone low surrogate (DC00..DFFF)
  // into the three bytes of that code point, which are no valid UTF-8: such a text
  // could be neither written out nor read back. The raw text is checked as
  // UTF-8 already, so "ED A0..BF" can only come from such an escape; it
  // becomes U+FFFD, as a lone surrogate of a UTF-16 text does when encoded.
  static bool HasEncodedSurrogate(const char* s, size_t n) {
    for (size_t i = 0; i + 1 < n; ++i)
      if (static_cast<unsigned char>(s[i]) == 0xED && static_cast<unsigned char>(s[i + 1]) >= 0xA0) return true;
    return false;
  }
  // Each three-byte surrogate is replaced by the three bytes of U+FFFD, so the length stays the
  // same and the reservation is exact.
  static std::string WithoutSurrogates(const char* s, size_t n) {
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      if (i + 2 < n && static_cast<unsigned char>(s[i]) == 0xED && static_cast<unsigned char>(s[i + 1]) >= 0xA0) {
        out.append("\xEF\xBF\xBD");
        i += 2;
        continue;
      }
      out.push_back(s[i]);
    }
    return out;
  }

  // Counts the container being opened, so the root object or array is level 1. The iterative
  // parser does not recurse and would accept deeper text; the limit protects code that later walks
  // the document recursively, such as WriteDom. A refusal leaves depth_ raised, which is harmless
  // because the parse ends there.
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

// On failure doc is null and, if error is given, it receives the reason; on success error is left
// untouched. A UTF-8 byte order mark is dropped first, so the reported offset counts from the
// character after it.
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
  // Populate takes the finished value off the document's stack only if this returns true.
  // Reporting success after a failed parse would make it pick up an incomplete stack.
  auto parse = [&](rapidjson::Document&) {
    result = reader.Parse<kParseFlags>(input, feeder);
    return !result.IsError();
  };
  doc.SetNull();
  doc.Populate(parse);
  if (result.IsError()) {
    doc.SetNull();
    if (error) {
      // A non-empty Failure means NumberFeeder stopped the parse. The reader's own code would then
      // only say that it was terminated, so the feeder's text is preferred.
      const std::string why = feeder.Failure().empty() ? rapidjson::GetParseError_En(result.Code()) : feeder.Failure();
      *error = "JSON parse error at offset " + std::to_string(result.Offset()) + ": " + why;
    }
    return false;
  }
  return true;
}

// out is assigned only after the whole value was written, so it keeps its old content when the
// nesting is too deep.
bool ToCompactText(const rapidjson::Value& value, std::string& out) {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  if (!WriteDom(w, value, 0)) return false;
  out.assign(buffer.GetString(), buffer.GetSize());
  return true;
}

// Works on characters without parsing: it only tracks whether it is inside a string and how many
// brackets are open. The input should be compact, since whitespace outside strings is copied as it
// stands and adds to the inserted breaks. An empty {} comes out as two braces with an indented
// blank line between them. False means a closing bracket had no opener; brackets left open or of
// mismatched type are not noticed.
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
      // A quote preceded by an odd number of backslashes is escaped. In \" there is one, so the
      // string goes on; in \\" there are two, which form an escaped backslash, so the quote ends
      // it.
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

// The result of TryIndent is ignored, so text with a surplus closing bracket comes back cut off
// just before that bracket.
std::string Indent(std::string_view compact) {
  std::string out;
  TryIndent(compact, out);
  return out;
}

namespace detail {

// Returns false in every case, so a reader can record the mismatch and fail in one return
// statement.
bool ReadError::Fail(std::string_view expected, const rapidjson::Value& got) {
  message = "expected ";
  message += expected;
  message += ", got ";
  message += KindName(got);
  return false;
}

// The path is built from the inside out while a failure travels up through the enclosing
// containers. PrependIndex(3) followed by PrependKey("items") gives .items[3], which Text shows as
// $.items[3].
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

// Has to fold exactly as FoldedEqual does: keys that compare equal, such as ID and id, must also
// hash equal, or a hash table would miss them.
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

// A JSON null becomes empty text, which WriteRaw turns back into null, so the two must keep the
// same convention. If the value is too deep, out keeps its former text.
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
    // The text is emitted without any check, so it must already be one complete JSON value. The
    // type argument does not alter the characters written; kObjectType is passed even if the text
    // is an array or a number.
    w.RawValue(raw.text.data(), raw.text.size(), rapidjson::kObjectType);
  }
}

// Formats the float itself rather than widening it: 0.1f gives 0.1, whereas as a double it would
// give 0.10000000149011612.
void WriteFloat(Writer& w, float v) {
  if (!std::isfinite(v)) {
    w.Null();  // JSON has no NaN or infinity
    return;
  }
  char buf[48];
  // The two bytes held back leave room for the .0 that may be appended below.
  auto res = std::to_chars(buf, buf + sizeof buf - 2, v);
  std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  // to_chars writes 3.0f as 3, which would be read back as an integer; it becomes 3.0. A text such
  // as 1e+20 already reads as a double and stays as it is.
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


// Expects text that has already passed the JSON number grammar; it does not check for things like
// leading zeros. Integers that fit 64 bits keep their exact value, and larger ones become doubles:
// 18446744073709551615 is still an integer, 18446744073709551616 is not. False is returned when
// the value is too large for a double.
bool ConvertNumber(const char* s, size_t n, Number& out) {
  const char* end = s + n;
  const bool minus = n > 0 && *s == '-';
  // Most numbers are short integers: at most 18 digits cannot overflow.
  if (n <= 18) {
    uint64_t value = 0;
    const char* p = minus ? s + 1 : s;
    for (; p < end; ++p) {
      const unsigned digit = static_cast<unsigned>(*p - '0');
      // A point or an exponent ends the loop early, so p stops short of end and the text goes on
      // to the general conversion below.
      if (digit > 9) break;
      value = value * 10 + digit;
    }
    if (p == end) {
      if (minus) {
        out.kind = Number::Kind::Negative;
        out.negative = -static_cast<int64_t>(value);
        if (out.negative == 0) {  // "-0" is the integer 0
          out.kind = Number::Kind::NonNegative;
          out.nonNegative = 0;
        }
      } else {
        out.kind = Number::Kind::NonNegative;
        out.nonNegative = value;
      }
      return true;
    }
  }
  const std::string_view text(s, n);
  if (text.find_first_of(".eE") == std::string_view::npos) {
    if (minus) {
      int64_t i = 0;
      if (auto r = std::from_chars(s, end, i); r.ec == std::errc{} && r.ptr == end) {
        out.kind = i < 0 ? Number::Kind::Negative : Number::Kind::NonNegative;
        out.negative = i;
        out.nonNegative = i < 0 ? 0 : static_cast<uint64_t>(i);
        return true;
      }
    } else {
      uint64_t u = 0;
      if (auto r = std::from_chars(s, end, u); r.ec == std::errc{} && r.ptr == end) {
        out.kind = Number::Kind::NonNegative;
        out.nonNegative = u;
        return true;
      }
    }
  }
  out.kind = Number::Kind::Double;
  const auto r = std::from_chars(s, end, out.value);
  if (r.ec == std::errc{} && r.ptr == end) return true;
  // from_chars gives the same error for values too large and too small, so the sign of Magnitude
  // tells them apart: 1e-400 gives -400 and becomes zero with its sign kept, while 1e400 gives 400
  // and is refused.
  if (r.ec == std::errc::result_out_of_range && r.ptr == end && Magnitude(text) < 0) {
    out.value = minus ? -0.0 : 0.0;
    return true;
  }
  return false;
}

namespace {

// What a byte means inside a string: 0 plain, 1 the closing quote, 2 an
// escape, 3 a control character (not allowed), 4 the lead of a multi-byte
// UTF-8 sequence (or a stray byte).
constexpr std::array<uint8_t, 256> kStringBytes = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = 3;
  t['"'] = 1;
  t['\\'] = 2;
  // Bytes that can never start a sequence, such as 0x80 or 0xFF, are marked 4 too; Utf8Length
  // rejects them by returning 0.
  for (int c = 0x80; c < 0x100; ++c) t[static_cast<size_t>(c)] = 4;
  return t;
}();

// The length of the well-formed UTF-8 sequence at p (no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0.
size_t Utf8Length(const char* p, const char* end) {
  // Needs p < end, as the first byte is read at once. The narrower limits on the second byte do
  // the finer checks: after E0 it must be at least A0, or the form is overlong; after ED at most
  // 9F, which ends at U+D7FF; after F0 at least 90; after F4 at most 8F, which ends at U+10FFFF.
  const auto at = [&](size_t i) { return static_cast<unsigned char>(p[i]); };
  const size_t left = static_cast<size_t>(end - p);
  const unsigned char c = at(0);
  const auto tail = [&](size_t i) { return i < left && (at(i) & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 2) return 0;
    const unsigned char c1 = at(1);
    if (c == 0xE0 && c1 < 0xA0) return 0;
    if (c == 0xED && c1 > 0x9F) return 0;
    return tail(1) && tail(2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 2) return 0;
    const unsigned char c1 = at(1);
    if (c == 0xF0 && c1 < 0x90) return 0;
    if (c == 0xF4 && c1 > 0x8F) return 0;
    return tail(1) && tail(2) && tail(3) ? 4 : 0;
  }
  return 0;
}

// Moves p past the four digits on success. On a bad digit p stays in the middle of them, so the
// caller has to give up rather than try again.
bool Hex4(const char*& p, const char* end, unsigned& out) {
  if (end - p < 4) return false;
  out = 0;
  for (int i = 0; i < 4; ++i, ++p) {
    const char c = *p;
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    out = out * 16 + digit;
  }
  return true;
}

// Expects a code point up to U+10FFFF that is no surrogate, which DecodeRest has made sure of.
// U+20AC, for instance, takes the third branch and gives E2 82 AC.
void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

// Checks the grammar before it moves p_, so a refusal for syntax or size leaves the cursor at the
// start of the number. Only a failing ConvertNumber leaves it behind the number.
bool TextReader::ReadNumber(Number& out) {
  const char* s = p_;
  const char* p = p_;
  const auto digit = [&] { return p != end_ && *p >= '0' && *p <= '9'; };
  const bool minus = p != end_ && *p == '-';
  if (minus) ++p;
  uint64_t value = 0;
  const char* digits = p;
  // A leading zero stands alone: for 012 this reads 0 and leaves the cursor on the 1.
  if (p != end_ && *p == '0') {
    ++p;
  } else if (digit()) {
    // value may wrap around on long digit runs. That does no harm, because it is used only for at
    // most 18 digits; longer numbers are converted again from their text.
    for (; digit(); ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
  } else {
    return false;
  }
  // A plain integer of at most 18 digits, the common case, is done here.
  if (p - digits <= 18 && (p == end_ || (*p != '.' && *p != 'e' && *p != 'E'))) {
    p_ = p;
    if (minus && value != 0) {
      out.kind = Number::Kind::Negative;
      out.negative = -static_cast<int64_t>(value);
    } else {
      out.kind = Number::Kind::NonNegative;
      out.nonNegative = value;
    }
    return true;
  }
  if (p != end_ && *p == '.') {
    ++p;
    if (!digit()) return false;
    while (digit()) ++p;
  }
  // The document parser refuses an integer part of about 309 digits and a
  // positive exponent above 308 (more with fraction digits), even for zero:
  // such numbers are left to it.
  if (p - digits > 300) return false;
  if (p != end_ && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool negativeExponent = p != end_ && *p == '-';
    if (p != end_ && (*p == '+' || *p == '-')) ++p;
    if (!digit()) return false;
    int exponent = 0;
    for (; digit(); ++p) exponent = std::min(exponent * 10 + (*p - '0'), 100000);
    if (!negativeExponent && exponent > 308) return false;
  }
  p_ = p;
  return ConvertNumber(s, static_cast<size_t>(p - s), out);
}

// Whether any of the eight bytes of `w` needs a look of its own in a string:
// a quote, a backslash, a control character or a byte above 0x7F. (It may
// also answer true for a plain byte next to such a one; the byte-wise scan
// then decides.)
inline bool NeedsLook(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  // Sets the high bit of a byte that is zero. The XOR with a repeated quote or backslash turns a
  // match into zero: 0x22 becomes 0, then 0 - 1 has its high bit set. Subtracting 0x20 does the
  // same for control characters, as 0x0A - 0x20 gives 0xEA, while the letter 0x61 gives 0x41 and
  // stays clear.
  const auto zero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  return ((zero(w ^ (kOnes * '"')) | zero(w ^ (kOnes * '\\')) | (w - kOnes * 0x20) | w) & kHigh) != 0;
}

// The cursor must stand on the opening quote, which is skipped unchecked. Without escapes, begin
// to stop is the whole content and p_ ends behind the closing quote. With one, begin to stop is
// only the part before the first backslash, p_ stays on it, and DecodeRest must carry on from
// there.
bool TextReader::ScanString(const char*& begin, const char*& stop, bool& escaped) {
  ++p_;  // the opening quote
  begin = p_;
  // Plain text is passed eight bytes at a time, and memcpy allows the load at any alignment. After
  // the first block that needs a look, the rest of the string is scanned byte by byte.
  while (end_ - p_ >= 8) {
    uint64_t w;
    std::memcpy(&w, p_, 8);
    if (NeedsLook(w)) break;
    p_ += 8;
  }
  while (p_ != end_) {
    switch (kStringBytes[static_cast<unsigned char>(*p_)]) {
      case 0:
        ++p_;
        break;
      case 1:
        stop = p_++;
        escaped = false;
        return true;
      case 2:
        stop = p_;
        escaped = true;
        return true;
      case 3:
        return false;
      default: {
        const size_t n = Utf8Length(p_, end_);
        if (n == 0) return false;
        p_ += n;
        break;
      }
    }
  }
  return false;
}

// Appends to what out already holds, the part ScanString passed, and ends behind the closing
// quote. On false, out may hold a partly decoded text.
bool TextReader::DecodeRest(std::string& out) {
  while (p_ != end_) {
    const char* run = p_;
    while (p_ != end_ && kStringBytes[static_cast<unsigned char>(*p_)] == 0) ++p_;
    out.append(run, static_cast<size_t>(p_ - run));
    if (p_ == end_) return false;
    switch (kStringBytes[static_cast<unsigned char>(*p_)]) {
      case 1:
        ++p_;
        return true;
      case 2: {
        if (++p_ == end_) return false;
        const char e = *p_++;
        switch (e) {
          case '"':
          case '\\':
          case '/':
            out.push_back(e);
            break;
          case 'b':
            out.push_back('\b');
            break;
          case 'f':
            out.push_back('\f');
            break;
          case 'n':
            out.push_back('\n');
            break;
          case 'r':
            out.push_back('\r');
            break;
          case 't':
            out.push_back('\t');
            break;
          case 'u': {
            unsigned cp = 0;
            if (!Hex4(p_, end_, cp)) return false;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
              unsigned low = 0;
              if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
              p_ += 2;
              if (!Hex4(p_, end_, low) || low < 0xDC00 || low > 0xDFFF) return false;
              cp = (((cp - 0xD800) << 10) | (low - 0xDC00)) + 0x10000;
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
              return false;  // a lone low surrogate: left to the document reader
            }
            AppendUtf8(out, cp);
            break;
          }
          default:
            return false;
        }
        break;
      }
      case 3:
        return false;
      default: {
        const size_t n = Utf8Length(p_, end_);
        if (n == 0) return false;
        out.append(p_, n);
        p_ += n;
        break;
      }
    }
  }
  return false;
}

bool TextReader::ReadString(std::string& out) {
  const char* begin = nullptr;
  const char* stop = nullptr;
  bool escaped = false;
  if (!ScanString(begin, stop, escaped)) return false;
  out.assign(begin, static_cast<size_t>(stop - begin));
  return !escaped || DecodeRest(out);
}

// Without escapes the view points into the input text; otherwise it points into keyBuffer_, which
// the next escaped string read here overwrites. Skip reads string values this way too, so a key
// that is needed after skipping its value has to be copied first.
bool TextReader::ReadKey(std::string_view& out) {
  const char* begin = nullptr;
  const char* stop = nullptr;
  bool escaped = false;
  if (!ScanString(begin, stop, escaped)) return false;
  if (!escaped) {
    out = std::string_view(begin, static_cast<size_t>(stop - begin));
    return true;
  }
  keyBuffer_.assign(begin, static_cast<size_t>(stop - begin));
  if (!DecodeRest(keyBuffer_)) return false;
  out = keyBuffer_;
  return true;
}

// Reads the value in full and drops it, so numbers, strings and nested values are checked as they
// are when kept. Containers recurse once per level.
bool TextReader::Skip() {
  switch (Peek()) {
    case Kind::Null:
      return Null();
    case Kind::Bool: {
      bool b = false;
      return Bool(b);
    }
    case Kind::Number: {
      Number n;
      return ReadNumber(n);
    }
    case Kind::String: {
      std::string_view text;
      return ReadKey(text);
    }
    case Kind::Array:
      if (!EnterArray()) return false;
      for (bool first = true;; first = false) {
        const int next = NextElement(first);
        // A positive result means another element follows, 0 means the array was closed, and a
        // negative one is an error.
        if (next <= 0) return next == 0;
        if (!Skip()) return false;
      }
    case Kind::Object: {
      if (!EnterObject()) return false;
      std::string_view key;
      for (bool first = true;; first = false) {
        const int next = NextMember(first, key);
        if (next <= 0) return next == 0;
        if (!Skip()) return false;
      }
    }
    default:
      return false;
  }
}

// Follows ReadRaw's convention that null is empty text. For other values Skip finds where the
// value ends, and that slice is then parsed a second time; its nesting is counted from its own
// root, not from the enclosing document.
bool PullRaw(RawJson& out, TextReader& r) {
  const TextReader::Kind kind = r.Peek();
  if (kind == TextReader::Kind::Null) {
    if (!r.Null()) return false;
    out.text.clear();
    return true;
  }
  const char* begin = r.Cursor();
  if (!r.Skip()) return false;
  // Raw values are rare: their compact text comes from the document, exactly
  // as the document reader makes it.
  rapidjson::Document doc;
  return ParseDocument(std::string_view(begin, static_cast<size_t>(r.Cursor() - begin)), doc) &&
         ToCompactText(doc, out.text);
}

}  // namespace detail
}  // namespace gn::Json
