/*
 * Checks the picture value in its two states, texture only and download path only, using fakes
 * that supply just the accessors and ToString the template calls.
 */
#include "foundation/texture_path.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gn {
namespace {

struct FakeDownloadPath {
  std::string Url() const { return "https://cdn.example/a.i.bytes"; }
  std::string FilePath() const { return "/data/gn/image/a.i.bytes"; }
  std::string Version() const { return "3"; }
  bool IsBuildIn() const { return false; }
  bool IsLinked() const { return true; }
  std::vector<std::string> Locations() const { return {"cdn"}; }
  std::string ToString() const { return "a.i.bytes"; }
};

struct FakeTexture {
  std::string ToString() const { return "banner (Texture2D)"; }
};

using TexturePath = BasicTexturePath<std::shared_ptr<FakeDownloadPath>, std::shared_ptr<FakeTexture>>;

TEST(TexturePathTest, FromATextureHasNoDownloadPath) {
  const TexturePath path(std::make_shared<FakeTexture>());
  EXPECT_FALSE(path.IsUsingDownloadPath());
  // With no path, a read returns the value-initialised result type of the accessor: an empty
  // string, false or an empty list.
  EXPECT_EQ(path.Url(), "");
  EXPECT_FALSE(path.IsBuildIn());
  EXPECT_FALSE(path.IsLinked());
  EXPECT_TRUE(path.Locations().empty());
  EXPECT_NE(path.DefaultTexture(), nullptr);
  EXPECT_EQ(path.ToString(), "{downloadPath:, rawTexture:banner (Texture2D)}");
}

TEST(TexturePathTest, FromADownloadPathReadsThroughIt) {
  const auto download = std::make_shared<FakeDownloadPath>();
  // This form of initialisation compiles only while the constructor from a path stays implicit.
  const TexturePath path = download;
  EXPECT_TRUE(path.IsUsingDownloadPath());
  EXPECT_EQ(path.FilePath(), "/data/gn/image/a.i.bytes");
  EXPECT_EQ(path.Version(), "3");
  EXPECT_TRUE(path.IsLinked());
  // Shared pointers compare by address, so this shows that the conversion hands back the same
  // object and not a copy of it.
  EXPECT_EQ(static_cast<std::shared_ptr<FakeDownloadPath>>(path), download);
  EXPECT_EQ(TexturePath(path).ToString(), "{downloadPath:a.i.bytes, rawTexture:}");
}

}  // namespace
}  // namespace gn
