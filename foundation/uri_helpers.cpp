/*
 * Takes apart and builds addresses: query strings, file and scheme prefixes, server addresses and
 * the app's folders. The query functions split at the first "?" and share one routine, which hands
 * the query to one of two pair readers with different rules. The file-address functions report
 * positions in UTF-16 units while the text is UTF-8, so an index must be converted before it is
 * used on bytes. Server addresses are moved to https unless they are http to a loopback host. The
 * public downloads folder is asked of Android and kept once known.
 */
#include "foundation/uri_helpers.h"

#include <cctype>

#include "engine/device/android_bridge.h"
#include "engine/device/folders.h"
#include "foundation/ascii.h"
#include "foundation/errors.h"
#include "foundation/string_extension.h"
#include "foundation/utf16.h"

namespace gn {
namespace Ext::String {
namespace {

void AddPair(std::map<std::string, std::string>& map, std::string key, std::string value) {
  // Checked first because emplace would silently keep the old value for a repeated key.
  if (map.count(key) != 0) throw ArgumentError("An item with the same key has already been added. Key: " + key);
  map.emplace(std::move(key), std::move(value));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsEscape(std::string_view s, size_t i) {
  // The length test comes first so that both digits exist before they are read; a trailing "%4" is
  // no escape.
  return i + 2 < s.size() && s[i] == '%' && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0;
}

}  // namespace

std::string UriQuery::ExtractHeadText(std::string_view uri) {
  const size_t q = uri.find('?');
  return std::string(q == std::string_view::npos ? uri : uri.substr(0, q));
}

std::optional<std::string> UriQuery::ExtractQueryText(std::string_view uri) {
  const size_t q = uri.find('?');
  if (q == std::string_view::npos) return std::nullopt;
  // A "?" at the very end gives an empty query, which differs from the missing value returned when
  // there is no "?".
  return std::string(uri.substr(q + 1));
}

namespace {

// Head and query split at the first "?"; `readPairs` fills the map from the query.
template <class ReadPairs>
UriQuery::ParseInfo SplitAndRead(std::string_view uri, ReadPairs readPairs) {
  UriQuery::ParseInfo info;
  const size_t q = uri.find('?');
  if (q == std::string_view::npos) {
    info.headText = std::string(uri);
    return info;
  }
  info.headText = std::string(uri.substr(0, q));
  info.queryText = std::string(uri.substr(q + 1));
  readPairs(info.queryText, info.keyValues);
  return info;
}

}  // namespace

UriQuery::ParseInfo UriQuery::Parse(std::string_view uri, bool isEncoded) {
  return SplitAndRead(uri, [isEncoded](std::string_view query, std::map<std::string, std::string>& map) {
    ParseQueryText(query, map, isEncoded);
  });
}

UriQuery::ParseInfo UriQuery::Parse(std::string_view uri) {
  return SplitAndRead(uri, [](std::string_view query, std::map<std::string, std::string>& map) {
    ParseQueryText(query, map);
  });
}

std::map<std::string, std::string> UriQuery::ExtractKeyValues(std::string_view uri) {
  return Parse(uri, true).keyValues;
}

// Splits each piece at its first "=", so "a=b=c" gives the value "b=c"; a piece without "=" is
// skipped. Quotes are trimmed before decoding, so a quote written as %22 survives. Only values are
// decoded, keys stay as written.
void UriQuery::ParseQueryText(std::string_view queryText, std::map<std::string, std::string>& getKeyValues,
                              bool isEncoded) {
  for (std::string_view piece : StringExtension::SplitAny(queryText, "&")) {
    const size_t eq = piece.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key = StringExtension::TrimChar(piece.substr(0, eq), '"');
    std::string value = StringExtension::TrimChar(piece.substr(eq + 1), '"');
    if (isEncoded || value.find('%') != std::string::npos) value = UnescapeDataString(value);
    AddPair(getKeyValues, std::move(key), std::move(value));
  }
}

// Stricter than the overload with the flag: a piece must split into exactly two parts, so "a=b=c"
// is skipped, and escapes are left undecoded. A repeated key throws in both.
void UriQuery::ParseQueryText(std::string_view queryText, std::map<std::string, std::string>& getKeyValues) {
  for (std::string_view piece : StringExtension::SplitAny(queryText, "&")) {
    const std::vector<std::string_view> parts = StringExtension::SplitAny(piece, "=");
    if (parts.size() != 2) continue;
    AddPair(getKeyValues, StringExtension::TrimChar(parts[0], '"'), StringExtension::TrimChar(parts[1], '"'));
  }
}

// Decodes percent escapes but keeps those that don't form UTF-8: "%C3%A9" becomes one character,
// while "%FF%41" becomes "%FFA". A "+" is not turned into a space.
std::string UriQuery::UnescapeDataString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (!IsEscape(text, i)) {
      out.push_back(text[i++]);
      continue;
    }
    // A run of escapes: decode it, then keep only the bytes that form UTF-8.
    std::string bytes;
    std::vector<size_t> starts;  // where each byte's escape begins in `text`
    size_t j = i;
    // The whole run is gathered before decoding, because one character can be spread over several
    // adjacent escapes.
    while (IsEscape(text, j)) {
      bytes.push_back(static_cast<char>(HexValue(text[j + 1]) * 16 + HexValue(text[j + 2])));
      starts.push_back(j);
      j += 3;
    }
    for (size_t b = 0; b < bytes.size();) {
      size_t length = 1;
      const char32_t cp = Utf16::DecodeAt(bytes, b, length);
      // U+FFFD is the decoder's answer for malformed bytes but can also be genuinely encoded as EF
      // BF BD; comparing the bytes tells the two apart.
      if (cp == 0xFFFD && !(bytes.compare(b, 3, "\xEF\xBF\xBD") == 0)) {
        out.append(text.substr(starts[b], 3));  // not UTF-8: the escape stays as written
        b += 1;
      } else {
        out.append(bytes, b, length);
        b += length;
      }
    }
    i = j;
  }
  return out;
}

}  // namespace Ext::String

