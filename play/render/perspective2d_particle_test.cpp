/*
 * Tests the particle field by passing it times by hand, so no engine frames are needed. The
 * fixture builds a circle with a single sector, a batch and one kind with one polygon, under a
 * fixed random seed. Tests change settings and then call Reset, because the pool, the rate and the
 * usable lists are built there. Those that look at quads call BeginUpdate on the batch before
 * RenderParticles.
 */
#include "play/render/perspective2d_particle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/test_support.h"
#include "engine/core/random.h"
#include "play/render/render_test_support.h"

namespace gn {
namespace {

using engine::Vector3;

class Perspective2dParticleTest : public render_test::RenderKitTest {
 protected:
  void SetUp() override {
    RenderKitTest::SetUp();
    MakeScene({"streak"});
    engine::Random::InitState(11);
    circle_ = Object("Circle")->AddComponent<Perspective2dSphereSettings>();
    circle_->Center = {0, 100};
    circle_->Degrees.emplace_back().DegreeStart = 180;
    circle_->Degrees.back().DegreeEnd = 360;
    circle_->Reset();
    engine::GameObject* go = Object("Particles");
    batch_ = go->AddComponent<UIBatchPolySprite>();
    batch_->Atlas = atlas_;
    batch_->QuadCapacity = 1;
    batch_->SpriteNames = {"streak"};
    // Room for more than the default 30 particles of one quad, so the limit in Draw is not
    // reached.
    batch_->SpriteMaxCount = 64;
    batch_->Reset();
    p_ = go->AddComponent<Perspective2dParticle>();
    p_->Perspective2dSetting = circle_;
    p_->PolySprite = batch_;
    Perspective2dParticle::PolyInfo look;
    look.SpriteIndexes = {0};
    look.SizeMin = look.SizeMax = {40, 10};
    p_->Polygons = {look};
    p_->Particles = {{{0}}};
    p_->DegreeIndexes = {0};
  }
  // One particle alive at a time, never generated beyond CountMin.
  void Single() {
    p_->CountMin = 1;
    p_->CountMax = 1;
    // Makes the rate 0, so only the top-up to CountMin starts the particle.
    p_->GenerateRandomScale = 0;
    p_->Reset();
    p_->GenerateParticles(0, 0, 0, false);
    ASSERT_EQ(p_->Count(), 1);
  }

