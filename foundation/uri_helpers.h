#pragma once
// Links and file addresses:
// - UriQuery splits a URI or app link into its head and its key/value pairs;
// - MakeFileUrl and MakeFileUri turn a local path into a "file://" address and
//   leave addresses that carry a scheme alone (two names, one behaviour);
// - QuarnPath names the app's document, temporary and public downloads folders;
// - IsLoopbackAuthority / IsLoopbackHttpUrl tell the addresses that may go
//   out as plain http (the development server on this machine).
// Positions reported by these helpers count UTF-16 code units.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace gn {

namespace Ext::String {

class UriQuery {
 public:
  struct ParseInfo {
    std::string headText;
    std::string queryText;
    std::map<std::string, std::string> keyValues;
  };

  // The text before the first "?" (all of it when there is none).
  static std::string ExtractHeadText(std::string_view uri);
  // The text after the first "?"; nullopt when there is none.
  static std::optional<std::string> ExtractQueryText(std::string_view uri);

  // Pairs read by the decoding reader. Throws ArgumentError for a key given twice.
  static ParseInfo Parse(std::string_view uri, bool isEncoded);
  // Pairs read by the plain reader (never decodes). Throws ArgumentError for a key given twice.
  static ParseInfo Parse(std::string_view uri);
  static std::map<std::string, std::string> ExtractKeyValues(std::string_view uri);

  // Decoding reader: pieces split at "&", key and value split at the first
  // "=", pieces without "=" skipped, one pair of surrounding double quotes
  // removed from each; the value (never the key) is percent-decoded when
  // isEncoded is true or it holds a "%" ("+" stays "+").
  static void ParseQueryText(std::string_view queryText, std::map<std::string, std::string>& getKeyValues,
                             bool isEncoded);
  // Plain reader: pieces split at "&", each split at every "="; only a piece of
  // exactly two parts is taken, quotes removed, nothing decoded.
  static void ParseQueryText(std::string_view queryText, std::map<std::string, std::string>& getKeyValues);

  // Percent-decoding as URI data: %XX sequences that form UTF-8 become their
  // characters; other sequences stay as written.
  static std::string UnescapeDataString(std::string_view text);
};

}  // namespace Ext::String

namespace detail {
// The file-address rules shared by MakeFileUrl and Ext::String::MakeFileUri.
struct FileAddress {
  static constexpr int FILE_URI_START = 7;  // "file://"
  static constexpr int APK_URI_START = 4;   // "jar:"

  // "file://" + text (see Rebuild in the classes below).
  static std::string Rebuild(std::string_view text, bool isRootSlash);
  static std::string RebuildForWin32_fopen(std::string_view text) { return Rebuild(text, false); }
  static bool IsFileUri(std::string_view text);
  static bool IsApkUri(std::string_view text);
  static bool IsExistScheme(std::string_view text, int& next);
  static bool IsUrl(std::string_view text);
  static bool IsExistWindowsDriver(std::string_view text, int& driverNameIdx, int& next);
};
}  // namespace detail

// Rebuild(text, isRootSlash):
// - an empty text gives "file:///" with the root slash, "file://" without;
// - a text with a scheme (file://, jar:, or "://" within its first ten
//   characters) comes back unchanged;
// - otherwise "file://" + text; with the root slash a Windows drive drops what
//   precedes it ("x/C:/a" -> "file:///C:/a") and a "/" follows "file://".
// IsExistScheme gives `next` = 7 for file://, 4 for jar:, the position after
// "://" otherwise. IsExistWindowsDriver finds ":/" at 1..9 followed by a
// character other than "/".
class MakeFileUrl : public detail::FileAddress {};

namespace Ext::String {
class MakeFileUri : public gn::detail::FileAddress {};
}  // namespace Ext::String

// Whether the host of a URI authority ("user@host:port") is this machine:
// "localhost", a dotted 127.x address or "[::1]", in any letter case.
bool IsLoopbackAuthority(std::string_view authority);
// Whether an address is plain "http://" (scheme in any case) to a loopback host.
bool IsLoopbackHttpUrl(std::string_view url);
// A server address as the game sends requests to it: surrounding blanks
// removed, the scheme read at its very start in any letter case; "https://"
// stays, plain http stays only to a loopback host, any other scheme is
// replaced by "https://" and an address without one gets it in front.
std::string SecureServerAddress(std::string_view address);

class QuarnPath {
 public:
  // The app's persistent data folder (the engine's data folder).
  static std::string DocumentPath();
  // The app's temporary cache folder (the engine's temporary folder).
  static std::string TempPath();
  // The device's public downloads folder, asked of the platform until it
  // answers (the answer is then kept); empty while it does not.
  static std::string PublicDownloadsPath();
};

}  // namespace gn
