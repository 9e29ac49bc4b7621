#pragma once
// JSON reading and writing over RapidJSON, and the one declarative binding of
// the game's records (server answers, master-data rows, settings files).
//
// Declaring a record: list its fields once, one line each, inside the struct
// (in a public section).
//
//   struct IAsset {
//     int16_t code = 0;
//     GN_JSON_BIND(IAsset) { GN_JSON_FIELD(code); }
//   };
//
//   struct GroupData : IAsset {
//     std::optional<int16_t> majorGroupCode;
//     int16_t memberCount = 0;
//     std::string emblemImage;
//     std::vector<int32_t> messages;
//     std::optional<Kind> kind;            // enumerations travel as integers
//     gn::Json::RawJson context;           // kept as unparsed JSON text
//     std::vector<CardData> cards;         // nested records and arrays of them
//
//     GN_JSON_BIND(GroupData) {
//       GN_JSON_BASE(IAsset);                              // the base's fields first
//       GN_JSON_KEY(majorGroupCode, "integrateCode");      // a key of its own
//       GN_JSON_KEY(memberCount, "equipableSlot");
//       GN_JSON_FIELD(emblemImage);                        // key = member name
//       GN_JSON_KEY(messages, "msgs");
//       GN_JSON_FIELD(kind);
//       GN_JSON_FIELD(context);
//       GN_JSON_FIELD(cards);
//     }
//   };
//
//   GroupData g;
//   std::string error;
//   if (!gn::Json::TryRead(text, g, &error)) { ...error names the place... }
//   auto rows = gn::Json::Read<std::vector<GroupData>>(text);   // throws gn::Json::Error
//   std::string compact = gn::Json::Write(g);                   // {"code":1,"integrateCode":null,...}
//   std::string indented = gn::Json::WriteIndented(g);          // 4 spaces, FormatJson layout
//
// Reading rules:
// - A key matches its field exactly and, failing that, without regard to
//   (ASCII) case; both through tables built once per record type. A field
//   with a key of its own answers only to that key; a record that declares a
//   base's field again (GN_JSON_KEY(code, "id")) moves it to the new key.
// - Unknown keys are ignored; an absent key keeps the field's initial value.
// - JSON null empties an optional, a shared_ptr, a text, an array, a map, a
//   raw value or a nested record (it is reset to its initial state); null for
//   a number or a flag is an error.
// - Integers must be JSON integers (or integral numbers) within the field's
//   range; 64-bit values are exact. Floating fields take any number.
//   Enumerations take the integer of their underlying type.
// - A wrong JSON kind is an error that names its place ("$.cards[2].code:
//   expected an integer (int16), got a string"); nothing is stored then.
// - The text may begin with a UTF-8 byte-order mark; a comma before a closing
//   bracket or brace is accepted; strings must be valid UTF-8.
// Writing: fields in declaration order; an empty optional, shared_ptr or raw
// value is null; floats are written in their shortest single-precision form.
// A std::string is always written as a string: make a text std::optional
// where its absence must travel as null.
// A std::variant (e.g. the mixed parameters of a request) is written as its
// held value, std::monostate as null; variants are not read.
//
// Field types: bool, every integer width, enumerations, float, double,
// std::string, RawJson, records, and std::optional / std::vector /
// std::shared_ptr / std::map<std::string, T> / Json::OrderedMap<T> of these.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace gn::Json {

// A failure to read JSON text or to bind it to a record.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// A JSON value kept as its compact text, unparsed. Empty text: no value.
struct RawJson {
  std::string text;

  bool empty() const { return text.empty(); }
  bool operator==(const RawJson&) const = default;
};

// Parses `text` into `doc`: a leading byte-order mark is skipped, trailing
// commas are accepted, strings are checked to be UTF-8, and nesting depth is
// not limited by the call stack. On failure `error` gets the reason and offset.
bool ParseDocument(std::string_view text, rapidjson::Document& doc, std::string* error = nullptr);

