/*
 * Works out where a download comes from and where it is stored, and whether it is still needed.
 * Setup derives the location from the version and, for shared paths, looks the URL up in one
 * process-wide map, so that later paths with that URL link to the first one's file. CheckStatus
 * then sorts a path into installed, linked, repeated or to be fetched.
 */
#include "data/cdn/download_path.h"

#include <algorithm>
#include <map>

#include "foundation/format.h"
#include "foundation/io/storage.h"
#include "foundation/uri_helpers.h"

namespace gn {

namespace {

std::map<std::string, std::string>& SharedUrlMap() {
  static std::map<std::string, std::string> map;
  return map;
}

}  // namespace

WWWFile::DownloadPath::DownloadPath(TYPE type, std::string url) {
  Setup(type, std::move(url), std::nullopt, std::nullopt, false);
}

WWWFile::DownloadPath::DownloadPath(TYPE type, std::string url, std::optional<std::string> filePath,
                                    std::optional<std::string> version, bool shared) {
  Setup(type, std::move(url), std::move(filePath), std::move(version), shared);
}

void WWWFile::DownloadPath::Setup(TYPE type, std::string url, std::optional<std::string> filePath,
                                  std::optional<std::string> version, bool shared) {
  _url = std::move(url);
  _type = type;
  _version = std::move(version);
  _isBuiltIn = _version.has_value() && Location::IsBuiltIn(_version);
  // Sharing needs a file path, since that path is what the map records for the URL.
  _shared = shared && filePath.has_value();
  _isLinked = false;
  if (!_shared) {
    _filePath = std::move(filePath);
  } else if (auto it = SharedUrlMap().find(_url); it != SharedUrlMap().end()) {
    // The path passed in is dropped. If a URL was first shared with x.bin and now comes with
    // y.bin, this object uses x.bin and is marked as linked.
    _filePath = it->second;
    _isLinked = true;
  } else {
    _filePath = std::move(filePath);
    SharedUrlMap().emplace(_url, *_filePath);
  }
  _locations = {_isBuiltIn ? Location::CreateBuiltIn(ToBuiltInUrl(_filePath.value_or("")))
                           : Location::CreateNet(_url, !_version.has_value())};
}

std::optional<std::string> WWWFile::DownloadPath::GetFileInstalledUri(const DownloadPath* path, bool isRootSlash) {
  if (path == nullptr) return std::nullopt;
  if (path->_isBuiltIn) {
    if (path->_locations.empty()) return std::nullopt;
    return path->_locations.front().url;
  }
  return Ext::String::MakeFileUri::Rebuild(path->_filePath.value_or(""), isRootSlash);
}

// Objects built earlier keep their path and link flag, as both are stored in them; only later ones
// start afresh.
void WWWFile::DownloadPath::ClearShared() { SharedUrlMap().clear(); }

WWWFile::DownloadPath::STATUS WWWFile::DownloadPath::CheckStatus(const std::string& url,
                                                                 const UrlCheckerCallback& urlChecker,
                                                                 std::set<std::string>* duplicationChecker) const {
  const std::string filePath = _filePath.value_or("");
  bool linkedToInstall = false;
  if (_isLinked) {
    // An installed linked file returns before the URL check and leaves the duplication set
    // untouched.
    if (FileExists(filePath, _version)) return STATUS::Linked;
    linkedToInstall = true;
  }
  if (urlChecker && !urlChecker(url)) return STATUS::InvalidUrl;
  if (duplicationChecker != nullptr) {
    std::string path = filePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    // Slashes and letter case of the path are evened out, so Data\A.bin and data/a.bin make the
    // same key for one URL. The URL itself is compared as it stands.
    std::string key = Format("{0}&{1}", url, path);
    // A linked path that repeats a key is reported as Linked, because it expects to share its
    // file.
    if (duplicationChecker->count(key) != 0) return _isLinked ? STATUS::Linked : STATUS::Duplicated;
    duplicationChecker->insert(std::move(key));
  }
  // The file was already looked for above and not found, so it is not checked again.
  if (linkedToInstall) return STATUS::NotInstalled;
  return FileExists(filePath, _version) ? STATUS::AlreadyExists : STATUS::NotInstalled;
}

void WWWFile::DownloadPath::UnsafeAccess_SetUrl(std::string url, std::optional<std::string> version) {
  _version = std::move(version);
  _url = std::move(url);
  _locations = {Location::CreateAuto(_filePath.value_or(""), _url, _version)};
}

std::string WWWFile::DownloadPath::ToString() const {
  return "{url:\"" + _url + "\", filePath:\"" + _filePath.value_or("") + "\", version:\"" + _version.value_or("") +
         "\", isLinked:" + (_isLinked ? "True" : "False") + ", isBuiltIn:" + (_isBuiltIn ? "True" : "False") + "}";
}

bool WWWFile::DownloadPathExists(const DownloadPath* path, const std::optional<std::string>& versionPath) {
  if (path == nullptr) return false;
  const std::optional<std::string>& filePath = path->UnsafeAccess_FilePath();
  if (!filePath || !Ext::IO::Storage::Exists(*filePath)) return false;
  // Without a version, the file's existence is enough. With one, the side file must match too, at
  // versionPath or else at the path derived from the file's own.
  if (!path->UnsafeAccess_Version()) return true;
  return VersionExists(versionPath.value_or(MakeVersionPath(*filePath)), *path->UnsafeAccess_Version());
}

}  // namespace gn
