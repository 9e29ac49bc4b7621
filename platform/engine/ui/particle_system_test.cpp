/*
 * Steps a ParticleSystem through a hand-driven engine at 60 frames per second and checks its live
 * count, positions, pool limit and drawn pixels. The fixture gives each test a fresh system whose
 * particles stand still unless velocity over lifetime moves them, and resets the render pipeline
 * before and after. Since frames advance only through RunFrames, expected counts follow from
 * frames / 60 times the emission rate.
 */
#include "engine/ui/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderPipeline::Reset();
    ps_ = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
    ps_->main.startSpeed = 0;
    ps_->main.startLifetime = 1;
    ps_->emission.rateOverTime = 10;
  }
  void TearDown() override { RenderPipeline::Reset(); }
  ManualEngine engine_{60};
  ParticleSystem* ps_ = nullptr;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateMovesByVelocityOverLifetimeAndExpires) {
  ps_->velocityOverLifetime.enabled = true;
  ps_->velocityOverLifetime.x.mode = CurveMode::Curve;
  ps_->velocityOverLifetime.x.curve.keys = {{0, 1}, {1, 1}};
  ps_->velocityOverLifetime.x.curveMultiplier = 6;  // 6 units per second along x
  ps_->velocityOverLifetime.y.mode = CurveMode::TwoConstants;
  ps_->velocityOverLifetime.y.constantMin = 10;
  ps_->velocityOverLifetime.y.constantMax = 20;
  EXPECT_TRUE(ps_->isPlaying());
  engine_.RunFrames(60);
  // 60 frames are 1 s, and 10 particles a second living 1 s each level off at 10; the slack of 1
  // covers births and deaths that fall on a frame edge.
  EXPECT_NEAR(ps_->particleCount(), 10, 1);
  for (int i = 0; i < ps_->particleCount(); ++i) {
    Vector3 p = ps_->ParticlePosition(i);
    EXPECT_GE(p.x, 0);
    // The oldest live particle has moved for 1 s at 6 units per second, so x ends at 6, plus
    // rounding.
    EXPECT_LE(p.x, 6.01f);
    // Each particle's y speed is one value between 10 and 20: y / x lies between 10/6 and 20/6.
    if (p.x > 0.5f) {
      EXPECT_GE(p.y / p.x, 10.0f / 6 - 0.01f);
      EXPECT_LE(p.y / p.x, 20.0f / 6 + 0.01f);
    }
  }
  ps_->Stop();
  // Stop without clear leaves the live particles to age out; 61 frames is one more than their 1 s
  // life.
  engine_.RunFrames(61);
  EXPECT_EQ(ps_->particleCount(), 0);
}

TEST_F(ParticleSystemTest, DurationPoolAndClear) {
  ps_->main.loop = false;
  ps_->main.duration = 0.5f;
  engine_.RunFrames(90);  // 1.5 s: emitted for 0.5 s only
  EXPECT_EQ(ps_->particleCount(), 0);
  EXPECT_FALSE(ps_->isPlaying());
  ps_->main.loop = true;
  ps_->main.maxParticles = 3;
  ps_->Play();
  engine_.RunFrames(60);
  // One second would emit 10, so the pool limit of 3 decides, and a later Emit into the full pool
  // adds nothing.
  EXPECT_EQ(ps_->particleCount(), 3);
  ps_->Emit(5);
  EXPECT_EQ(ps_->particleCount(), 3);
  ps_->Stop(true);
  EXPECT_EQ(ps_->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnAsSquares) {
  Screen::SetSize(40, 40);
  RenderPipeline::SetDevice(RenderDevice::CreateHeadless(40, 40));
  GameObject* camGo = GameObject::Create("Camera");
  camGo->transform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  // Half the view height is 20, so 40 world units cover 40 pixels: a square of 10 fills about
  // pixels 15 to 25, leaving (2, 2) as background.
  cam->SetOrthographicSize(20);
  cam->SetBackgroundColor(Color(0, 0, 0, 1));
  ps_->main.startSize = 10;
  ps_->main.startColor = Color(1, 0.5f, 0, 1);
  ps_->SetMaterial(std::make_shared<Material>("Particles/Additive"));
  engine_.RunFrames(12);
  ASSERT_GT(ps_->particleCount(), 0);
  auto shot = RenderPipeline::device()->ReadPixels();
  Color32 centre = shot->GetPixel(20, 20);
  EXPECT_GT(centre.r, 200);
  EXPECT_GT(centre.g, 100);  // additive squares stacked at the origin
  EXPECT_EQ(shot->GetPixel(2, 2), Color32(0, 0, 0, 255));
  Screen::Reset();
}

}  // namespace
}  // namespace engine