// The compact text of a DOM value (at most kMaxDepth levels deep).
bool ToCompactText(const rapidjson::Value& value, std::string& out);

inline constexpr int kMaxDepth = 512;

// A JSON object read into its members in the order they came, for objects
// whose member order carries meaning; written back in that order. A key that
// comes twice keeps its first place and its last value. Lookups are linear:
// meant for objects of tens of members.
template <class T>
class OrderedMap {
 public:
  using key_type = std::string;
  using mapped_type = T;
  using value_type = std::pair<std::string, T>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() { items_.clear(); }

  iterator find(std::string_view key) {
    return std::find_if(items_.begin(), items_.end(), [&](const value_type& v) { return v.first == key; });
  }
  const_iterator find(std::string_view key) const {
    return std::find_if(items_.begin(), items_.end(), [&](const value_type& v) { return v.first == key; });
  }
  size_t count(std::string_view key) const { return find(key) == end() ? 0 : 1; }
  T& at(std::string_view key) {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("OrderedMap::at: " + std::string(key));
    return it->second;
  }
  const T& at(std::string_view key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("OrderedMap::at: " + std::string(key));
    return it->second;
  }
  // A new key goes last.
  T& operator[](std::string_view key) {
    auto it = find(key);
    if (it != end()) return it->second;
    return items_.emplace_back(std::string(key), T{}).second;
  }
  void insert_or_assign(std::string key, T value) {
    auto it = find(key);
    if (it != end()) {
      it->second = std::move(value);
      return;
    }
    items_.emplace_back(std::move(key), std::move(value));
  }
  size_t erase(std::string_view key) {
    auto it = find(key);
    if (it == end()) return 0;
    items_.erase(it);
    return 1;
  }
  bool operator==(const OrderedMap&) const = default;

 private:
  std::vector<value_type> items_;
};

namespace detail {

struct ReadError {
  std::string path;  // built from the inside out while the failure unwinds
  std::string message;

  bool Fail(std::string_view expected, const rapidjson::Value& got);
  void PrependKey(std::string_view key);
  void PrependIndex(size_t index);
  std::string Text() const;
};

// A JSON number as the document keeps it: an integer that is negative, an
// integer that is not, or a number with a fraction or exponent (or too big
// for 64 bits).
struct Number {
  enum class Kind : uint8_t { Negative, NonNegative, Double };
  Kind kind = Kind::NonNegative;
  int64_t negative = 0;
  uint64_t nonNegative = 0;
  double value = 0;

  double AsDouble() const {
    return kind == Kind::Double ? value
           : kind == Kind::Negative ? static_cast<double>(negative)
                                    : static_cast<double>(nonNegative);
  }
};

// Converts the text of a JSON number (already checked against the grammar);
// false when it is too big for a double.
bool ConvertNumber(const char* s, size_t n, Number& out);

// Reads JSON text token by token, straight into records, without building a
// document. It checks the same grammar the document parser does (trailing
// commas, UTF-8 strings, the nesting limit) and stops at the first fault
// without saying why: TryRead then reads the text again through the document
// to tell where and why.
class TextReader {
 public:
  enum class Kind : uint8_t { End, Null, Bool, Number, String, Array, Object, Bad };

  explicit TextReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {
    if (text.starts_with("\xEF\xBB\xBF")) p_ += 3;
  }

  // The kind of the next value, after white space (nothing is consumed).
  Kind Peek() {
    SkipSpace();
    if (p_ == end_) return Kind::End;
    switch (*p_) {
      case 'n':
        return Kind::Null;
      case 't':
      case 'f':
        return Kind::Bool;
      case '"':
        return Kind::String;
      case '[':
        return Kind::Array;
      case '{':
        return Kind::Object;
      case '-':
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9':
        return Kind::Number;
      default:
        return Kind::Bad;
    }
  }
  bool AtEnd() {
    SkipSpace();
    return p_ == end_;
  }
  // For a text that starts inside an array (its '[' lies before the text):
  // the reader counts that level as entered.
  void StartInsideArray() { ++depth_; }
  // The place of the next value (after Peek).
  const char* Cursor() const { return p_; }

