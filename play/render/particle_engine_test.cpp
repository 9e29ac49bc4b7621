#include "play/render/particle_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/render/texture.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

// Counts the closing hook.
class CountingEngine : public engine::ComponentOf<CountingEngine, ParticleEngine> {
 public:
  int closes = 0;

 protected:
  void OnClose() override { ++closes; }
};

// An emitter of `n` images under an area of 200 x 200 centred on its pivot;
// each image sits on a child of its cache so that the cache can hold the
// emission point while the image moves.
class ParticleEngineTest : public ::testing::Test {
 protected:
  void Build(int n) {
    engine::Random::InitState(11);
    engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
    root = engine::GameObject::Create("Emitter");
    auto* rt = root->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({200, 200});
    root->SetActive(false);
    emitter = root->AddComponent<CountingEngine>();
    emitter->autoPlay = false;
    std::vector<Ext::Quarn3D::PoolCache*> list;
    for (int i = 0; i < n; ++i) {
      engine::GameObject* go = engine::GameObject::Create("p", root->transform());
      go->AddComponent<engine::RectTransform>();
      go->AddComponent<engine::CanvasGroup>();
      engine::GameObject* pic = engine::GameObject::Create("image", go->transform());
      pic->AddComponent<engine::RectTransform>();
      auto* cache = go->AddComponent<ParticleCache>();
      cache->graphic = pic->AddComponent<engine::Image>();
      list.push_back(cache);
      caches.push_back(cache);
    }
    emitter->Prepare(root->transform(), list);
    root->SetActive(true);
  }
  // A cache shown and played by hand.
  ParticleCache* PlayOne(const ParticleCache::Info* info, engine::Vector2 limit, engine::RectTransform* area = nullptr) {
    auto* cache = dynamic_cast<ParticleCache*>(emitter->ShowCache(0));
    cache->Play(area, info, limit);
    return cache;
  }
  static engine::Vector3 ImagePos(ParticleCache* c) { return c->Image()->transform()->localPosition(); }
  static float Alpha(ParticleCache* c) { return c->canvasGroup->alpha(); }

  engine::ManualEngine engine{60};
  engine::GameObject* root = nullptr;
  CountingEngine* emitter = nullptr;
  std::vector<ParticleCache*> caches;
};

TEST_F(ParticleEngineTest, KindsAreDrawnByWeight) {
  Build(1);
  struct Case {
    std::vector<int32_t> weights;
    int expected;        // index of the kind counted, -1: none is ever drawn
    double share;        // its expected share of the draws
  };
  const Case cases[] = {
      {{100, 300}, 1, 0.75},
      {{0, 50, 0}, 1, 1.0},  // weightless kinds are never drawn
      {{}, -1, 0},
      {{0, 0}, -1, 0},
  };
  for (const Case& c : cases) {
    emitter->particleInfo.clear();
    for (int32_t w : c.weights) emitter->particleInfo.push_back({.probability = w, .sprite = nullptr});
    int hits = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
      const ParticleCache::Info* info = emitter->GetParticleInfo();
      if (c.expected < 0) {
        ASSERT_EQ(info, nullptr) << c.weights.size();
        continue;
      }
      ASSERT_NE(info, nullptr);
      if (info == &emitter->particleInfo[static_cast<size_t>(c.expected)]) ++hits;
    }
    if (c.expected >= 0) {
      EXPECT_NEAR(static_cast<double>(hits) / kDraws, c.share, 0.025) << c.weights[0];
    }
  }
}

