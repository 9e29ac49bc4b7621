/*
 * Samples a sine wave into curve keys and installs it as the particle system's sideways velocity,
 * together with a random range for the upward one.
 */
#include "play/render/theme_particle_velocity.h"

#include <cmath>
#include <numbers>

namespace gn {

void ThemeParticleVelocity::VelocitySetting() {
  engine::ParticleSystem* system = particleSystem.get();
  if (!system) return;
  engine::AnimationCurve curve;
  for (int32_t i = 0; static_cast<float>(i) < resolution; ++i) {
    // Dividing by resolution - 1 puts the last key at t = 1: 20 keys lie 1/19 apart. A single key
    // stays at 0, which avoids dividing by zero.
    const float t = resolution > 1 ? static_cast<float>(i) / (resolution - 1) : 0.0f;
    float value = amplitude * std::sin(t * 2 * static_cast<float>(frequency) * std::numbers::pi_v<float>);
    if (isReverse) value = -value;
    curve.keys.push_back({t, value});
  }
  auto& velocity = system->velocityOverLifetime;
  velocity.enabled = true;
  velocity.space = engine::SimulationSpace::Local;
  velocity.x.mode = engine::CurveMode::Curve;
  velocity.x.curve = std::move(curve);
  velocity.x.curveMultiplier = kCurveMultiplier;
  velocity.y.mode = engine::CurveMode::TwoConstants;
  velocity.y.constantMin = kVelocityYMin;
  velocity.y.constantMax = posY;
}

}  // namespace gn
