#pragma once
// A particle system: emits particles from its object's position at a rate per
// second, each moving along the system's local +y at the start speed plus its
// velocity over lifetime, and draws them as squares of the start size in its
// local x/y plane (or world x/y when simulating in world space). Playing
// advances with the scaled frame time; a system that does not loop stops
// emitting after its duration. Particles live in a pool sized by
// maxParticles, and the mesh is rewritten in place, so a running system
// allocates nothing once warm.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/ui/animation.h"

namespace engine {

enum class CurveMode : int32_t { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };
enum class SimulationSpace : int32_t { Local = 0, World = 1 };

// A value over a particle's life: a constant, a curve times a multiplier, or
// a random value between two constants (chosen once per particle).
struct MinMaxCurve {
  CurveMode mode = CurveMode::Constant;
  float constant = 0;
  float constantMin = 0, constantMax = 0;
  AnimationCurve curve;
  float curveMultiplier = 1;
  float Evaluate(float lifeShare, float random01) const;
};

class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  struct MainModule {
    float duration = 5;
    bool loop = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    int maxParticles = 1000;
    bool playOnAwake = true;
    SimulationSpace simulationSpace = SimulationSpace::Local;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;
  };
  struct VelocityOverLifetimeModule {
    bool enabled = false;
    SimulationSpace space = SimulationSpace::Local;
    MinMaxCurve x, y, z;
  };

  MainModule main;
  EmissionModule emission;
  VelocityOverLifetimeModule velocityOverLifetime;

  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }

  void Play();
  // Stops emitting; with clear the live particles go too.
  void Stop(bool clear = false);
  void Clear();
  // Emits particles at once (within the pool).
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && (main.loop || time_ < main.duration); }
  int particleCount() const { return alive_; }
  float time() const { return time_; }
  void SetRandomSeed(uint32_t seed) { random_.seed(seed); }
  // Advances by a time step (the component's update uses the frame's scaled step).
  void Simulate(float seconds);
  // The particles as quads (rebuilt by the draw collection).
  const Mesh& mesh() const { return mesh_; }
  // Live particle positions, in the simulation space.
  Vector3 ParticlePosition(int index) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The draw collection's side.
  void BuildMesh();

 private:
  struct Particle {
    Vector3 position;
    float age = 0, lifetime = 1;
    float randomX = 0, randomY = 0, randomZ = 0;
  };
  void Spawn();
  float Random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_); }

  std::shared_ptr<Material> material_;
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
  std::vector<Particle> particles_;  // the first alive_ are live
  int alive_ = 0;
  bool playing_ = false;
  float time_ = 0;
  float emitDebt_ = 0;
  std::minstd_rand random_{12345};
  Mesh mesh_;
};

}  // namespace engine
