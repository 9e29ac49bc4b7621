#pragma once
// The stand-in content delivery network: GET kPathPrefix + <path> answers the
// file <content folder>/<path> byte for byte. A file's version side file is
// just another file (<path>.ver) and is served the same way. Paths must stay
// inside the content folder: "..", ".", empty segments, backslashes and
// absolute paths are refused with 404, as is anything a symbolic link leads
// outside of it. A second, shared media folder may be given: a path not
// found in the content folder is looked up there under the same rules (the
// sample media are the same for every server, the asset list is not).
//
// The asset list is the file kAssetListFile of the content folder: one JSON
// object {"version":N,"context":{...}}, served like any file and read by
// AssetListJson() for the game command that answers it.
//
// Tests can make the server cut a file short: Truncate(path, bytes) sends only
// the first bytes of it, either announcing the whole length and closing the
// connection early, or as a chunked answer that ends cleanly but short; or
// trickle it: the whole file, `bytes` bytes a second (Cut::Trickle).

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace gn::devserver {

class Cdn {
 public:
  static constexpr const char* kPathPrefix = "/cdn/";
  static constexpr const char* kAssetListFile = "assets.json";

  explicit Cdn(std::string contentFolder, std::string mediaFolder = {})
      : folder_(std::move(contentFolder)), media_(std::move(mediaFolder)) {}

  void Register(httplib::Server& server);
  // The asset list's text; none when the content folder has none.
  std::optional<std::string> AssetListJson() const;
  // Its "version": the current asset version; none without a readable list.
  std::optional<int32_t> AssetListVersion() const;

  // The file a request path (after kPathPrefix) names, or none when the path
  // is refused or names no regular file inside the content folder (or the
  // media folder).
  std::optional<std::string> Resolve(const std::string& relative) const;

  enum class Cut { CloseEarly, ShortChunked, Trickle };
  void Truncate(const std::string& relative, size_t bytes, Cut cut = Cut::CloseEarly);
  void ClearTruncations();

  // GET requests seen for a path (whether answered or refused).
  int RequestCount(const std::string& relative) const;
  // Every GET path in the order the requests came.
  std::vector<std::string> RequestOrder() const;
  const std::string& ContentFolder() const { return folder_; }
  // Appends each GET path, one a line, to `file` from now on (empty: no log).
  void SetRequestLog(std::string file) { log_ = std::move(file); }

 private:
  struct Truncation {
    size_t bytes = 0;
    Cut cut = Cut::CloseEarly;
  };
  std::string folder_;
  std::string media_;
  std::string log_;
  mutable std::mutex mutex_;
  std::map<std::string, Truncation> truncations_;
  std::map<std::string, int> requests_;
  std::vector<std::string> requestOrder_;
};

}  // namespace gn::devserver