  bool Null() { return Literal("null"); }
  bool Bool(bool& out) {
    out = *p_ == 't';
    return out ? Literal("true") : Literal("false");
  }
  bool ReadNumber(Number& out);
  // A string's text; escapes are decoded and UTF-8 is checked.
  bool ReadString(std::string& out);
  // A string read for a lookup: a view into the text, or into a buffer of the
  // reader when it has escapes (valid until the next key).
  bool ReadKey(std::string_view& out);
  // Any value, checked and passed over.
  bool Skip();

  // Arrays: Enter() at '[', then Next() before each element: 1 for an
  // element, 0 at the end (the bracket consumed), -1 for a fault.
  bool EnterArray() { return Enter(); }
  int NextElement(bool first) { return Next(first, ']'); }
  // The same inside a slice of an array's elements that ends before the
  // array does: 0 at the end of the text, -1 at a closing bracket.
  int NextSliceElement(bool first) {
    SkipSpace();
    if (p_ == end_) return 0;
    if (*p_ == ']') return -1;
    return Next(first, ']');
  }
  // Objects: EnterObject() at '{', then NextMember() reads the key and its
  // colon: 1 for a member, 0 at the end, -1 for a fault.
  bool EnterObject() { return Enter(); }
  int NextMember(bool first, std::string_view& key) { return NextMember(first, {}, key); }
  // The same, given the key most likely to come next (a plain name, no
  // escapes): when the text holds exactly that key it is passed over without
  // being scanned, and `key` is `expected`.
  int NextMember(bool first, std::string_view expected, std::string_view& key) {
    const int next = Next(first, '}');
    if (next != 1) return next;
    if (*p_ != '"') return -1;
    const size_t n = expected.size();
    if (n != 0 && static_cast<size_t>(end_ - p_) > n + 1 && p_[n + 1] == '"' &&
        std::char_traits<char>::compare(p_ + 1, expected.data(), n) == 0) {
      key = expected;
      p_ += n + 2;
    } else if (!ReadKey(key)) {
      return -1;
    }
    SkipSpace();
    if (p_ == end_ || *p_ != ':') return -1;
    ++p_;
    return 1;
  }

 private:
  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }
  bool Enter() {
    if (++depth_ > kMaxDepth) return false;
    ++p_;
    return true;
  }
  int Next(bool first, char close) {
    SkipSpace();
    if (p_ == end_) return -1;
    if (*p_ == close) {
      ++p_;
      --depth_;
      return 0;
    }
    if (!first) {
      if (*p_ != ',') return -1;
      ++p_;
      SkipSpace();
      if (p_ == end_) return -1;
      if (*p_ == close) {  // a trailing comma
        ++p_;
        --depth_;
        return 0;
      }
    }
    return 1;
  }
  // Scans a string from its opening quote: [begin, end) of its text when it
  // has no escapes (escaped = false), else the place of the first escape.
  bool ScanString(const char*& begin, const char*& stop, bool& escaped);
  // Decodes from the first escape to the closing quote, appending to `out`.
  bool DecodeRest(std::string& out);

  const char* p_;
  const char* end_;
  int depth_ = 0;
  std::string keyBuffer_;
};

template <class R>
class Describer;

template <class T>
concept Record = requires(Describer<T>& d) { T::JsonDescribe(d); };

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVariant : std::false_type {};
template <class... T>
struct IsVariant<std::variant<T...>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsStringMap<OrderedMap<T>> : std::true_type {};

template <class T>
constexpr const char* IntegerName() {
  if constexpr (std::is_signed_v<T>) {
    return sizeof(T) == 1 ? "an integer (int8)" : sizeof(T) == 2 ? "an integer (int16)"
                                               : sizeof(T) == 4 ? "an integer (int32)" : "an integer (int64)";
  } else {
    return sizeof(T) == 1 ? "an integer (uint8)" : sizeof(T) == 2 ? "an integer (uint16)"
                                                : sizeof(T) == 4 ? "an integer (uint32)" : "an integer (uint64)";
  }
}

