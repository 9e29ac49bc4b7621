#pragma once
// The value that picture-showing code passes around: a downloadable file of
// the download cache, or a texture already in memory.
//
// The download-cache path and the engine texture belong to later layers, so
// this is a template over their (nullable, pointer-like) handles; the game
// names it once both exist (TexturePath, app/texture_path.h). The path is read
// through TexturePathReads<Path>, which by default calls the path's own Url(),
// FilePath(), Version(), IsBuildIn(), IsLinked() and Locations(); a path type
// with other accessors specialises it. Without a path the reads give their
// empty value.

#include <string>
#include <type_traits>
#include <utility>

#include "foundation/format.h"

namespace gn {

template <class Path>
struct TexturePathReads {
  static auto Url(const Path& p) { return p.Url(); }
  static auto FilePath(const Path& p) { return p.FilePath(); }
  static auto Version(const Path& p) { return p.Version(); }
  static bool IsBuildIn(const Path& p) { return p.IsBuildIn(); }
  static bool IsLinked(const Path& p) { return p.IsLinked(); }
  static auto Locations(const Path& p) { return p.Locations(); }
};

template <class DownloadPathPtr, class TexturePtr>
class BasicTexturePath {
 public:
  DownloadPathPtr downloadPath{};
  TexturePtr rawTexture{};

  BasicTexturePath() = default;
  explicit BasicTexturePath(TexturePtr texture) : rawTexture(std::move(texture)) {}
  BasicTexturePath(DownloadPathPtr path, TexturePtr texture) : downloadPath(std::move(path)), rawTexture(std::move(texture)) {}
  // From a download path alone, as the implicit conversion of the system.
  BasicTexturePath(DownloadPathPtr path) : downloadPath(std::move(path)) {}  // NOLINT: implicit

  operator DownloadPathPtr() const { return downloadPath; }  // NOLINT: implicit

  bool IsUsingDownloadPath() const { return static_cast<bool>(downloadPath); }

  auto Url() const { return Read([](const auto& p) { return Reads::Url(p); }); }
  auto FilePath() const { return Read([](const auto& p) { return Reads::FilePath(p); }); }
  auto Version() const { return Read([](const auto& p) { return Reads::Version(p); }); }
  bool IsBuildIn() const { return Read([](const auto& p) { return Reads::IsBuildIn(p); }); }
  bool IsLinked() const { return Read([](const auto& p) { return Reads::IsLinked(p); }); }
  auto Locations() const { return Read([](const auto& p) { return Reads::Locations(p); }); }

  const TexturePtr& DefaultTexture() const { return rawTexture; }

  // "{downloadPath:..., rawTexture:...}"; an absent part is empty.
  std::string ToString() const {
    return Format("{{downloadPath:{0}, rawTexture:{1}}}", Text(downloadPath), Text(rawTexture));
  }

 private:
  using Reads = TexturePathReads<std::decay_t<decltype(*std::declval<DownloadPathPtr>())>>;
  template <class F>
  auto Read(F f) const {
    using R = std::decay_t<decltype(f(*downloadPath))>;
    return downloadPath ? f(*downloadPath) : R{};
  }
  template <class P>
  static FormatArg Text(const P& p) {
    return p ? MakeFormatArg(*p) : FormatArg();
  }
};

}  // namespace gn