TEST_F(ParticleEngineTest, EmitsAtItsRateIntoFreeImagesAndEndsAOneShotCycle) {
  Build(5);
  emitter->emissionRate = 120;  // one image a frame (the wait ends on the next frame)
  emitter->duration = 0.5f;
  emitter->looping = false;
  emitter->particleInfo.push_back({.minLifeTime = 0.25f, .maxLifeTime = 0.25f, .minSpeed = 0, .maxSpeed = 0, .sprite = nullptr});
  emitter->Play(false);
  EXPECT_TRUE(emitter->IsPlaying());
  EXPECT_EQ(emitter->VisibledCount(), 1);  // the task's first step emits at once
  EXPECT_EQ(emitter->TargetRectTransform(), emitter->CachedRectTransform());  // its own area becomes the target
  emitter->Play(false);                     // already playing: nothing
  EXPECT_EQ(emitter->VisibledCount(), 1);
  engine.RunFrames(3);
  EXPECT_EQ(emitter->VisibledCount(), 4);
  engine.RunFrames(5);
  EXPECT_EQ(emitter->VisibledCount(), 5);  // every image in use: the pool is never exceeded
  for (ParticleCache* c : caches) EXPECT_EQ(c->parent.get(), emitter->CachedRectTransform());

  // The cycle of 0.5 s ends: the emitter stops with its images kept, they
  // live out their life, and the closing hook runs once the last is hidden.
  engine.RunFrames(22);
  EXPECT_FALSE(emitter->IsPlaying());
  EXPECT_GT(emitter->VisibledCount(), 0);
  EXPECT_EQ(emitter->closes, 0);
  engine.RunFrames(10);
  EXPECT_EQ(emitter->VisibledCount(), 0);
  EXPECT_EQ(emitter->closes, 1);
  engine.RunFrames(5);
  EXPECT_EQ(emitter->closes, 1);
}

TEST_F(ParticleEngineTest, ALoopingEmitterStartsNewCyclesUntilStopped) {
  Build(3);
  emitter->autoPlay = true;
  emitter->duration = 0.25f;
  emitter->space = ParticleEngine::SPACE::Local;
  engine.RunFrames(1);  // started by itself on its first frame
  ASSERT_TRUE(emitter->IsPlaying());
  for (ParticleCache* c : caches) EXPECT_EQ(c->parent.get(), nullptr);  // no area in local space
  const float first = emitter->StartDuration();
  engine.RunFrames(20);
  EXPECT_TRUE(emitter->IsPlaying());
  EXPECT_GT(emitter->StartDuration(), first);

  emitter->Stop(true);
  EXPECT_FALSE(emitter->IsPlaying());
  EXPECT_EQ(emitter->VisibledCount(), 0);
  engine.RunFrames(5);
  EXPECT_EQ(emitter->VisibledCount(), 0);  // the emission task is gone
  EXPECT_EQ(emitter->closes, 1);
}

TEST_F(ParticleEngineTest, AnImageIsHiddenWhenItsLifeEndsOrItLeavesTheLimit) {
  Build(1);
  struct Case {
    float life, speed;
    engine::Vector2 limit;
    int frames;
    bool shown;
  };
  // At 20 a frame the larger axis is at least 20 x 0.707 a frame.
  const Case cases[] = {
      {0, 0, {0, 0}, 1, false},         // life 0: hidden in its first frame
      {10, 100, {0, 0}, 30, true},      // no limit: never hidden for distance
      {10, 20, {50, 50}, 2, true},      // at most 40 away
      {10, 20, {50, 50}, 4, false},     // at least 56 away on one axis
      {0.5f, 0, {0, 0}, 20, true},
      {0.5f, 0, {0, 0}, 31, false},
  };
  for (const Case& c : cases) {
    const ParticleCache::Info info{.minLifeTime = c.life, .maxLifeTime = c.life, .minSpeed = c.speed, .maxSpeed = c.speed, .sprite = nullptr};
    ParticleCache* cache = PlayOne(&info, c.limit);
    engine.RunFrames(c.frames);
    EXPECT_EQ(cache->Use(), c.shown) << c.life << " " << c.speed << " " << c.frames;
    EXPECT_EQ(cache->gameObject()->activeSelf(), c.shown);
    emitter->HideAll();
  }
}