// The integer of a number, when it is one within T's range: an integral
// number written with a fraction or exponent ("5.0", "1e3") counts.
template <class T>
bool IntegerFromNumber(T& out, const Number& n) {
  using Limits = std::numeric_limits<T>;
  switch (n.kind) {
    case Number::Kind::Negative:
      if constexpr (std::is_signed_v<T>) {
        if (n.negative >= Limits::min()) {
          out = static_cast<T>(n.negative);
          return true;
        }
      }
      return false;
    case Number::Kind::NonNegative:
      if (n.nonNegative <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        if (n.nonNegative <= static_cast<uint64_t>(Limits::max())) {
          out = static_cast<T>(n.nonNegative);
          return true;
        }
        return false;
      }
      if constexpr (std::is_same_v<T, uint64_t>) {  // above INT64_MAX
        out = n.nonNegative;
        return true;
      }
      return false;
    case Number::Kind::Double: {
      const double hi = std::ldexp(1.0, Limits::digits);
      const double lo = std::is_signed_v<T> ? -hi : 0.0;
      if (std::isfinite(n.value) && n.value == std::trunc(n.value) && n.value >= lo && n.value < hi) {
        out = static_cast<T>(n.value);
        return true;
      }
      return false;
    }
  }
  return false;
}

inline Number NumberOf(const rapidjson::Value& v) {
  Number n;
  if (v.IsDouble()) {
    n.kind = Number::Kind::Double;
    n.value = v.GetDouble();
  } else if (v.IsInt64() && v.GetInt64() < 0) {
    n.kind = Number::Kind::Negative;
    n.negative = v.GetInt64();
  } else {
    n.nonNegative = v.GetUint64();
  }
  return n;
}

template <class T>
bool ReadInteger(T& out, const rapidjson::Value& v, ReadError& e) {
  if (v.IsNumber() && IntegerFromNumber(out, NumberOf(v))) return true;
  return e.Fail(IntegerName<T>(), v);
}

template <class T>
bool FloatFromNumber(T& out, const Number& n) {
  const double d = n.AsDouble();
  if constexpr (std::is_same_v<T, float>) {
    if (d > std::numeric_limits<float>::max() || d < -std::numeric_limits<float>::max()) return false;
  }
  out = static_cast<T>(d);
  return true;
}

template <class T>
bool ReadValue(T& out, const rapidjson::Value& v, ReadError& e);

template <class R>
bool ReadRecord(R& out, const rapidjson::Value& v, ReadError& e);

template <class T>
bool PullValue(T& out, TextReader& r);

template <class T>
void WriteValue(Writer& w, const T& v);

template <class R>
void WriteRecord(Writer& w, const R& r);

void WriteFloat(Writer& w, float v);
void WriteDouble(Writer& w, double v);

// One field of record R: its key and how to move it between JSON and R.
template <class R>
struct FieldBase {
  explicit FieldBase(std::string_view k) : key(k) {}
  virtual ~FieldBase() = default;
  virtual bool Read(R& r, const rapidjson::Value& v, ReadError& e) const = 0;
  virtual bool Pull(R& r, TextReader& reader) const = 0;
  virtual void Write(const R& r, Writer& w) const = 0;
  std::string key;
};

template <class R, class T>
struct FieldOf final : FieldBase<R> {
  FieldOf(std::string_view k, T R::*m) : FieldBase<R>(k), member(m) {}
  bool Read(R& r, const rapidjson::Value& v, ReadError& e) const override { return ReadValue(r.*member, v, e); }
  bool Pull(R& r, TextReader& reader) const override { return PullValue(r.*member, reader); }
  void Write(const R& r, Writer& w) const override { WriteValue(w, r.*member); }
  T R::*member;
};

