/*
 * Checks that a pool of graphic caches hands out its entries by index and position, and that a
 * cache passes sprite, clip and play state on to its components. The fixture builds the pool by
 * hand under an inactive root: components are added and wired, Prepare receives the cache list,
 * and activating the root comes last. Tests reach the caches through ShowCache or by iterating the
 * pool; the order of the list given to Prepare is the index in both.
 */
#include "app/ui/kit/canvas/image_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/render/texture.h"

namespace gn::Ext::Quarn3D::UI::Pool {
namespace {

// An animated image pool of two animated image caches and one plain cache,
// sharing a list of three sprites.
class ImagePoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* root = engine::GameObject::Create("particles");
    root->AddComponent<engine::RectTransform>();
    root->SetActive(false);
    pool = root->AddComponent<AnimatedImagePool>();
    auto* list = root->AddComponent<SpritesComponent>();
    auto texture = std::make_shared<engine::Texture>(96, 32);
    // Cuts the 96 wide texture into three 32 wide sprites starting at x = 0, 32 and 64, so each
    // index has a sprite of its own.
    for (int i = 0; i < 3; ++i) list->sprites.emplace_back(engine::Sprite::Create(texture, {i * 32.0f, 0, 32, 32}));
    pool->sprites = list;
    std::vector<Quarn3D::PoolCache*> caches;
    for (int i = 0; i < 2; ++i) {
      engine::GameObject* go = engine::GameObject::Create("p", root->transform());
      go->AddComponent<engine::RectTransform>();
      auto* image = go->AddComponent<engine::Image>();
      auto* anim = go->AddComponent<engine::Animation>();
      // The order matters: pop becomes clip 0 and spin clip 1, and a test below selects clip 1 and
      // expects spin.
      for (const char* name : {"pop", "spin"}) anim->AddClip(std::make_shared<engine::AnimationClip>(name, 1.0f));
      auto* clips = go->AddComponent<AnimationClips>();
      clips->_animation = anim;
      auto* cache = go->AddComponent<AnimatedImageCache>();
      cache->graphic = image;
      cache->anims = clips;
      caches.push_back(cache);
    }
    // Goes in last, at index 2, where ShowCache and the iteration must answer null for it.
    caches.push_back(engine::GameObject::Create("plain", root->transform())->AddComponent<Quarn3D::PoolCache>());
    pool->Prepare(root->transform(), caches);
    root->SetActive(true);
  }
  engine::ManualEngine engine;
  AnimatedImagePool* pool = nullptr;
};

TEST_F(ImagePoolTest, ShowsGraphicCachesAtAPointAndWalksThemByIndex) {
  EXPECT_EQ(pool->CacheBase(), pool->CachedRectTransform());
  std::vector<GraphicCache*> walked;
  for (GraphicCache* c : *pool) walked.push_back(c);
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_NE(walked[0], nullptr);
  EXPECT_EQ(walked[2], nullptr);  // the plain cache is no graphic cache
  EXPECT_EQ(walked[1]->GPool(), pool);

  // Outside the pool or not a graphic cache: none, and nothing is taken.
  for (int32_t index : {-1, 3, 2}) EXPECT_EQ(pool->ShowCache(index, {5, 5}), nullptr) << index;
  EXPECT_EQ(pool->VisibledCount(), 1);  // the plain cache itself is still taken by the base pool

  GraphicCache* shown = pool->ShowCache(1, {12, -4});
  ASSERT_EQ(shown, walked[1]);
  EXPECT_TRUE(shown->gameObject()->activeSelf());
  EXPECT_EQ(shown->CachedRectTransform()->anchoredPosition(), (engine::Vector2{12, -4}));
  EXPECT_EQ(walked[0]->CachedRectTransform()->anchoredPosition(), (engine::Vector2{0, 0}));
}

