#pragma once
// One media file as the content controls know it: its url, the local file it
// is kept in, the version it must have and whether the package carries it.
// Shared paths of one url use one local file: the first path registered for a
// url keeps the file, later ones are linked to it.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/cdn/www_file.h"

namespace gn {

class WWWFile::DownloadPath {
 public:
  enum class STATUS : int32_t { InvalidUrl = -1, Duplicated = -2, AlreadyExists = -3, None = 0, NotInstalled = 1, Linked = 2 };
  using UrlCheckerCallback = std::function<bool(const std::string& url)>;

  DownloadPath(TYPE type, std::string url);
  DownloadPath(TYPE type, std::string url, std::optional<std::string> filePath, std::optional<std::string> version,
               bool shared);

  // None for an absent path; for a built-in one its first location's url;
  // otherwise the file URI of its file.
  static std::optional<std::string> GetFileInstalledUri(const DownloadPath* path, bool isRootSlash);
  static void ClearShared();

  STATUS CheckStatus(const std::string& url, const UrlCheckerCallback& urlChecker,
                     std::set<std::string>* duplicationChecker) const;

  const std::string& UnsafeAccess_Url() const { return _url; }
  const std::optional<std::string>& UnsafeAccess_FilePath() const { return _filePath; }
  const std::optional<std::string>& UnsafeAccess_Version() const { return _version; }
  bool UnsafeAccess_IsBuiltIn() const { return _isBuiltIn; }
  bool UnsafeAccess_Shared() const { return _shared; }
  bool UnsafeAccess_IsLinked() const { return _isLinked; }
  const LocationList& UnsafeAccess_Locations() const { return _locations; }
  TYPE UnsafeAccess_Type() const { return _type; }
  // Puts a URL-table entry's url and version into the path; the built-in flag,
  // the file and the link stay.
  void UnsafeAccess_SetUrl(std::string url, std::optional<std::string> version);

  std::string ToString() const;

 private:
  void Setup(TYPE type, std::string url, std::optional<std::string> filePath, std::optional<std::string> version,
             bool shared);

  std::string _url;
  std::optional<std::string> _filePath;
  std::optional<std::string> _version;
  bool _isBuiltIn = false;
  bool _shared = false;
  bool _isLinked = false;
  LocationList _locations;
  TYPE _type = TYPE::Bytes;
};

// Null-safe readers of a download path.
class WWWFile_DownloadPathExternalInterface {
 public:
  using Path = WWWFile::DownloadPath;
  static WWWFile::TYPE Type(const Path* path) { return path ? path->UnsafeAccess_Type() : WWWFile::TYPE::Bytes; }
  static std::optional<std::string> Url(const Path* path) {
    return path ? std::optional<std::string>(path->UnsafeAccess_Url()) : std::nullopt;
  }
  static std::optional<std::string> FilePath(const Path* path) {
    return path ? path->UnsafeAccess_FilePath() : std::nullopt;
  }
  static std::optional<std::string> Version(const Path* path) {
    return path ? path->UnsafeAccess_Version() : std::nullopt;
  }
  static std::optional<WWWFile::LocationList> Locations(const Path* path) {
    return path ? std::optional<WWWFile::LocationList>(path->UnsafeAccess_Locations()) : std::nullopt;
  }
  static bool IsBuiltIn(const Path* path) { return path && path->UnsafeAccess_IsBuiltIn(); }
  static bool Shared(const Path* path) { return path && path->UnsafeAccess_Shared(); }
  static bool IsLinked(const Path* path) { return path && path->UnsafeAccess_IsLinked(); }
};

}  // namespace gn