template <class R>
class Describer {
 public:
  template <class C, class T>
  void Field(std::string_view key, T C::*member) {
    static_assert(std::is_base_of_v<C, R>, "the member must belong to the record or one of its bases");
    T R::*const ofRecord = member;  // a base's member is a member of the record too
    // A record that declares a base's key or member again replaces it: the
    // member then answers only to its new key.
    auto same = [&](const std::unique_ptr<FieldBase<R>>& existing) {
      if (existing->key == key) return true;
      const auto* typed = dynamic_cast<const FieldOf<R, T>*>(existing.get());
      return typed != nullptr && typed->member == ofRecord;
    };
    auto field = std::make_unique<FieldOf<R, T>>(key, ofRecord);
    auto first = std::find_if(fields.begin(), fields.end(), same);
    if (first == fields.end()) {
      fields.push_back(std::move(field));
      return;
    }
    *first = std::move(field);
    fields.erase(std::remove_if(first + 1, fields.end(), same), fields.end());
  }
  std::vector<std::unique_ptr<FieldBase<R>>> fields;
};

struct FoldedHash {
  size_t operator()(std::string_view s) const noexcept;
};
struct FoldedEqual {
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

// The field tables of record R, built once.
template <class R>
class Binding {
 public:
  Binding() {
    Describer<R> d;
    R::JsonDescribe(d);
    fields_ = std::move(d.fields);
    exact_.reserve(fields_.size());
    folded_.reserve(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i) {
      const FieldBase<R>* f = fields_[i].get();
      exact_.emplace(std::string_view(f->key), std::pair(f, i));
      folded_.emplace(std::string_view(f->key), f);  // the first of equal folded keys wins
      const bool plain = std::none_of(f->key.begin(), f->key.end(), [](char c) {
        return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
      });
      plain_.push_back(plain ? std::string_view(f->key) : std::string_view());
    }
  }
  // `hint` is the position after the last field found in this object: keys
  // mostly come in declaration order, so one comparison usually settles it.
  const FieldBase<R>* Find(std::string_view key, size_t& hint) const {
    if (hint < fields_.size() && fields_[hint]->key == key) return fields_[hint++].get();
    if (auto it = exact_.find(key); it != exact_.end()) {
      hint = it->second.second + 1;
      return it->second.first;
    }
    if (auto it = folded_.find(key); it != folded_.end()) return it->second;
    return nullptr;
  }
  // The field at `hint`, once its key was seen.
  const FieldBase<R>* Take(size_t& hint) const { return fields_[hint++].get(); }
  // The key of the field at `hint` when it is a plain name (what the direct
  // reader may compare the text with as it stands), else empty.
  std::string_view ExpectedKey(size_t hint) const { return hint < plain_.size() ? plain_[hint] : std::string_view(); }
  const std::vector<std::unique_ptr<FieldBase<R>>>& Fields() const { return fields_; }

