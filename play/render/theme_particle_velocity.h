#pragma once
// Sets an engine particle system's velocity over lifetime to a sine wave
// across the particle's life (sideways), with a random constant upward speed
// per particle.

#include <cstdint>

#include "app/ui/kit/managed_component.h"
#include "engine/ui/particle_system.h"

namespace gn {

class ThemeParticleVelocity : public engine::ComponentOf<ThemeParticleVelocity, Ext::Quarn3D::ManagedComponent> {
 public:
  // The x velocity's multiplier of the curve.
  static constexpr float kCurveMultiplier = 10;
  // The lower end of the y velocity's random constant.
  static constexpr float kVelocityYMin = 10;

  engine::Ref<engine::ParticleSystem> particleSystem;
  bool isReverse = true;
  int32_t frequency = 1;
  float resolution = 20;
  float amplitude = 1;
  float posY = 0;

  // Nothing without a particle system.
  void VelocitySetting();
  void VisitRefs(engine::RefVisitor& v) override { v(particleSystem); }
};

}  // namespace gn