namespace detail {
namespace {

// Only the text is lowered, so the prefix must be passed in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool FileAddress::IsFileUri(std::string_view text) { return StartsWithNoCase(text, "file://"); }

bool FileAddress::IsApkUri(std::string_view text) { return StartsWithNoCase(text, "jar:"); }

bool FileAddress::IsExistScheme(std::string_view text, int& next) {
  next = 0;
  if (IsFileUri(text)) {
    next = FILE_URI_START;
    return true;
  }
  if (IsApkUri(text)) {
    next = APK_URI_START;
    return true;
  }
  const size_t at = text.find("://");
  if (at == std::string_view::npos) return false;
  const size_t pos = Utf16::UnitIndex(text, at);
  // A "://" this far in is not taken as the end of a scheme; it may belong to an address inside
  // the text.
  if (pos > 9) return false;
  next = static_cast<int>(pos) + 3;
  return true;
}

bool FileAddress::IsUrl(std::string_view text) {
  int next = 0;
  return IsExistScheme(text, next);
}

// Looks for a drive such as "C:/dir", giving name index 0 and next 3; with a leading slash,
// "/C:/dir" gives 1 and 4. A second slash after ":/" means a scheme and is refused, and so is a
// bare "C:/" with nothing behind it.
bool FileAddress::IsExistWindowsDriver(std::string_view text, int& driverNameIdx, int& next) {
  driverNameIdx = 0;
  next = 0;
  const size_t at = text.find(":/");
  if (at == std::string_view::npos) return false;
  const size_t p = Utf16::UnitIndex(text, at);
  if (p < 1 || p > 9 || at + 2 >= text.size() || text[at + 2] == '/') return false;
  next = static_cast<int>(p) + 2;
  const size_t slash = text.substr(0, at).rfind('/');
  driverNameIdx = slash == std::string_view::npos ? 0 : static_cast<int>(Utf16::UnitIndex(text, slash)) + 1;
  return true;
}

std::string FileAddress::Rebuild(std::string_view text, bool isRootSlash) {
  if (text.empty()) return isRootSlash ? "file:///" : "file://";
  if (IsUrl(text)) return std::string(text);
  std::string builder;
  builder.reserve(512);
  builder = "file://";
  int driverNameIdx = 0, next = 0;
  if (isRootSlash && IsExistWindowsDriver(text, driverNameIdx, next)) {
    builder.push_back('/');
    // The drive index counts UTF-16 units, so it is turned into a byte offset before cutting the
    // UTF-8 text.
    builder.append(text.substr(Utf16::ByteOffset(text, static_cast<size_t>(driverNameIdx))));
  } else {
    builder.append(text);
  }
  if (isRootSlash && builder[FILE_URI_START] != '/') builder.insert(FILE_URI_START, 1, '/');
  return builder;
}

}  // namespace detail

namespace {

std::string& CachedPublicDownloadsPath() {
  static std::string path;  // empty until the platform has answered
  return path;
}

}  // namespace

bool IsLoopbackAuthority(std::string_view authority) {
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // An IPv6 host contains colons itself, so it is read up to "]" before the port is cut at a colon
  // below.
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    return close != std::string_view::npos && LowerAscii(authority.substr(0, close + 1)) == "[::1]";
  }
  const std::string host = LowerAscii(authority.substr(0, authority.find(':')));
  if (host == "localhost") return true;
  // 127.0.0.0/8 written as a dotted address, not a name that begins so.
  if (!host.starts_with("127.")) return false;
  for (char c : host)
    if (c != '.' && !std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsLoopbackHttpUrl(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (url.size() < kScheme.size() || LowerAscii(url.substr(0, kScheme.size())) != kScheme) return false;
  const std::string_view rest = url.substr(kScheme.size());
  // The authority ends at the first "/", "?" or "#", so an "@localhost" later in the path can't be
  // mistaken for the host.
  return IsLoopbackAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

std::string SecureServerAddress(std::string_view address) {
  const std::string trimmed = Utf16::Trim(address);
  std::string_view text = trimmed;
  // A scheme: a letter, then letters, digits, '+', '-' or '.', then "://".
  size_t end = 0;
  while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '+' ||
                               text[end] == '-' || text[end] == '.'))
    ++end;
  const bool hasScheme = end > 0 && std::isalpha(static_cast<unsigned char>(text[0])) &&
                         text.substr(end).starts_with("://");
  if (!hasScheme) return "https://" + trimmed;
  const std::string scheme = LowerAscii(text.substr(0, end));
  const std::string_view rest = text.substr(end + 3);
  if (scheme == "https" || (scheme == "http" && IsLoopbackHttpUrl(text))) return scheme + "://" + std::string(rest);
  return "https://" + std::string(rest);
}

std::string QuarnPath::DocumentPath() { return engine::Folders::DataPath(); }

std::string QuarnPath::TempPath() { return engine::Folders::TemporaryPath(); }

std::string QuarnPath::PublicDownloadsPath() {
  // This is a reference to the static string, so the assignment below fills the cache for later
  // calls. An empty answer doesn't count as cached, and the next call asks again.
  std::string& cached = CachedPublicDownloadsPath();
  if (!cached.empty()) return cached;
  try {
    using engine::AndroidBridge;
    const auto kind = AndroidBridge::GetStatic<std::string>("android.os.Environment", "DIRECTORY_DOWNLOADS");
    const auto folder =
        AndroidBridge::CallStatic<engine::JavaObject>("android.os.Environment", "getExternalStoragePublicDirectory", kind);
    cached = AndroidBridge::Call<std::string>(folder, "getPath");
  } catch (...) {
    // No answer: the folder stays unknown and the next read asks again.
  }
  return cached;
}

}  // namespace gn