 private:
  std::vector<std::unique_ptr<FieldBase<R>>> fields_;
  std::vector<std::string_view> plain_;
  std::unordered_map<std::string_view, std::pair<const FieldBase<R>*, size_t>> exact_;
  std::unordered_map<std::string_view, const FieldBase<R>*, FoldedHash, FoldedEqual> folded_;
};

template <class R>
const Binding<R>& BindingOf() {
  static const Binding<R> binding;
  return binding;
}

bool ReadRaw(RawJson& out, const rapidjson::Value& v, ReadError& e);

template <class T>
bool ReadValue(T& out, const rapidjson::Value& v, ReadError& e) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.IsBool()) return e.Fail("a boolean", v);
    out = v.GetBool();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(out, v, e);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!ReadInteger(raw, v, e)) return false;
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!v.IsNumber()) return e.Fail("a number", v);
    if (!FloatFromNumber(out, NumberOf(v))) return e.Fail("a number within the float range", v);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (v.IsNull()) {
      out.clear();
      return true;
    }
    if (!v.IsString()) return e.Fail("a string", v);
    out.assign(v.GetString(), v.GetStringLength());
    return true;
  } else if constexpr (std::is_same_v<T, RawJson>) {
    return ReadRaw(out, v, e);
  } else if constexpr (IsOptional<T>::value) {
    if (v.IsNull()) {
      out.reset();
      return true;
    }
    typename T::value_type value{};
    if (!ReadValue(value, v, e)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (IsShared<T>::value) {
    if (v.IsNull()) {
      out.reset();
      return true;
    }
    auto value = std::make_shared<typename T::element_type>();
    if (!ReadValue(*value, v, e)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (v.IsNull()) {
      out.clear();
      return true;
    }
    if (!v.IsArray()) return e.Fail("an array", v);
    out.clear();
    out.reserve(v.Size());
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
      bool ok;
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        bool element = false;
        ok = ReadValue(element, v[i], e);
        out.push_back(element);
      } else {
        ok = ReadValue(out.emplace_back(), v[i], e);  // read in place: no move per element
      }
      if (!ok) {
        e.PrependIndex(i);
        return false;
      }
    }
    return true;
  } else if constexpr (IsStringMap<T>::value) {
    if (v.IsNull()) {
      out.clear();
      return true;
    }
    if (!v.IsObject()) return e.Fail("an object", v);
    out.clear();
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
      std::string key(it->name.GetString(), it->name.GetStringLength());
      typename T::mapped_type element{};
      if (!ReadValue(element, it->value, e)) {
        e.PrependKey(key);
        return false;
      }
      out.insert_or_assign(std::move(key), std::move(element));
    }
    return true;
  } else if constexpr (Record<T>) {
    if (v.IsNull()) {
      out = T{};
      return true;
    }
    return ReadRecord(out, v, e);
  } else {
    static_assert(Record<T>, "this type has no JSON binding: declare GN_JSON_BIND in it");
    return false;
  }
}

template <class R>
bool ReadRecord(R& out, const rapidjson::Value& v, ReadError& e) {
  if (!v.IsObject()) return e.Fail("an object", v);
  const Binding<R>& binding = BindingOf<R>();
  size_t hint = 0;
  for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
    const std::string_view key(it->name.GetString(), it->name.GetStringLength());
    const FieldBase<R>* field = binding.Find(key, hint);
    if (field == nullptr) continue;  // unknown keys are ignored
    if (!field->Read(out, it->value, e)) {
      e.PrependKey(key);
      return false;
    }
  }
  return true;
}

bool PullRaw(RawJson& out, TextReader& r);

