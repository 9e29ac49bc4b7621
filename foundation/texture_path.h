#pragma once
// The value that picture-showing code passes around: a downloadable file of
// the download cache, or a texture already in memory.
//
// The download-cache path and the engine texture belong to later layers, so
// this is a template over their (nullable, pointer-like) handles; the game
// names it once both exist:
//   using TexturePath = gn::BasicTexturePath<std::shared_ptr<WWWFile::DownloadPath>, engine::Ref<engine::Texture>>;
// The path type offers Url(), FilePath(), Version(), IsBuildIn(), IsLinked()
// and Locations(); the reads below give their empty value without a path.

#include <string>
#include <type_traits>

#include "foundation/format.h"

namespace gn {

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

  auto Url() const { return Read([](const auto& p) { return p.Url(); }); }
  auto FilePath() const { return Read([](const auto& p) { return p.FilePath(); }); }
  auto Version() const { return Read([](const auto& p) { return p.Version(); }); }
  bool IsBuildIn() const { return Read([](const auto& p) { return p.IsBuildIn(); }); }
  bool IsLinked() const { return Read([](const auto& p) { return p.IsLinked(); }); }
  auto Locations() const { return Read([](const auto& p) { return p.Locations(); }); }

  const TexturePtr& DefaultTexture() const { return rawTexture; }

  // "{downloadPath:..., rawTexture:...}"; an absent part is empty.
  std::string ToString() const {
    return Format("{{downloadPath:{0}, rawTexture:{1}}}", Text(downloadPath), Text(rawTexture));
  }

 private:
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
