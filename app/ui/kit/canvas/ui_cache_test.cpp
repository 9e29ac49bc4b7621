/*
 * Exercises the canvas handles and sprite helpers on real engine objects. The fixture assembles a
 * button from named child objects; a test builds a `ButtonCache` or `UICache` over the root
 * object, drives it through its own methods and checks the result on the engine objects behind it.
 * The animation tests add clips by hand and then run frames or stop playback, because what a
 * handle does depends on the playback state at the time of the call. Two tests cover sprites found
 * by index or name, and handles used after the lists behind them have grown.
 */
#include "app/ui/kit/canvas/ui_cache.h"

#include <gtest/gtest.h>

#include "app/ui/kit/canvas/sprites_component.h"
#include "engine/engine.h"
#include "engine/render/texture.h"

namespace gn::Ext::Quarn3D::UI {
namespace {

class CanvasUICacheTest : public ::testing::Test {
 protected:
  engine::GameObject* Child(const char* name, engine::GameObject* parent) {
    return engine::GameObject::Create(name, parent->transform());
  }
  // A button made like the game's template, without the parts left out.
  engine::GameObject* MakeButton(bool withSweep, bool withDisabled) {
    engine::GameObject* go = engine::GameObject::Create("button");
    go->AddComponent<engine::Button>();
    // The parts hang under Base, and the price label is a second object named Text, placed under
    // Price. The two labels can therefore be told apart only by their parent.
    engine::GameObject* base = Child("Base", go);
    Child("Box", base)->AddComponent<engine::Image>();
    if (withDisabled) Child("Disabled", base)->AddComponent<engine::Image>();
    Child("Text", base)->AddComponent<engine::Text>()->SetText("Buy");
    engine::GameObject* price = Child("Price", base);
    price->AddComponent<engine::Image>();
    Child("Text", price)->AddComponent<engine::Text>()->SetText("120");
    if (withSweep) Child("Sweep", base)->AddComponent<engine::Animation>();
    return go;
  }
  // Googletest makes a new fixture for each test, so each has its own engine. A test that needs
  // playback time to pass runs the frames itself.
  engine::ManualEngine engine;
};

TEST_F(CanvasUICacheTest, AButtonFindsItsTemplatePartsAndStartsWithoutSweep) {
  ButtonCache cache(MakeButton(true, true));
  ASSERT_TRUE(ButtonCache::IsValid(&cache));
  EXPECT_NE(cache.Button(), nullptr);
  EXPECT_NE(cache.Box(), nullptr);
  EXPECT_NE(cache.Disabled(), nullptr);
  EXPECT_NE(cache.PriceBox(), nullptr);
  EXPECT_EQ(cache.Text(), "Buy");
  EXPECT_EQ(cache.Price(), "120");
  EXPECT_FALSE(cache.IsSweep());
  cache.SetIsSweep(true);
  EXPECT_TRUE(cache.IsSweep());

  // Box and Disabled swap: in either state exactly one of them is active.
  cache.SetInteractable(false);
  EXPECT_FALSE(cache.Interactable());
  EXPECT_FALSE(cache.Box()->gameObject()->activeSelf());
  EXPECT_TRUE(cache.Disabled()->gameObject()->activeSelf());
  cache.SetInteractable(true);
  EXPECT_TRUE(cache.Interactable());
  EXPECT_TRUE(cache.Box()->gameObject()->activeSelf());
  EXPECT_FALSE(cache.Disabled()->gameObject()->activeSelf());

  // Without a Sweep child, turning the sweep on leaves it reported as off. Without a Disabled
  // child, the box is still switched off.
  ButtonCache bare(MakeButton(false, false));
  EXPECT_FALSE(bare.IsSweep());
  bare.SetIsSweep(true);
  EXPECT_FALSE(bare.IsSweep());
  bare.SetInteractable(false);
  EXPECT_FALSE(bare.Box()->gameObject()->activeSelf());
}

TEST_F(CanvasUICacheTest, AMissingObjectClearsEverything) {
  UICache cache(engine::GameObject::Create("x"));
  EXPECT_TRUE(UICache::IsValid(&cache));
  // Assigning null must also drop the parts found for the earlier object, or the handle would go
  // on pointing at the components of `x`.
  cache.Assign(nullptr);
  EXPECT_FALSE(UICache::IsValid(&cache));
  EXPECT_EQ(cache.transform, nullptr);
  EXPECT_EQ(cache.graphic, nullptr);
  EXPECT_EQ(cache.ToString(), "{GO:null, TRANS:null, G:null, RT:null, ANIM:null, A_S:null}");
}

TEST_F(CanvasUICacheTest, AnOffObjectIsNotAutoHiddenAStoppedOneIs) {
  engine::GameObject* go = engine::GameObject::Create("effect");
  auto* anim = go->AddComponent<engine::Animation>();
  anim->AddClip(std::make_shared<engine::AnimationClip>("once", 1.0f));
  UICache cache(go);
  go->SetActive(false);
  // True means that this call did the hiding, so an object that is already off gives false.
  EXPECT_FALSE(cache.AnimationAutoHide());
  EXPECT_FALSE(go->activeSelf());
  go->SetActive(true);
  anim->Stop();
  EXPECT_TRUE(cache.AnimationAutoHide());  // played out
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(CanvasUICacheTest, PlayAndShowRestartsOnlyWhenAskedOrStopped) {
  engine::GameObject* go = engine::GameObject::Create("effect");
  auto* anim = go->AddComponent<engine::Animation>();
  // Long enough to be still playing after the 30 frames below; a stopped clip would be restarted
  // even by the call that passes false.
  anim->AddClip(std::make_shared<engine::AnimationClip>("loop", 10.0f));
  UICache cache(go);
  cache.AnimationPlayAndShow(true, true);
  engine.RunFrames(30);
  const float running = cache.DefaultAnimState()->time();
  ASSERT_GT(running, 0);
  cache.AnimationPlayAndShow(true, false);
  EXPECT_FLOAT_EQ(cache.DefaultAnimState()->time(), running);
  cache.AnimationPlayAndShow(true, true);
  EXPECT_FLOAT_EQ(cache.DefaultAnimState()->time(), 0);
  cache.AnimationPlayAndShow(false, false);
  EXPECT_FALSE(go->activeSelf());
  // A float as second argument picks the overload that takes a start time, while the bools above
  // pick the restart flag.
  cache.AnimationPlayAndShow(true, 2.5f);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FLOAT_EQ(cache.DefaultAnimState()->time(), 2.5f);
}

TEST_F(CanvasUICacheTest, SpritesByIndexNameAndUV) {
  auto texture = std::make_shared<engine::Texture>(256, 128);
  auto sprite = engine::Sprite::Create(texture, {64, 0, 32, 32});
  sprite->SetName("star");
  // On the 256 by 128 texture, x = 64 / 256 = 0.25, width = 32 / 256 = 0.125 and height = 32 / 128
  // = 0.25.
  const engine::Rect uv = UIExtension::GetUVRect(sprite.get());
  EXPECT_FLOAT_EQ(uv.x, 0.25f);
  EXPECT_FLOAT_EQ(uv.y, 0);
  EXPECT_FLOAT_EQ(uv.width, 0.125f);
  EXPECT_FLOAT_EQ(uv.height, 0.25f);
  // The left edge moves to 64 + 2 = 66 and the right edge to 96 - (2 + 4) = 90, which leaves 24 of
  // the 32 pixels.
  const engine::Rect trimmed = UIExtension::GetUVRect(sprite.get(), {2, 0, 4, 0});
  EXPECT_FLOAT_EQ(trimmed.x * 256, 66);
  EXPECT_FLOAT_EQ(trimmed.width * 256, 32 - 2 - 6);

  auto* list = engine::GameObject::Create("list")->AddComponent<SpritesComponent>();
  EXPECT_EQ(list->SpriteLast(), 0);
  // This lookup runs on an empty list and must not fix an empty name map for good: the same name
  // has to be found below, once the sprite is added.
  EXPECT_EQ(list->GetSprite("star"), nullptr);
  list->sprites.emplace_back(sprite);
  for (int32_t index : {-1, 1}) EXPECT_EQ(list->GetSpriteCache(index), nullptr) << index;
  EXPECT_EQ(list->GetSprite(0), sprite.get());
  EXPECT_EQ(list->GetSprite("star"), sprite.get());

  engine::Text* text = engine::GameObject::Create("t")->AddComponent<engine::Text>();
  // A text is neither an image nor a raw image, so it is refused.
  EXPECT_FALSE(UIExtension::TrySetSprite(text, list->GetSpriteCache(0)));
  engine::Image* image = engine::GameObject::Create("i")->AddComponent<engine::Image>();
  EXPECT_TRUE(UIExtension::TrySetSprite(image, list->GetSpriteCache(0)));
  EXPECT_EQ(image->sprite(), sprite);
}

// The handles stay right while the lists behind them grow past any capacity.
TEST_F(CanvasUICacheTest, HandlesOutliveGrowingClipAndSpriteLists) {
  engine::GameObject* go = engine::GameObject::Create("effect");
  auto* anim = go->AddComponent<engine::Animation>();
  anim->AddClip(std::make_shared<engine::AnimationClip>("pop", 1.0f));
  UICache cache(go);
  ASSERT_NE(cache.DefaultAnimState(), nullptr);
  // Growing the list after the first lookup would expose a handle that kept an address into
  // storage that has since moved.
  for (int i = 0; i < 40; ++i) anim->AddClip(std::make_shared<engine::AnimationClip>("c" + std::to_string(i), 1.0f));
  ASSERT_NE(cache.DefaultAnimState(), nullptr);
  EXPECT_EQ(cache.DefaultAnimState()->name(), "pop");
  cache.AnimationPlayAndShow(true, 0.5f);
  // Read through the animation and not the handle, to prove that both reach the same state.
  EXPECT_FLOAT_EQ(anim->GetState("pop")->time(), 0.5f);
  EXPECT_EQ(cache.ToString().substr(cache.ToString().find("A_S:")), "A_S:pop}");
  // A removed clip leaves no state behind in the handle.
  anim->RemoveClip("pop");
  EXPECT_EQ(cache.DefaultAnimState(), nullptr);

  auto texture = std::make_shared<engine::Texture>(64, 64);
  auto* list = engine::GameObject::Create("list")->AddComponent<SpritesComponent>();
  auto make = [&](const std::string& name) {
    auto sprite = engine::Sprite::Create(texture, {0, 0, 8, 8});
    sprite->SetName(name);
    return sprite;
  };
  list->sprites.emplace_back(make("s0"));
  list->sprites.emplace_back(make("s1"));
  ASSERT_NE(list->SpriteMap(), nullptr);  // built now, over two entries
  for (int i = 2; i < 40; ++i) list->sprites.emplace_back(make("s" + std::to_string(i)));
  // The list has grown from two entries to forty since the map was built. Comparing addresses
  // proves that the name leads to where the entry is now, not to where it stood then.
  EXPECT_EQ(list->GetSpriteCache("s1"), list->GetSpriteCache(1));
  EXPECT_EQ(list->GetSprite("s1")->name(), "s1");
  EXPECT_EQ(list->GetSprite("s30"), nullptr);  // added after the map was built: by index only
  EXPECT_EQ(list->GetSprite(30)->name(), "s30");
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