// The same rules as ReadValue, straight from the text.
template <class T>
bool PullValue(T& out, TextReader& r) {
  using Kind = TextReader::Kind;
  const Kind kind = r.Peek();
  if constexpr (std::is_same_v<T, bool>) {
    return kind == Kind::Bool && r.Bool(out);
  } else if constexpr (std::is_integral_v<T>) {
    Number n;
    return kind == Kind::Number && r.ReadNumber(n) && IntegerFromNumber(out, n);
  } else if constexpr (std::is_enum_v<T>) {
    Number n;
    std::underlying_type_t<T> raw{};
    if (kind != Kind::Number || !r.ReadNumber(n) || !IntegerFromNumber(raw, n)) return false;
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    Number n;
    return kind == Kind::Number && r.ReadNumber(n) && FloatFromNumber(out, n);
  } else if constexpr (std::is_same_v<T, RawJson>) {
    return PullRaw(out, r);
  } else {
    if (kind == Kind::Null) {
      if (!r.Null()) return false;
      if constexpr (IsOptional<T>::value || IsShared<T>::value) {
        out.reset();
      } else if constexpr (Record<T>) {
        out = T{};
      } else {
        out.clear();
      }
      return true;
    }
    if constexpr (std::is_same_v<T, std::string>) {
      return kind == Kind::String && r.ReadString(out);
    } else if constexpr (IsOptional<T>::value) {
      typename T::value_type value{};
      if (!PullValue(value, r)) return false;
      out = std::move(value);
      return true;
    } else if constexpr (IsShared<T>::value) {
      auto value = std::make_shared<typename T::element_type>();
      if (!PullValue(*value, r)) return false;
      out = std::move(value);
      return true;
    } else if constexpr (IsVector<T>::value) {
      if (kind != Kind::Array || !r.EnterArray()) return false;
      out.clear();
      for (bool first = true;; first = false) {
        const int next = r.NextElement(first);
        if (next <= 0) return next == 0;
        if constexpr (std::is_same_v<typename T::value_type, bool>) {
          bool element = false;
          if (!PullValue(element, r)) return false;
          out.push_back(element);
        } else if (!PullValue(out.emplace_back(), r)) {
          return false;
        }
      }
    } else if constexpr (IsStringMap<T>::value) {
      if (kind != Kind::Object || !r.EnterObject()) return false;
      out.clear();
      std::string_view key;
      for (bool first = true;; first = false) {
        const int next = r.NextMember(first, key);
        if (next <= 0) return next == 0;
        std::string name(key);
        typename T::mapped_type element{};
        if (!PullValue(element, r)) return false;
        out.insert_or_assign(std::move(name), std::move(element));
      }
    } else if constexpr (Record<T>) {
      if (kind != Kind::Object || !r.EnterObject()) return false;
      const Binding<T>& binding = BindingOf<T>();
      size_t hint = 0;
      std::string_view key;
      for (bool first = true;; first = false) {
        const std::string_view expected = binding.ExpectedKey(hint);
        const int next = r.NextMember(first, expected, key);
        if (next <= 0) return next == 0;
        const FieldBase<T>* field =
            !expected.empty() && key.data() == expected.data() ? binding.Take(hint) : binding.Find(key, hint);
        if (!(field == nullptr ? r.Skip() : field->Pull(out, r))) return false;  // unknown keys are passed over
      }
    } else {
      static_assert(Record<T>, "this type has no JSON binding: declare GN_JSON_BIND in it");
      return false;
    }
  }
}

void WriteRaw(Writer& w, const RawJson& raw);

