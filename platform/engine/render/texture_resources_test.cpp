/*
 * Writes a good and a broken picture into a temporary resources root, then checks that LoadTexture
 * finds the good one without its extension, returns the same texture while it is held, and gives
 * null for missing, broken and outside paths.
 */
#include "engine/render/texture_resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/resources.h"

namespace engine {
namespace {

TEST(TextureResourcesTest, LoadsPicturesByPathOnceWhileHeld) {
  const std::filesystem::path oldRoot = Resources::Root();
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "texture_resources_test";
  std::filesystem::create_directories(root / "Pictures");
  Texture(2, 1, std::vector<Color32>{{1, 2, 3, 255}, {4, 5, 6, 255}}).SavePNG((root / "Pictures/dot.png").string());
  std::ofstream(root / "Pictures/broken.png") << "not a picture";
  Resources::SetRoot(root);

  auto a = TextureResources::LoadTexture("Pictures/dot");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetPixel(1, 0), Color32(4, 5, 6, 255));
  // The cache holds it weakly; a is what keeps it alive between the calls.
  EXPECT_EQ(TextureResources::LoadTexture("Pictures/dot"), a);  // the same while held
  auto sprite = TextureResources::LoadSprite("Pictures/dot");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture(), a);
  EXPECT_EQ(sprite->rect(), Rect(0, 0, 2, 1));
  EXPECT_FALSE(TextureResources::LoadTexture("Pictures/missing"));
  EXPECT_FALSE(TextureResources::LoadTexture("Pictures/broken"));
  EXPECT_FALSE(TextureResources::LoadTexture("../outside"));

  // The root is shared through static calls, so the old one is put back before the folder goes.
  Resources::SetRoot(oldRoot);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
