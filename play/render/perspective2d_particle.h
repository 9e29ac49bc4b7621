#pragma once
// The fever particle field of the play screen. Particles start at a random
// distance from the centre of a circle, within chosen sectors of it, and fly
// toward that centre while their depth runs to 0, drawn as streaks (one quad
// per polygon) through a batch polygon sprite. Every particle object and its
// units are made at Reset; generating, moving, sorting and drawing reuse them
// and allocate nothing.

#include <cstdint>
#include <vector>

#include "app/sprite_ui/sprites/ui_batch_sprite.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "play/render/perspective2d_sphere_settings.h"

namespace gn {

class Perspective2dParticle : public engine::ComponentOf<Perspective2dParticle> {
 public:
  // One look a polygon can take.
  struct PolyInfo {
    std::vector<int32_t> SpriteIndexes;  // sprites of the batch it may show
    engine::Vector2 SizeMin, SizeMax;    // x streak length, y height
    engine::Color ColorMin = engine::Color::white(), ColorMax = engine::Color::white();
    // The colour starts from ColorIn and reaches its own at ColorInTime01 of
    // the life; from ColorOutTime01 on it moves to ColorOut at the end.
    float ColorInTime01 = 0;
    engine::Color ColorIn = engine::Color::white();
    float ColorOutTime01 = 1;
    engine::Color ColorOut = engine::Color::white();
  };
  // One particle kind: the polygons it is drawn with, in this order.
  struct ParticleInfo {
    std::vector<int32_t> PolyIndexes;  // into Polygons
  };
  struct ParticleObject {
    struct ParticleUnit {
      int32_t PolyIndex = -1;
      int32_t SprIdx = -1;
      engine::Vector3 Size;
      engine::Color Color;
    };
    int32_t ParticleIndex = -1;  // into Particles
    std::vector<ParticleUnit> Units;
    engine::Vector3 PosStart, Pos, Distance, Direction;
    float Mag = 0, Accel = 1, Decel = 1;
    float TimeStartSec = 0, TimeLengthSec = 0, Time01 = 0;
  };

  engine::Ref<Perspective2dSphereSettings> Perspective2dSetting;
  engine::Ref<UIBatchPolySprite> PolySprite;
  std::vector<PolyInfo> Polygons;
  std::vector<ParticleInfo> Particles;
  int32_t ParticleUnitCapacity = 2;
  std::vector<int32_t> DegreeIndexes;
  float FramePerSec = 60;
  float GenerateRandomScale = 1;
  float Density = 0.5f;
  float DistanceMin = 2048, DistanceMax = 2048;
  float Z_AxisMin = 2048, Z_AxisMax = 2048;
  int32_t CountMin = 0, CountMax = 30;
  float TimeSecMin = 2, TimeSecMax = 5;
  float Time01CutOut = 0.95f;
  float AccelMin = 1, AccelMax = 1;
  float DecelMin = 1, DecelMax = 1;
  float ForceAlpha = 1;
  bool IsZ_Sorting = false;

  engine::Vector3 CenterPos;

  // Makes the pool (CountMax objects, their units) and the rates; drops the
  // kinds and sectors that cannot be drawn, with a warning.
  void Reset();
  void Clear();
  void GenerateParticles(float timeSec, float randScaleMin, float randScaleMax, bool isRandomTime);
  void StartRandom(float timeSec, float randScaleMin, float randScaleMax) {
    GenerateParticles(timeSec, randScaleMin, randScaleMax, true);
  }
  void UpdateParticles(float timeSec, bool isGen);
  void RenderParticles();
  void ResetFactors();
  void ResetSphereSetting();

  // The live particles, oldest first.
  int32_t Count() const { return static_cast<int32_t>(live_.size()); }
  const ParticleObject& Live(int32_t i) const { return objects_[static_cast<size_t>(live_[static_cast<size_t>(i)])]; }
  ParticleObject& Live(int32_t i) { return objects_[static_cast<size_t>(live_[static_cast<size_t>(i)])]; }
  // A particle object by its index (as the draw list holds them).
  const ParticleObject& Object(int32_t index) const { return objects_[static_cast<size_t>(index)]; }
  // The depth-sorted draw order (with IsZ_Sorting), as indices of live objects.
  const std::vector<int32_t>& ParticleList() const { return drawList_; }
  float ParticleGenerateRangePerFrame() const { return generateRangePerFrame_; }
  float AddCountMomentum() const { return addCountMomentum_; }
  // The kinds and sectors Reset kept.
  const std::vector<int32_t>& UsableKinds() const { return kinds_; }
  const std::vector<int32_t>& UsableSectors() const { return sectors_; }

  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override { v(Perspective2dSetting, PolySprite); }

 private:
  // False when there is no free object, kind or sector to start one.
  bool StartParticle(float timeSec, bool isRandomTime);
  // Moves one particle; false when it has reached the end of its life.
  bool Move(ParticleObject& p, float timeSec) const;
  void Draw(const ParticleObject& p);

  bool made_ = false;
  std::vector<ParticleObject> objects_;  // CountMax, made at Reset
  std::vector<int32_t> live_;            // indices into objects_, oldest first
  std::vector<int32_t> free_;            // indices into objects_
  std::vector<int32_t> drawList_;
  std::vector<int32_t> kinds_;
  std::vector<int32_t> sectors_;
  float generateRangePerFrame_ = 0;
  float addCountMomentum_ = 0;
  int32_t renderingOrder_ = 0;
};

}  // namespace gn
