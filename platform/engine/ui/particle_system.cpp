/*
 * Simulates particles on the CPU and turns them into one mesh of quads per system. Update moves,
 * ages and emits particles; drawing is separate, with Collect rebuilding the mesh of each enabled
 * system when a draw list wants items. Live particles fill the front of a reused pool, and alive_
 * marks where they end, so simulation, spawning and mesh building all rely on that range having no
 * gaps.
 */
#include "engine/ui/particle_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/enabled_set.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/time/time.h"

namespace engine {

namespace {

struct ParticleState {
  EnabledSet<ParticleSystem> enabled;
  RenderPipeline::CollectorId collector = 0;
};
ParticleState& State() {
  static ParticleState state;
  return state;
}

void Collect(DrawList& list) {
  if (!list.wantsItems()) return;  // the mesh is built when a frame is drawn
  for (ParticleSystem* ps : State().enabled.items()) {
    ps->BuildMesh();
    if (!ps->material() || ps->mesh().vertexCount() == 0) continue;
    DrawItem item;
    item.mesh = &ps->mesh();
    item.SetMaterial(ps->material().get());
    // World-space particles already hold world positions, so the system's own matrix would move
    // them a second time.
    item.localToWorld = ps->main.simulationSpace == SimulationSpace::World ? Matrix4x4::identity()
                                                                           : ps->transform()->localToWorldMatrix();
    item.sortingLayer = SortingLayers::ValueOf(ps->sortingLayerName());
    item.sortingOrder = ps->sortingOrder();
    item.layer = ps->gameObject()->layer();
    list.Add(item);
  }
}

}  // namespace

float MinMaxCurve::Evaluate(float t, float r) const {
  switch (mode) {
    case CurveMode::Constant:
      return constant;
    case CurveMode::Curve:
    case CurveMode::TwoCurves:
      return curve.Evaluate(t) * curveMultiplier;
    case CurveMode::TwoConstants:
      // r picks a fixed point between the bounds: with 2 and 6, an r of 0.25 gives 3.
      return constantMin + (constantMax - constantMin) * r;
  }
  return constant;
}

void ParticleSystem::Awake() {
  if (main.playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  InstallSceneRenderCollector();
  RenderPipeline::EnsureCollector(State().collector, 50, Collect);
  State().enabled.Add(this);
}

void ParticleSystem::OnDisable() { State().enabled.Remove(this); }

// Does nothing while already playing, so a repeated call neither restarts the clock nor drops the
// emission debt. Particles still alive from an earlier run are kept.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  time_ = 0;
  emitDebt_ = 0;
}

// Without clear, live particles go on moving and ageing until they die, because Simulate tests
// playing_ only after moving them.
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

// Only the count is reset; the pool keeps its storage for later spawns.
void ParticleSystem::Clear() { alive_ = 0; }

void ParticleSystem::Spawn() {
  const size_t cap = static_cast<size_t>(std::max(0, main.maxParticles));
  if (particles_.size() < cap) particles_.resize(cap);  // grows once to the pool size
  // Also covers maxParticles being lowered below the live count: nothing spawns until enough
  // particles have died.
  if (static_cast<size_t>(alive_) >= cap) return;
  Particle& p = particles_[static_cast<size_t>(alive_++)];
  p.position = main.simulationSpace == SimulationSpace::World ? transform()->position() : Vector3();
  p.age = 0;
  // The floor keeps age / lifetime in Simulate from dividing by zero.
  p.lifetime = std::max(0.0001f, main.startLifetime);
  // Drawn once at birth, so a particle keeps its own place between two constants instead of
  // jittering at each step.
  p.randomX = Random01();
  p.randomY = Random01();
  p.randomZ = Random01();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Move and age; dead particles leave by swapping with the last live one.
  const Vector3 up = main.simulationSpace == SimulationSpace::World ? transform()->rotation() * Vector3(0, 1, 0)
                                                                     : Vector3(0, 1, 0);
  // The index stays put after a removal, because the particle swapped into this slot has not been
  // stepped yet.
  for (int i = 0; i < alive_;) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_[static_cast<size_t>(--alive_)];
      continue;
    }
    // Velocity is worked out afresh at each step and not stored, so changing startSpeed also
    // affects particles in flight.
    Vector3 v = up * main.startSpeed;
    if (velocityOverLifetime.enabled) {
      const float t = p.age / p.lifetime;
      Vector3 extra{velocityOverLifetime.x.Evaluate(t, p.randomX), velocityOverLifetime.y.Evaluate(t, p.randomY),
                    velocityOverLifetime.z.Evaluate(t, p.randomZ)};
      if (velocityOverLifetime.space == SimulationSpace::Local && main.simulationSpace == SimulationSpace::World)
        extra = transform()->rotation() * extra;
      v += extra;
    }
    p.position += v * dt;
    ++i;
  }
  if (!playing_) return;
  time_ += dt;
  // Past its duration a system that does not loop stops emitting, but counts as playing until its
  // last particle is gone.
  if (!main.loop && time_ > main.duration) {
    if (alive_ == 0) playing_ = false;
    return;
  }
  if (emission.enabled && emission.rateOverTime > 0) {
    // Carries the fraction over between steps. At a rate of 10 and steps of 0.016 the debt grows
    // by 0.16, so the seventh step reaches 1.12, emits one particle and keeps 0.12.
    emitDebt_ += emission.rateOverTime * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

Vector3 ParticleSystem::ParticlePosition(int index) const {
  return index >= 0 && index < alive_ ? particles_[static_cast<size_t>(index)].position : Vector3();
}

void ParticleSystem::BuildMesh() {
  auto& v = mesh_.MutableVertices();
  auto& uv = mesh_.MutableUVs();
  auto& c = mesh_.MutableColors32();
  auto& tri = mesh_.MutableTriangles();
  v.clear();
  uv.clear();
  c.clear();
  tri.clear();
  const float h = main.startSize / 2;
  const Color32 color = main.startColor.ToColor32();
  for (int i = 0; i < alive_; ++i) {
    const Vector3 p = particles_[static_cast<size_t>(i)].position;
    // Indices count from the quad's first vertex: the second quad has base 4 and the triangles 4,
    // 5, 6 and 6, 7, 4.
    const int32_t base = static_cast<int32_t>(v.size());
    v.push_back({p.x - h, p.y - h, p.z});
    v.push_back({p.x - h, p.y + h, p.z});
    v.push_back({p.x + h, p.y + h, p.z});
    v.push_back({p.x + h, p.y - h, p.z});
    uv.push_back({0, 0});
    uv.push_back({0, 1});
    uv.push_back({1, 1});
    uv.push_back({1, 0});
    for (int k = 0; k < 4; ++k) c.push_back(color);
    const int32_t quad[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
    tri.insert(tri.end(), quad, quad + 6);
  }
}

}  // namespace engine
