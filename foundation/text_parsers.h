#pragma once
// Text across boundaries:
// - NativeStringConverter: zero-terminated byte strings in unmanaged memory
//   for the native libraries, and back (Ext::String::NativeStringConverter
//   adds arrays of them);
// - SimpleScriptParser: keyword=value line scripts (read as data only);
// - VersionParser: dotted version texts as numbers;
// - XmlUtils: child nodes and attributes by local name (pugixml).

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gn {

// A text encoding by code page: ASCII 20127, UTF-8 65001, Latin-1 28591,
// UTF-16 little endian 1200. The system's default multibyte encoding is UTF-8.
struct TextEncoding {
  int codePage = 65001;

  static constexpr TextEncoding ASCII() { return {20127}; }
  static constexpr TextEncoding UTF8() { return {65001}; }
  static constexpr TextEncoding Default() { return {65001}; }
  // Throws ArgumentError for a code page this build does not know.
  static TextEncoding GetEncoding(int codePage);

  // Characters the encoding cannot hold become "?".
  std::string Encode(std::string_view text) const;
  // Bytes the encoding cannot read become "?" (ASCII) or U+FFFD.
  std::string Decode(const uint8_t* bytes, size_t size) const;
};

class NativeStringConverter {
 public:
  // A malloc'ed block with the encoded text and one 0 byte; `len` counts the
  // 0 byte. An empty text gives nullptr and len 0. Free it with FreeNativeStr.
  static char* ToNativeStr(std::string_view managedString, int32_t& len, TextEncoding encoding);
  static char* ToNativeAscii(std::string_view managedString, int32_t& len);
  static char* ToNativeUtf8(std::string_view managedString, int32_t& len);
  static char* ToNativeMBCS(std::string_view managedString, int32_t& len);
  static char* ToNativeMBCS(std::string_view managedString, int32_t& len, int codePage);
  static void FreeNativeStr(char* p);

  // The `len` bytes at p; nullopt for a null pointer.
  static std::optional<std::vector<uint8_t>> ToByte(const char* p, int32_t len);
  // Bytes before the first 0 byte; 0 for a null pointer.
  static int32_t strlen(const char* p);

  static std::string ToManagedString(const char* p);
  static std::string ToManagedStringFromWide(const char16_t* p);
  static std::string ToManagedStringFromEncoding(const char* p, int32_t len, TextEncoding encoding);
  static std::string ToManagedStringFromUtf8(const char* p);
  static std::string ToManagedStringFromUtf8(const char* p, int32_t len);
  static std::string ToManagedStringFromMBCS(const char* p);
  static std::string ToManagedStringFromMBCS(const char* p, int codePage);
  static std::string ToManagedStringFromMBCS(const char* p, int32_t len, int codePage);
};

class SimpleScriptParser {
 public:
  struct Data {
    std::string keyword;
    std::string value;
  };

  // Splits at the first "="; false (and both texts empty) without one. Nothing is trimmed.
  static bool TryParseLine(std::string_view line, Data& data);
  // Every line that TryParseLine accepts, in order.
  static std::vector<Data> Parse(const std::vector<std::string>& lines);
  // The script split at line feeds, empty lines dropped.
  static std::vector<Data> Parse(std::string_view script);
};

namespace Ext::String {

class NativeStringConverter : public gn::NativeStringConverter {
 public:
  // `count` malloc'ed slots, each an ASCII native string of the text (nullptr
  // for an empty one); no terminating slot. Free with ReleaseNativeStringArray.
  static char** AllocNativeStringArray(const std::vector<std::string>& stringArrayManaged);
  static void ReleaseNativeStringArray(char** pptr, int32_t count);
};

using SimpleScriptParser = gn::SimpleScriptParser;

class VersionParser {
 public:
  // One number per "."-separated part; 0 for a part that is no 32-bit integer.
  static std::vector<int32_t> Parse(std::string_view version);
  // Part `at` (the last part when there are fewer); 0 for an empty text or a negative `at`.
  static int32_t ParseAt(std::string_view version, int32_t at);
  static int32_t ParseMajor(std::string_view version) { return ParseAt(version, 0); }
  static int32_t ParseMinor(std::string_view version) { return ParseAt(version, 1); }
};

}  // namespace Ext::String

namespace Ext::Xml {

class XmlUtils {
 public:
  using Nodes = pugi::xml_object_range<pugi::xml_node_iterator>;
  using Attributes = pugi::xml_object_range<pugi::xml_attribute_iterator>;

  // The first node whose local name (the name without its prefix) equals
  // `localName` exactly; a null node when none does or the name is empty.
  static pugi::xml_node GetNode(Nodes nodes, std::string_view localName);
  // All such nodes in order; nullopt (never an empty list) when there is none.
  static std::optional<std::vector<pugi::xml_node>> GetNodes(Nodes nodes, std::string_view localName);
  static pugi::xml_attribute GetAttribute(Attributes attributes, std::string_view localName);
};

}  // namespace Ext::Xml

}  // namespace gn
