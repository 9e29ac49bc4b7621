/*
 * Tests the pool and the colour changer on a manually stepped engine. The pool tests share a
 * fixture with three caches and follow them through taking, releasing and destruction, checking
 * the use flag, the unique key and the list of taken caches. The colour tests build their own
 * objects and check which items a key reaches.
 */
#include "app/ui/kit/pool.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "app/ui/kit/change_color_component.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/ui/image.h"

namespace gn::Ext::Quarn3D {
namespace {

// Each test gets a fresh engine and an awake pool of three free caches. The engine member is built
// before SetUp creates objects in it.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* root = engine::GameObject::Create("pool");
    // The root stays inactive while the pool is filled, so waking happens at the final SetActive,
    // when the caches are already in place to be reset.
    root->SetActive(false);
    pool = root->AddComponent<Pool>();
    std::vector<PoolCache*> caches;
    for (int i = 0; i < 3; ++i)
      caches.push_back(engine::GameObject::Create("cache", root->transform())->AddComponent<PoolCache>());
    pool->Prepare(root->transform(), caches);
    root->SetActive(true);
  }
  engine::ManualEngine engine;
  Pool* pool = nullptr;
};

TEST_F(PoolTest, WakesWithEveryCacheFreeAndSwitchedOff) {
  EXPECT_EQ(pool->Count(), 3);
  EXPECT_EQ(pool->RemainCount(), 3);
  for (const auto& cache : *pool) {
    EXPECT_FALSE(cache->Use());
    EXPECT_FALSE(cache->gameObject()->activeSelf());
    EXPECT_EQ(cache->GetPool(), pool);
  }
  EXPECT_EQ(pool->ToString(), "{Type:Pool, Name:pool, Count:3, Remain:3}");
}

// Empty subclasses: their names can appear in the text only if ToString asks for the dynamic type.
struct SparkPool : engine::ComponentOf<SparkPool, Pool> {};
struct SparkCache : engine::ComponentOf<SparkCache, PoolCache> {};

TEST_F(PoolTest, TextFormsNameTheDerivedClass) {
  engine::GameObject* go = engine::GameObject::Create("sparks");
  EXPECT_EQ(go->AddComponent<SparkPool>()->ToString(), "{Type:SparkPool, Name:sparks, Count:0, Remain:0}");
  // A cache that never went through Prepare shows its defaults, index -1 and key 0.
  EXPECT_EQ(go->AddComponent<SparkCache>()->ToString(), "{Type:SparkCache, Index:-1, UniqueKey:0, Used:False}");
}

TEST_F(PoolTest, RoundRobinHandsOutFreeCachesInTurn) {
  pool->ShowCache(pool->NextIndex());
  pool->ShowCache(pool->NextIndex());
  EXPECT_EQ(pool->NextIndex(), 2);
  EXPECT_EQ(pool->NextIndex(), 2);  // reserves nothing
  pool->ShowCache(2);
  EXPECT_EQ(pool->NextIndex(), -1);
  EXPECT_TRUE(pool->HideCache(0));
  // The failed search left the cursor at 2, which is still taken, so the search wraps round and
  // finds 0.
  EXPECT_EQ(pool->NextIndex(), 0);
  EXPECT_EQ(pool->VisibledCount(), 2);
  // Cache 0 left the list when it was released, so 1 is now the one taken longest ago.
  EXPECT_EQ(pool->VisibledFirstNode(), (*pool)[1]);
  EXPECT_EQ((*pool)[3], nullptr);
  EXPECT_EQ(pool->ShowCache(-1), nullptr);
  EXPECT_FALSE(pool->HideCache(7));

  // Marked in use from outside, never shown: hiding it leaves the listed ones alone.
  pool->HideAll();
  pool->ShowCache(1);
  (*pool)[0]->InternalSetUse(true);
  EXPECT_TRUE(pool->HideCache(0));
  EXPECT_FALSE((*pool)[0]->Use());
  ASSERT_EQ(pool->VisibledCount(), 1);
  EXPECT_EQ(pool->VisibledFirstNode(), (*pool)[1]);
}

TEST_F(PoolTest, ACacheDestroyedWhileInUseReadsAsAbsent) {
  pool->ShowCache(0);
  pool->ShowCache(1);
  engine::Object::Destroy((*pool)[0]->gameObject());
  engine.RunFrames(1);  // the object is removed at the end of the frame
  EXPECT_EQ(pool->VisibledFirstNode(), nullptr);
  // The dead entry keeps its place in the list and reads as null, so the size is still 2 and cache
  // 1 stays second.
  ASSERT_EQ(pool->VisibledList().size(), 2u);
  EXPECT_EQ(pool->VisibledList()[1].get(), (*pool)[1]);
  EXPECT_FALSE(pool->HideCache(0));
  pool->HideAll();
  EXPECT_FALSE((*pool)[1]->Use());
  // Slot 0 is now empty, so the search passes over it to the released cache 1.
  EXPECT_EQ(pool->NextIndex(), 1);
}