TEST_F(ImagePoolTest, SpriteAndClipFollowTheirIndexOnlyWhenItChanges) {
  auto* cache = dynamic_cast<AnimatedImageCache*>(pool->ShowCache(0, {0, 0}));
  ASSERT_NE(cache, nullptr);
  // -1 stands for nothing selected yet, so even a first write of 0 would differ from it.
  EXPECT_EQ(cache->SpriteIndex(), -1);
  EXPECT_EQ(cache->AnimationIndex(), -1);
  EXPECT_EQ(cache->SharedSprites(), pool->Sprites());

  cache->SetSpriteIndex(2);
  EXPECT_EQ(cache->Image()->sprite(), pool->Sprites()->sprites[2].sprite);
  // Clears the sprite behind the cache's back; if the repeated index were applied again, the
  // sprite would return and the check would fail.
  cache->Image()->SetSprite(nullptr);
  cache->SetSpriteIndex(2);  // same index: the image is left alone
  EXPECT_EQ(cache->Image()->sprite(), nullptr);
  cache->SetSpriteIndex(1);
  EXPECT_EQ(cache->Image()->sprite(), pool->Sprites()->sprites[1].sprite);

  cache->SetAnimationIndex(1);
  EXPECT_EQ(cache->Anims()->SelectedIndex(), 1);
  EXPECT_EQ(cache->Anims()->Ani()->clip()->name(), "spin");
  // Moves the clip component to 0 while the cache still holds 1, which makes a second selection
  // visible: it would put SelectedIndex back to 1.
  cache->Anims()->SetClip(0);
  cache->SetAnimationIndex(1);  // same index: not selected again
  EXPECT_EQ(cache->Anims()->SelectedIndex(), 0);

  cache->SetPlay(true);
  EXPECT_TRUE(cache->Play());
  EXPECT_TRUE(cache->Anims()->Ani()->enabled());
  cache->SetPlay(false);
  EXPECT_FALSE(cache->Play());
  EXPECT_FALSE(cache->Anims()->Ani()->enabled());
  EXPECT_FALSE(cache->Anims()->Ani()->playAutomatically());

  // The qualified call skips the override and gives the innermost text, which the expected string
  // wraps in two more pairs of braces.
  const std::string base = cache->Quarn3D::PoolCache::ToString();
  EXPECT_EQ(cache->ToString(), "{{" + base +
                                   ", SharedSprites:particles (SpritesComponent), SpriteIndex:1}, Anims:p "
                                   "(AnimationClips), AnimationIndex:1, Play:False}");
  EXPECT_EQ(pool->ToString(), "{" + pool->Quarn3D::Pool::ToString() + ", Sprites:particles (SpritesComponent)}");
}

TEST(ImageCacheTest, WithoutAnImagePoolNothingHappensAndAnEmptyPoolWalksNothing) {
  engine::ManualEngine engine;
  engine::GameObject* root = engine::GameObject::Create("plain pool");
  root->SetActive(false);
  // A base Pool, not an image pool, so GPool() finds nothing and there is no shared sprite list.
  auto* plain = root->AddComponent<Quarn3D::Pool>();
  engine::GameObject* go = engine::GameObject::Create("i", root->transform());
  auto* image = go->AddComponent<engine::Image>();
  auto* cache = go->AddComponent<ImageCache>();
  cache->graphic = image;
  plain->Prepare(root->transform(), {cache});
  root->SetActive(true);

  EXPECT_EQ(cache->GPool(), nullptr);
  EXPECT_EQ(cache->SharedSprites(), nullptr);
  // With no list to pick from the write is dropped, and the index stays at -1 rather than
  // recording 0.
  cache->SetSpriteIndex(0);
  EXPECT_EQ(cache->SpriteIndex(), -1);
  EXPECT_EQ(cache->ToString(), "{" + cache->Quarn3D::PoolCache::ToString() + ", SharedSprites:null, SpriteIndex:-1}");

  // Not prepared with any caches, so there is no base and the loop body must not run.
  auto* empty = engine::GameObject::Create("empty")->AddComponent<GraphicPool>();
  int steps = 0;
  for ([[maybe_unused]] GraphicCache* c : *empty) ++steps;
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(empty->CacheBase(), nullptr);
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI::Pool
