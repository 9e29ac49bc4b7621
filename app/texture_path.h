#pragma once
// The value that picture-showing code passes around: a file of the download
// cache (WWWFile::DownloadPath) or an engine texture already in memory.

#include <memory>
#include <optional>
#include <string>

#include "data/cdn/download_path.h"
#include "data/cdn/www_file.h"
#include "foundation/texture_path.h"

namespace gn {

// A download path is read through its null-safe readers.
template <>
struct TexturePathReads<WWWFile::DownloadPath> {
  using Reader = WWWFile_DownloadPathExternalInterface;
  static std::optional<std::string> Url(const WWWFile::DownloadPath& p) { return Reader::Url(&p); }
  static std::optional<std::string> FilePath(const WWWFile::DownloadPath& p) { return Reader::FilePath(&p); }
  static std::optional<std::string> Version(const WWWFile::DownloadPath& p) { return Reader::Version(&p); }
  static bool IsBuildIn(const WWWFile::DownloadPath& p) { return Reader::IsBuiltIn(&p); }
  static bool IsLinked(const WWWFile::DownloadPath& p) { return Reader::IsLinked(&p); }
  static std::optional<WWWFile::LocationList> Locations(const WWWFile::DownloadPath& p) { return Reader::Locations(&p); }
};

using TexturePath = BasicTexturePath<std::shared_ptr<WWWFile::DownloadPath>, WWWFile::TexturePtr>;

}  // namespace gn