  Perspective2dSphereSettings* circle_ = nullptr;
  UIBatchPolySprite* batch_ = nullptr;
  Perspective2dParticle* p_ = nullptr;
};

TEST_F(Perspective2dParticleTest, TheDefaultsBurstTwentyFiveThenStartAnEighthAFrame) {
  p_->Reset();
  EXPECT_FLOAT_EQ(p_->ParticleGenerateRangePerFrame(), 0.25f);
  // Equal ends fix the factor at 100, so 100 x 0.25 starts exactly 25, below the maximum of 30.
  p_->GenerateParticles(0, 100, 100, true);
  EXPECT_EQ(p_->Count(), 25);
  // Random ages: each starts partway through its life, at its eased place.
  for (int32_t i = 0; i < p_->Count(); ++i) EXPECT_NEAR(p_->Live(i).TimeStartSec, -p_->Live(i).Time01 * p_->Live(i).TimeLengthSec, 1e-4f);

  // Then a random factor in [0, 1] a frame: 0.125 particles on average.
  p_->Clear();
  // Nothing is updated, so no particle is removed and the count is the sum of 200 x 0.125 = 25 on
  // average.
  for (int f = 0; f < 200; ++f) p_->GenerateParticles(0, 0, p_->GenerateRandomScale, false);
  EXPECT_NEAR(p_->Count(), 25, 5);
}

TEST_F(Perspective2dParticleTest, CountMinIsAlwaysKeptAndCountMaxNeverPassed) {
  p_->CountMin = 5;
  p_->CountMax = 8;
  p_->Reset();
  // Five come from the top-up. The rate of 6.5 / 60 times 100 allows 10 more, of which 3 fit.
  p_->GenerateParticles(0, 100, 100, false);  // a burst stops at the maximum
  EXPECT_EQ(p_->Count(), 8);
  // No random generation at all: the minimum alone keeps particles alive.
  p_->GenerateRandomScale = 0;
  // The scale enters the rate only in Reset.
  p_->Reset();
  // Ten seconds outlast the longest life of 1.5 x 5 = 7.5 s, so every first particle has to be
  // replaced.
  for (int f = 0; f < 600; ++f) {
    p_->UpdateParticles(static_cast<float>(f) / 60, true);
    ASSERT_EQ(p_->Count(), 5) << f;
  }
}

TEST_F(Perspective2dParticleTest, MovesAlongItsWayWithTheEases) {
  struct Case {
    float accel, decel, raw, expected;
  };
  // The raw fractions stay below the cut-out of 0.95, or the particle would be removed before it
  // could be measured.
  const Case cases[] = {
      {1, 1, 0.25f, 0.25f}, {1, 1, 0.5f, 0.5f}, {1, 1, 0.94f, 0.94f},  // constant speed
      {1, 0.5f, 0.25f, 0.0625f},                                         // ease-out 0.5 at a quarter
      {2, 1, 0.5f, 0.25f},                                               // ease-in squared
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.accel << " " << c.decel << " " << c.raw);
    p_->AccelMin = p_->AccelMax = c.accel;
    p_->DecelMin = p_->DecelMax = c.decel;
    Single();
    const Perspective2dParticle::ParticleObject& q = p_->Live(0);
    const Vector3 start = q.PosStart, way = q.Distance;
    EXPECT_NEAR(way.magnitude(), q.Mag, 1e-3f);
    EXPECT_FLOAT_EQ(start.z, 2048);
    EXPECT_FLOAT_EQ(way.z, -2048);  // it flies to depth 0 at the centre
    // The particle started at time 0, so this time is exactly the raw fraction of its life.
    p_->UpdateParticles(c.raw * q.TimeLengthSec, false);
    ASSERT_EQ(p_->Count(), 1);
    EXPECT_NEAR(p_->Live(0).Time01, c.expected, 1e-4f);
    EXPECT_NEAR(p_->Live(0).Pos.x, start.x + way.x * c.expected, 1e-2f);
  }
}

TEST_F(Perspective2dParticleTest, IsRemovedAtTheCutOutOfItsWay) {
  Single();
  const float length = p_->Live(0).TimeLengthSec;
  // Generation is off, so CountMin does not replace the particle once it is gone.
  p_->UpdateParticles(0.949f * length, false);
  EXPECT_EQ(p_->Count(), 1);
  p_->UpdateParticles(0.95f * length, false);
  EXPECT_EQ(p_->Count(), 0);
}

TEST_F(Perspective2dParticleTest, AStreakIsItsFullSizeAtTheFarDepthAndFlatAtTheCentre) {
  // The particle has not been moved yet and stands at depth 2048, the Z_AxisMax, where the scale
  // is 1.
  Single();
  batch_->BeginUpdate();
  p_->RenderParticles();
  ASSERT_EQ(batch_->SpriteRenderCount(), 1);
  const Perspective2dParticle::ParticleObject& q = p_->Live(0);
  auto* item = static_cast<UIBatchPolySprite::PolyCache*>((*batch_->Pool)[0].get());
  EXPECT_FLOAT_EQ(item->pos[1].y - item->pos[0].y, 10);  // head height = Size.y
  const Vector3 tail = q.Pos - q.Direction * 40;         // length = Size.x along the way
  EXPECT_NEAR(item->pos[2].x, tail.x, 1e-3f);
  EXPECT_NEAR(item->pos[3].x, tail.x, 1e-3f);
  EXPECT_GT(item->pos[2].y - item->pos[3].y, 10);  // the tail is taller than the head
  const engine::Rect uv = batch_->GetSpriteUV(0);
  EXPECT_EQ(item->uv[0], (engine::Vector2{uv.xMax(), uv.yMin()}));
  EXPECT_EQ(item->uv[2], (engine::Vector2{uv.xMin(), uv.yMax()}));

  p_->ForceAlpha = 0.5f;
  // Set by hand, with no update in between, since Move would compute Pos anew.
  p_->Live(0).Pos.z = 0;
  batch_->BeginUpdate();
  p_->RenderParticles();
  item = static_cast<UIBatchPolySprite::PolyCache*>((*batch_->Pool)[0].get());
  EXPECT_FLOAT_EQ(item->pos[1].y - item->pos[0].y, 0);
  // Half of 255 is 127.5, which comes out as 128.
  EXPECT_EQ(item->color.a, 128);
}

TEST_F(Perspective2dParticleTest, ResetDropsKindsAndSectorsThatCannotBeDrawn) {
  // Three polygons exist, so index 7 is unknown, while a particle holds only the default 2, which
  // rules out the first kind.
  p_->Polygons.resize(3, p_->Polygons[0]);
  p_->Particles = {{{0, 1, 2}}, {{0, 7}}, {{1}}};  // three polygons, an unknown one, a good one
  // The circle has one sector, so 1 is just past the end and -1 just before the start.
  p_->DegreeIndexes = {0, 1, -1};
  p_->Reset();
  EXPECT_EQ(p_->UsableKinds(), (std::vector<int32_t>{2}));
  EXPECT_EQ(p_->UsableSectors(), (std::vector<int32_t>{0}));
  p_->GenerateParticles(0, 100, 100, false);
  for (int32_t i = 0; i < p_->Count(); ++i) EXPECT_EQ(p_->Live(i).ParticleIndex, 2);

  // Nothing usable: nothing starts, even below CountMin.
  p_->Particles = {{{0, 1, 2}}};
  // Also shows that the top-up loop ends when StartParticle fails, as the count never reaches 3.
  p_->CountMin = 3;
  p_->Reset();
  p_->GenerateParticles(0, 100, 100, false);
  EXPECT_EQ(p_->Count(), 0);
}

TEST_F(Perspective2dParticleTest, SortsByDepthThenLaterInLifeFirstAndAllocatesNothing) {
  p_->IsZ_Sorting = true;
  // Spreads the starting depths between 100 and 2048, so that the order depends on more than age.
  p_->Z_AxisMin = 100;
  p_->CountMax = 30;
  p_->Reset();
  auto frame = [&](int f) {
    batch_->BeginUpdate();
    p_->UpdateParticles(static_cast<float>(f) / 60, true);
    p_->RenderParticles();
  };
  p_->GenerateParticles(0, 100, 100, true);
  // Two seconds of warm-up come before allocations are counted.
  for (int f = 0; f < 120; ++f) frame(f);
  engine::test::AllocationCounter counter;
  // These 480 frames last 8 s, longer than any life, so removal and reuse of objects are covered
  // by the count.
  for (int f = 120; f < 600; ++f) frame(f);
  EXPECT_EQ(counter.Count(), 0);

  const std::vector<int32_t>& order = p_->ParticleList();
  ASSERT_EQ(static_cast<int32_t>(order.size()), p_->Count());
  // With fewer than two particles the loop below would compare nothing.
  ASSERT_GT(order.size(), 1u);
  for (size_t i = 1; i < order.size(); ++i) {
    const Perspective2dParticle::ParticleObject& a = p_->Object(order[i - 1]);
    const Perspective2dParticle::ParticleObject& b = p_->Object(order[i]);
    EXPECT_TRUE(a.Pos.z < b.Pos.z || (a.Pos.z == b.Pos.z && a.Time01 >= b.Time01)) << i;
  }
  // Drawn in that order: the order keys follow the draw list.
  EXPECT_EQ(batch_->SpriteRenderCount(), p_->Count());
}

}  // namespace
}  // namespace gn