template <class T>
void WriteValue(Writer& w, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    w.Bool(v);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    w.Int64(v);
  } else if constexpr (std::is_integral_v<T>) {
    w.Uint64(v);
  } else if constexpr (std::is_enum_v<T>) {
    WriteValue(w, static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (std::is_same_v<T, float>) {
    WriteFloat(w, v);
  } else if constexpr (std::is_floating_point_v<T>) {
    WriteDouble(w, static_cast<double>(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    w.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
  } else if constexpr (std::is_same_v<T, RawJson>) {
    WriteRaw(w, v);
  } else if constexpr (std::is_same_v<T, std::monostate>) {
    w.Null();
  } else if constexpr (IsVariant<T>::value) {
    std::visit([&w](const auto& alternative) { WriteValue(w, alternative); }, v);
  } else if constexpr (IsOptional<T>::value || IsShared<T>::value) {
    if (v) {
      WriteValue(w, *v);
    } else {
      w.Null();
    }
  } else if constexpr (IsVector<T>::value) {
    w.StartArray();
    for (const auto& element : v) WriteValue(w, static_cast<const typename T::value_type&>(element));
    w.EndArray();
  } else if constexpr (IsStringMap<T>::value) {
    w.StartObject();
    for (const auto& [key, element] : v) {
      w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
      WriteValue(w, element);
    }
    w.EndObject();
  } else if constexpr (Record<T>) {
    WriteRecord(w, v);
  } else {
    static_assert(Record<T>, "this type has no JSON binding: declare GN_JSON_BIND in it");
  }
}

template <class R>
void WriteRecord(Writer& w, const R& r) {
  w.StartObject();
  for (const auto& field : BindingOf<R>().Fields()) {
    w.Key(field->key.data(), static_cast<rapidjson::SizeType>(field->key.size()));
    field->Write(r, w);
  }
  w.EndObject();
}

}  // namespace detail

// Reads any bindable value (a record, an array of records, a number...) from
// the DOM value `v`. On failure `out` is unchanged and `error` says where and why.
template <class T>
bool TryReadValue(const rapidjson::Value& v, T& out, std::string* error = nullptr) {
  detail::ReadError e;
  T value{};
  if (!detail::ReadValue(value, v, e)) {
    if (error) *error = e.Text();
    return false;
  }
  out = std::move(value);
  return true;
}

// Reads JSON text into a document first, then binds it: the reference for the
// direct reader, and how it explains a failure.
template <class T>
bool TryReadThroughDocument(std::string_view text, T& out, std::string* error = nullptr) {
  rapidjson::Document doc;
  if (!ParseDocument(text, doc, error)) return false;
  return TryReadValue(doc, out, error);
}

// Reads any bindable value from JSON text. On failure `out` is unchanged.
template <class T>
bool TryRead(std::string_view text, T& out, std::string* error = nullptr) {
  {
    T value{};
    detail::TextReader reader(text);
    if (detail::PullValue(value, reader) && reader.AtEnd()) {
      out = std::move(value);
      return true;
    }
  }
  // The direct reader stops at a fault without saying why: the document
  // reader, which holds every rule, reads the text again and tells.
  return TryReadThroughDocument(text, out, error);
}

// Reads the elements of an array from a slice of its text, straight into
// `out` (appended), by the rules of TryRead. The slice starts at an element
// (just after the '[' or after a comma between two elements) and ends just
// before a comma between two elements, or, for the array's last slice
// (`last`), with the closing bracket and what follows it. False when the
// slice breaks a rule or is cut elsewhere; `out` then holds what was read.
template <class T>
bool TryReadArraySlice(std::string_view slice, bool last, std::vector<T>& out) {
  detail::TextReader reader(slice);
  reader.StartInsideArray();
  for (bool first = true;; first = false) {
    const int next = last ? reader.NextElement(first) : reader.NextSliceElement(first);
    if (next < 0) return false;
    if (next == 0) return reader.AtEnd();
    if constexpr (std::is_same_v<T, bool>) {
      bool element = false;
      if (!detail::PullValue(element, reader)) return false;
      out.push_back(element);
    } else if (!detail::PullValue(out.emplace_back(), reader)) {
      return false;
    }
  }
}

// Reads any bindable value from JSON text; throws Error on failure.
template <class T>
T Read(std::string_view text) {
  T value{};
  std::string error;
  if (!TryRead(text, value, &error)) throw Error(error);
  return value;
}

// Writes a value with `w` (to compose larger texts, e.g. request envelopes).
template <class T>
void WriteTo(Writer& w, const T& value) {
  detail::WriteValue(w, value);
}

// The compact JSON text of a value (no spaces).
template <class T>
std::string Write(const T& value) {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  detail::WriteValue(w, value);
  return std::string(buffer.GetString(), buffer.GetSize());
}

// Compact JSON text laid out as StringExtension::FormatJson lays it out: a line
// break after "{", "[" and ",", one before "}" and "]", four spaces a level and
// a space after ":", all outside strings. Returns false (and stops) when a
// closing bracket has no opening one.
bool TryIndent(std::string_view compact, std::string& out);

// TryIndent for text known to be well formed.
std::string Indent(std::string_view compact);

template <class T>
std::string WriteIndented(const T& value) {
  return Indent(Write(value));
}

}  // namespace gn::Json

// Declares the field list of a record; the block that follows holds one
// GN_JSON_FIELD / GN_JSON_KEY / GN_JSON_BASE line per field.
#define GN_JSON_BIND(Type)  \
  using JsonSelf = Type;    \
  template <class JsonDescriberT> \
  static void JsonDescribe(JsonDescriberT& jsonDescriber)

// A field read from and written to the key of its own name.
#define GN_JSON_FIELD(member) jsonDescriber.Field(#member, &JsonSelf::member)
// A field under another key.
#define GN_JSON_KEY(member, key) jsonDescriber.Field(key, &JsonSelf::member)
// All fields of a bound base record.
#define GN_JSON_BASE(Base) Base::JsonDescribe(jsonDescriber)