TEST_F(ParticleEngineTest, AnImageMovesTurnsAndStaysWhereItWasEmitted) {
  Build(1);
  auto* area = emitter->CachedRectTransform();
  ParticleCache::Info info{.minLifeTime = 10, .maxLifeTime = 10, .minRadius = 30, .maxRadius = 30,
                           .minSpeed = 3, .maxSpeed = 3, .minSize = 1.5f, .maxSize = 1.5f,
                           .minRotateSpeed = 100, .maxRotateSpeed = 100, .sprite = nullptr};
  ParticleCache* cache = PlayOne(&info, {0, 0}, area);
  const engine::Vector3 start = ImagePos(cache);
  EXPECT_NEAR(std::hypot(start.x, start.y), 30, 1e-3f);
  EXPECT_NEAR(std::hypot(cache->distance.x, cache->distance.y), 3, 1e-4f);
  EXPECT_EQ(cache->Image()->transform()->localScale(), (engine::Vector3{1.5f, 1.5f, 0}));
  EXPECT_FLOAT_EQ(Alpha(cache), 1);  // no fade-in

  area->SetLocalPosition({10, -4, 0});  // the area moves away
  engine.RunFrames(4);
  const engine::Vector3 p = ImagePos(cache);
  EXPECT_NEAR(p.x, start.x + 4 * cache->distance.x, 1e-3f);
  EXPECT_NEAR(p.y, start.y + 4 * cache->distance.y, 1e-3f);
  EXPECT_FLOAT_EQ(cache->rotate, 40);  // 400 degrees wrap once past 360
  EXPECT_EQ(cache->transform()->localPosition(), (engine::Vector3{-10, 4, 0}));

  // An area whose rectangle starts at its pivot: a start left of or below it
  // is mirrored in, so every start lies in the upper right quarter.
  auto* rt = dynamic_cast<engine::RectTransform*>(root->transform());
  rt->SetPivot({0, 0});
  for (int i = 0; i < 40; ++i) {
    cache = PlayOne(&info, {0, 0}, area);
    EXPECT_GE(ImagePos(cache).x, -1e-4f);
    EXPECT_GE(ImagePos(cache).y, -1e-4f);
  }
}

TEST_F(ParticleEngineTest, FadesAndBlinkDriveTheImagesAlpha) {
  Build(1);
  // Fade in over 0.5 s, out over the last 0.5 s of a 2 s life; the 0.25 s
  // blink runs only between them.
  const ParticleCache::Info info{.fadeInTime = 0.5f, .fadeOutTime = 0.5f, .minLifeTime = 2, .maxLifeTime = 2,
                                 .minFlashTime = 0.25f, .maxFlashTime = 0.25f, .minSpeed = 0, .maxSpeed = 0, .sprite = nullptr};
  ParticleCache* cache = PlayOne(&info, {0, 0});
  EXPECT_FLOAT_EQ(Alpha(cache), 0);
  engine.RunFrames(15);
  EXPECT_NEAR(Alpha(cache), 0.5f, 0.02f);
  engine.RunFrames(15);
  EXPECT_FLOAT_EQ(Alpha(cache), 1);
  EXPECT_FALSE(cache->isFadeIn);
  // Blinking, begun with the life: its first blink is long over, so it turns
  // at once and runs down from 1 over 0.25 s, then up again.
  engine.RunFrames(8);
  EXPECT_NEAR(Alpha(cache), 1 - 8 / 15.0f, 0.02f);
  engine.RunFrames(15);
  EXPECT_NEAR(Alpha(cache), 8 / 15.0f, 0.02f);
  // Fading out from 1.5 s: half-way at 1.75 s, whatever the blink did.
  engine.RunFrames(52);
  EXPECT_NEAR(Alpha(cache), 0.5f, 0.02f);
  engine.RunFrames(15);
  EXPECT_NEAR(Alpha(cache), 0.0f, 0.02f);
}

TEST_F(ParticleEngineTest, WithoutAKindAnImageTakesTheBuiltInDefaults) {
  Build(1);
  auto texture = std::make_shared<engine::Texture>(16, 8);
  ParticleCache* cache = PlayOne(nullptr, {0, 0});
  EXPECT_FLOAT_EQ(cache->lifeTime, 1);
  EXPECT_FLOAT_EQ(cache->rotateSpeed, 1);
  EXPECT_NEAR(std::hypot(cache->distance.x, cache->distance.y), 1, 1e-5f);
  EXPECT_EQ(ImagePos(cache), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(cache->Image()->sprite(), nullptr);

  // A kind's sprite is shown at its pixel size.
  const ParticleCache::Info info{.sprite = engine::Sprite::Create(texture, {0, 0, 16, 8})};
  cache = PlayOne(&info, {0, 0});
  EXPECT_EQ(cache->Image()->sprite(), info.sprite);
  auto* picture = dynamic_cast<engine::RectTransform*>(cache->Image()->transform());
  EXPECT_EQ(picture->sizeDelta(), (engine::Vector2{16, 8}));
}

}  // namespace
}  // namespace gn
