/*
 * Converts text between UTF-8 strings, other encodings and malloc'ed native blocks, and picks
 * apart keyword scripts, dotted versions and XML names. The native string functions funnel into
 * one encoding and one decoding routine, with TextEncoding doing the byte work. Native blocks and
 * arrays belong to the caller until handed back to the matching release function. The parsers keep
 * no state between calls, and the XML lookups share one rule for stripping prefixes.
 */
#include "foundation/text_parsers.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "foundation/errors.h"
#include "foundation/string_extension.h"
#include "foundation/utf16.h"

namespace gn {

TextEncoding TextEncoding::GetEncoding(int codePage) {
  // A new code page needs a case here and in both Encode and Decode, whose default branches stand
  // for different encodings: UTF-16 in Encode, UTF-8 in Decode.
  switch (codePage) {
    case 20127:
    case 65001:
    case 28591:
    case 1200:
      return TextEncoding{codePage};
    default:
      throw ArgumentError("unknown code page " + std::to_string(codePage));
  }
}

std::string TextEncoding::Encode(std::string_view text) const {
  // UTF-8 text is copied as it stands, without checking that it is well formed.
  if (codePage == 65001) return std::string(text);
  std::string out;
  out.reserve(text.size());
  // The loop runs over UTF-16 units, not characters, so a character above U+FFFF is a surrogate
  // pair and turns into two question marks in ASCII or Latin-1.
  for (char16_t u : Utf16::ToUtf16(text)) {
    switch (codePage) {
      case 20127:
        out.push_back(u < 0x80 ? static_cast<char>(u) : '?');
        break;
      case 28591:
        out.push_back(u < 0x100 ? static_cast<char>(u) : '?');
        break;
      default:  // 1200
        // Low byte first: U+20AC is written as AC 20.
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
        break;
    }
  }
  return out;
}

std::string TextEncoding::Decode(const uint8_t* bytes, size_t size) const {
  std::string out;
  out.reserve(size);
  switch (codePage) {
    case 20127:
      for (size_t i = 0; i < size; ++i) out.push_back(bytes[i] < 0x80 ? static_cast<char>(bytes[i]) : '?');
      break;
    case 28591:
      // Latin-1 byte values equal their code points, so byte E9 is appended as U+00E9, which is C3
      // A9 in UTF-8.
      for (size_t i = 0; i < size; ++i) Utf16::AppendUtf8(out, bytes[i]);
      break;
    case 1200: {
      std::u16string units;
      // The bound i + 1 < size stops before an odd last byte; that half unit becomes a single
      // U+FFFD below.
      for (size_t i = 0; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
      if (size % 2 != 0) units.push_back(0xFFFD);
      out = Utf16::FromUtf16(units);
      break;
    }
    default: {  // UTF-8: a byte that is no UTF-8 becomes U+FFFD
      const std::string_view s(reinterpret_cast<const char*>(bytes), size);
      for (size_t pos = 0; pos < s.size();) {
        // DecodeAt reports through `length` how many bytes it consumed, and the loop advances by
        // that amount.
        size_t length = 1;
        Utf16::AppendUtf8(out, Utf16::DecodeAt(s, pos, length));
        pos += length;
      }
      break;
    }
  }
  return out;
}

char* NativeStringConverter::ToNativeStr(std::string_view managedString, int32_t& len, TextEncoding encoding) {
  // Cleared before anything can throw, so both the empty case and a failure leave the caller with
  // 0.
  len = 0;
  if (managedString.empty()) return nullptr;
  const std::string encoded = encoding.Encode(managedString);
  // `len` also counts the 0 byte, so the encoded text may hold at most INT32_MAX - 1 bytes; with
  // 2147483647 the sum would no longer fit.
  if (encoded.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
  char* block = static_cast<char*>(std::malloc(encoded.size() + 1));
  if (block == nullptr) throw std::bad_alloc();
  std::memcpy(block, encoded.data(), encoded.size());
  block[encoded.size()] = '\0';
  len = static_cast<int32_t>(encoded.size() + 1);
  return block;
}

char* NativeStringConverter::ToNativeAscii(std::string_view managedString, int32_t& len) {
  return ToNativeStr(managedString, len, TextEncoding::ASCII());
}

char* NativeStringConverter::ToNativeUtf8(std::string_view managedString, int32_t& len) {
  return ToNativeStr(managedString, len, TextEncoding::UTF8());
}

char* NativeStringConverter::ToNativeMBCS(std::string_view managedString, int32_t& len) {
  return ToNativeStr(managedString, len, TextEncoding::Default());
}

char* NativeStringConverter::ToNativeMBCS(std::string_view managedString, int32_t& len, int codePage) {
  return ToNativeStr(managedString, len, TextEncoding::GetEncoding(codePage));
}

// The blocks come from malloc, so they must go back through std::free and not delete. A null
// pointer is accepted and does nothing.
void NativeStringConverter::FreeNativeStr(char* p) { std::free(p); }

std::optional<std::vector<uint8_t>> NativeStringConverter::ToByte(const char* p, int32_t len) {
  // Null and empty stay distinct: a null pointer gives nullopt, while a valid pointer with a zero
  // or negative length gives an empty vector.
  if (p == nullptr) return std::nullopt;
  if (len <= 0) return std::vector<uint8_t>();
  return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(p), reinterpret_cast<const uint8_t*>(p) + len);
}

int32_t NativeStringConverter::strlen(const char* p) {
  // The std:: qualifier matters: inside the class a plain strlen names this function, which would
  // then call itself without end.
  return p == nullptr ? 0 : static_cast<int32_t>(std::strlen(p));
}

std::string NativeStringConverter::ToManagedString(const char* p) { return ToManagedStringFromUtf8(p); }

std::string NativeStringConverter::ToManagedStringFromWide(const char16_t* p) {
  if (p == nullptr) return {};
  // The view built from a bare pointer ends at the first zero unit, so the text must be
  // zero-terminated.
  return Utf16::FromUtf16(std::u16string_view(p));
}

std::string NativeStringConverter::ToManagedStringFromEncoding(const char* p, int32_t len, TextEncoding encoding) {
  if (p == nullptr || len <= 0) return {};
  return encoding.Decode(reinterpret_cast<const uint8_t*>(p), static_cast<size_t>(len));
}

std::string NativeStringConverter::ToManagedStringFromUtf8(const char* p) {
  // For a null p, strlen gives 0 and the call below returns an empty string, so no separate check
  // is needed here.
  return ToManagedStringFromEncoding(p, strlen(p), TextEncoding::UTF8());
}

std::string NativeStringConverter::ToManagedStringFromUtf8(const char* p, int32_t len) {
  return ToManagedStringFromEncoding(p, len, TextEncoding::UTF8());
}

std::string NativeStringConverter::ToManagedStringFromMBCS(const char* p) {
  return ToManagedStringFromEncoding(p, strlen(p), TextEncoding::Default());
}

std::string NativeStringConverter::ToManagedStringFromMBCS(const char* p, int codePage) {
  return ToManagedStringFromEncoding(p, strlen(p), TextEncoding::GetEncoding(codePage));
}

std::string NativeStringConverter::ToManagedStringFromMBCS(const char* p, int32_t len, int codePage) {
  return ToManagedStringFromEncoding(p, len, TextEncoding::GetEncoding(codePage));
}

bool SimpleScriptParser::TryParseLine(std::string_view line, Data& data) {
  // Only the first "=" separates: "a=b=c" gives keyword "a" and value "b=c". A line such as "=x"
  // is accepted with an empty keyword.
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    data = Data{};
    return false;
  }
  data.keyword = std::string(line.substr(0, eq));
  data.value = std::string(line.substr(eq + 1));
  return true;
}

std::vector<SimpleScriptParser::Data> SimpleScriptParser::Parse(const std::vector<std::string>& lines) {
  std::vector<Data> out;
  Data data;
  for (const std::string& line : lines) {
    // `data` is reused after being moved from; this works because TryParseLine assigns both texts
    // or resets them on every call.
    if (TryParseLine(line, data)) out.push_back(std::move(data));
  }
  return out;
}

std::vector<SimpleScriptParser::Data> SimpleScriptParser::Parse(std::string_view script) {
  std::vector<std::string> lines;
  for (std::string_view line : Ext::String::StringExtension::SplitAny(script, "\n")) {
    // Skipping empty lines only saves a copy, since without an "=" they would be rejected anyway.
    if (!line.empty()) lines.emplace_back(line);
  }
  return Parse(lines);
}

namespace Ext::String {

char** NativeStringConverter::AllocNativeStringArray(const std::vector<std::string>& stringArrayManaged) {
  const size_t count = stringArrayManaged.size();
  // calloc zeroes the slots, which lets the cleanup below run over a half-filled array. At least
  // one slot is requested because calloc may return null for a size of 0, and that would be
  // mistaken for running out of memory.
  char** slots = static_cast<char**>(std::calloc(count == 0 ? 1 : count, sizeof(char*)));
  if (slots == nullptr) throw std::bad_alloc();
  try {
    for (size_t i = 0; i < count; ++i) {
      int32_t len = 0;
      slots[i] = ToNativeStr(stringArrayManaged[i], len, TextEncoding::ASCII());
    }
  } catch (...) {
    ReleaseNativeStringArray(slots, static_cast<int32_t>(count));  // the slots not yet filled are null
    throw;
  }
  return slots;
}

void NativeStringConverter::ReleaseNativeStringArray(char** pptr, int32_t count) {
  if (pptr == nullptr) return;
  // `count` must be the size of the array that was allocated, as no end marker exists. Slots of
  // empty texts are null, which FreeNativeStr accepts.
  for (int32_t i = 0; i < count; ++i) FreeNativeStr(pptr[i]);
  std::free(pptr);
}

namespace {

int32_t ParseInt32(std::string_view part) {
  int32_t v = 0;
  return StringExtension::TryParseInt32(part, v) ? v : 0;
}

}  // namespace

std::vector<int32_t> VersionParser::Parse(std::string_view version) {
  std::vector<int32_t> out;
  if (version.empty()) return out;
  // A bad part keeps its place as 0, so later parts do not shift: "1.x.3" gives 1, 0, 3.
  for (std::string_view part : StringExtension::SplitAny(version, ".")) out.push_back(ParseInt32(part));
  return out;
}

int32_t VersionParser::ParseAt(std::string_view version, int32_t at) {
  if (version.empty() || at < 0) return 0;
  // Element k runs from one past the k-th separating dot to the next; the
  // first search starts at index 1, so a leading dot separates nothing.
  size_t begin = 0;
  size_t dot = version.find('.', 1);
  // For "1.20.3" and at = 1, begin moves from 0 to 2 and dot from 1 to 4, giving "20". The loop
  // also stops when the dots run out, so at = 5 gives 3, and the minor number of "7" is 7, not 0.
  for (int32_t k = 0; k < at && dot != std::string_view::npos; ++k) {
    begin = dot + 1;
    dot = version.find('.', dot + 1);
  }
  const std::string_view element =
      dot == std::string_view::npos ? version.substr(begin) : version.substr(begin, dot - begin);
  return ParseInt32(element);
}

}  // namespace Ext::String

namespace Ext::Xml {
namespace {

// Cuts at the first colon: "a:b" gives "b", and a name without one is returned whole. The result
// is a view into `name`, not a copy.
std::string_view LocalName(const char* name) {
  const std::string_view n(name);
  const size_t colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

}  // namespace

pugi::xml_node XmlUtils::GetNode(Nodes nodes, std::string_view localName) {
  // pugixml gives text and comment nodes an empty name, so without this check an empty `localName`
  // would match them.
  if (localName.empty()) return {};
  for (pugi::xml_node node : nodes) {
    if (LocalName(node.name()) == localName) return node;
  }
  return {};
}

std::optional<std::vector<pugi::xml_node>> XmlUtils::GetNodes(Nodes nodes, std::string_view localName) {
  if (localName.empty()) return std::nullopt;
  // The nodes are handles into the document, so the list is usable only while that document is
  // alive.
  std::vector<pugi::xml_node> found;
  for (pugi::xml_node node : nodes) {
    if (LocalName(node.name()) == localName) found.push_back(node);
  }
  if (found.empty()) return std::nullopt;
  return found;
}

pugi::xml_attribute XmlUtils::GetAttribute(Attributes attributes, std::string_view localName) {
  if (localName.empty()) return {};
  // Prefixes do not take part in the match: with both "x:id" and "id" present, looking for "id"
  // returns whichever comes first.
  for (pugi::xml_attribute attribute : attributes) {
    if (LocalName(attribute.name()) == localName) return attribute;
  }
  return {};
}

}  // namespace Ext::Xml
}  // namespace gn