TEST_F(PoolTest, KeysGrowWithEveryTakeAndSurviveARepeatedShow) {
  PoolCache* cache = pool->ShowCache(0);
  const int64_t key = cache->UniqueKey();
  EXPECT_GT(key, 0);
  // Switched off behind the pool's back: the cache still counts as taken, so the next ShowCache
  // turns it on without drawing a new key.
  cache->gameObject()->SetActive(false);
  pool->ShowCache(0);
  EXPECT_TRUE(cache->gameObject()->activeSelf());
  EXPECT_EQ(cache->UniqueKey(), key);
  EXPECT_EQ(pool->VisibledCount(), 1);
  EXPECT_EQ(cache->ToString(), "{Type:PoolCache, Index:0, UniqueKey:" + std::to_string(key) + ", Used:True}");

  pool->HideCache(0);
  // Releasing leaves the key alone; it is the next take that changes it. A holder comparing keys
  // therefore notices the change only after someone else has taken the cache.
  EXPECT_EQ(cache->UniqueKey(), key);
  EXPECT_FALSE(pool->HideCache(0));  // a free cache: switched off, not released twice
  pool->ShowCache(0);
  EXPECT_GT(cache->UniqueKey(), key);

  pool->ShowCache(1);
  pool->HideAll();
  EXPECT_EQ(pool->RemainCount(), 3);
}

TEST(ChangeColorComponentTest, RecoloursEveryGraphicOfTheKeyAndLeavesZAtZero) {
  engine::ManualEngine engine;
  engine::GameObject* go = engine::GameObject::Create("colours");
  auto* changer = go->AddComponent<ChangeColorComponent>();
  engine::Image* a = engine::GameObject::Create("a", go->transform())->AddComponent<engine::Image>();
  engine::Image* b = engine::GameObject::Create("b", go->transform())->AddComponent<engine::Image>();
  // Starting at 5 makes the move to 0 visible.
  a->transform()->SetLocalPosition({0, 0, 5});
  changer->items = {{"hot", ChangeColorComponent::TYPE::Graphic, a, nullptr, "", false},
                    {"cold", ChangeColorComponent::TYPE::Graphic, b, nullptr, "", false}};
  const engine::Color before = b->color();
  // No item has this key, so nothing is recoloured.
  changer->SetColor("none", {1, 2, 3, 4});
  EXPECT_EQ(a->color(), before);
  changer->SetColor("hot", {255, 0, 0, 255});
  EXPECT_EQ(a->color(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(a->transform()->localPosition().z, 0);
  EXPECT_EQ(b->color(), before);
}

// A script with one colour property of each kind and a property of another kind.
struct Tinted : engine::ComponentOf<Tinted>, ChangeColorComponent::IColorProperties {
  // The same colour in two forms: whole channels from 0 to 255, and floats where 255 becomes 1.
  engine::Color32 tint32;
  engine::Color tint;
  std::optional<ColorProperty> FindColorProperty(std::string_view name) override {
    // Just one of the two setters is filled in, and which one tells the caller the form the
    // property takes.
    if (name == "Tint32") return ColorProperty{[this](engine::Color32 c) { tint32 = c; }, {}};
    if (name == "Tint") return ColorProperty{{}, [this](engine::Color c) { tint = c; }};
    return std::nullopt;  // "Label" is text
  }
};
// A script that offers no colour properties at all.
struct Plain : engine::ComponentOf<Plain> {};

TEST(ChangeColorComponentTest, ScriptPropertiesTakeTheColourInTheirOwnForm) {
  engine::ManualEngine engine;
  engine::GameObject* go = engine::GameObject::Create("colours");
  auto* changer = go->AddComponent<ChangeColorComponent>();
  auto* tinted = go->AddComponent<Tinted>();
  auto* plain = go->AddComponent<Plain>();
  using T = ChangeColorComponent::TYPE;
  // All five items share a key, so one call visits them all. The first two take the colour; an
  // unknown property, a script without the interface and a null script must be passed over
  // quietly.
  changer->items = {{"k", T::Script, nullptr, tinted, "Tint32", false},
                    {"k", T::Script, nullptr, tinted, "Tint", false},
                    {"k", T::Script, nullptr, tinted, "Label", false},
                    {"k", T::Script, nullptr, plain, "Tint", false},
                    {"k", T::Script, nullptr, nullptr, "Tint", false}};
  changer->SetColor("k", {255, 0, 51, 255});
  EXPECT_EQ(tinted->tint32, engine::Color32(255, 0, 51, 255));
  EXPECT_FLOAT_EQ(tinted->tint.r, 1);
  // 51 / 255 = 0.2.
  EXPECT_FLOAT_EQ(tinted->tint.b, 0.2f);
}

}  // namespace
}  // namespace gn::Ext::Quarn3D
