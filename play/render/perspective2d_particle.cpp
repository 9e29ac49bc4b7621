/*
 * Keeps a fixed pool of particle objects and passes indices into it between lists: an object is
 * either in free_ or in live_, and drawList_ is a sorted copy of live_. Reset builds the pool, the
 * start rate and the lists of usable kinds and sectors, so settings that feed these take effect
 * only at the next Reset. A frame is UpdateParticles, which moves, removes, starts and sorts,
 * followed by RenderParticles, which writes the quads. Positions come from the time the caller
 * passes in, with no clock of their own.
 */
#include "play/render/perspective2d_particle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"

namespace gn {

namespace {

using engine::Color;
using engine::Random;
using engine::Vector2;
using engine::Vector3;

// An entry of a list chosen at random (integer ranges exclude the upper end).
int32_t Pick(const std::vector<int32_t>& list) {
  // Only an empty sprite list can yield -1 here, since StartParticle turns back before picking
  // from empty kinds or sectors.
  return list.empty() ? -1 : list[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(list.size())))];
}

Color LerpColor(Color a, Color b, float t) { return a + (b - a) * t; }

}  // namespace

void Perspective2dParticle::Awake() {
  // A field that was already Reset by hand keeps its pool and live particles.
  if (!made_) Reset();
}

void Perspective2dParticle::Reset() {
  // Clear itself calls Reset while made_ is false, so testing made_ first keeps the two from
  // calling each other.
  if (made_ && !live_.empty()) Clear();
  const auto capacity = static_cast<size_t>(std::max(0, CountMax));
  // Every object is made now, with its units: play makes none.
  objects_.assign(capacity, ParticleObject{});
  for (ParticleObject& p : objects_) p.Units.assign(static_cast<size_t>(std::max(0, ParticleUnitCapacity)), {});
  live_.clear();
  // No list ever holds more than capacity indices, so later pushes stay within this memory.
  live_.reserve(capacity);
  drawList_.clear();
  drawList_.reserve(capacity);
  free_.clear();
  free_.reserve(capacity);
  // Filled downwards because StartParticle takes from the back: a capacity of 3 gives 2, 1, 0, and
  // object 0 goes out first.
  for (size_t i = 0; i < capacity; ++i) free_.push_back(static_cast<int32_t>(capacity - 1 - i));
  made_ = true;

  // A kind with more polygons than a particle holds, or naming a polygon that
  // does not exist, and a sector outside the circle, would be read out of
  // bounds: they are dropped here.
  kinds_.clear();
  // kinds_ stores positions in Particles, and Draw reads Particles and Polygons again, so changing
  // either list calls for another Reset.
  for (size_t k = 0; k < Particles.size(); ++k) {
    const std::vector<int32_t>& polys = Particles[k].PolyIndexes;
    const bool fits = static_cast<int32_t>(polys.size()) <= ParticleUnitCapacity;
    const bool known = std::all_of(polys.begin(), polys.end(), [this](int32_t i) {
      return i >= 0 && static_cast<size_t>(i) < Polygons.size();
    });
    if (fits && known) {
      kinds_.push_back(static_cast<int32_t>(k));
    } else {
      Ext::DebugX::LogWarning(std::string_view(
          Format("Perspective2dParticle: particle kind {0} cannot be drawn with {1} polygons a particle; dropped",
                 static_cast<int32_t>(k), ParticleUnitCapacity)));
    }
  }
  sectors_.clear();
  // Without a circle the count is 0, so every sector is dropped and no particle can start.
  const int32_t sectorCount = Perspective2dSetting ? Perspective2dSetting->Count() : 0;
  for (int32_t index : DegreeIndexes) {
    if (index >= 0 && index < sectorCount) {
      sectors_.push_back(index);
    } else {
      Ext::DebugX::LogWarning(std::string_view(
          Format("Perspective2dParticle: sector {0} is outside the circle's {1}; dropped", index, sectorCount)));
    }
  }

  if (Perspective2dSetting) CenterPos = {Perspective2dSetting->Center.x, Perspective2dSetting->Center.y, 0};
  const float density = std::clamp(Density, 0.0f, 1.0f);
  // With the defaults this is (0 + 30 x 0.5) / 60 x 1 = 0.25. GenerateRandomScale counts here and
  // again as the upper end of the factor in UpdateParticles, so doubling it quadruples the average
  // rate.
  generateRangePerFrame_ = (static_cast<float>(CountMin) + static_cast<float>(CountMax - CountMin) * density) /
                           FramePerSec * GenerateRandomScale;
}

void Perspective2dParticle::Clear() {
  if (!made_) Reset();
  for (int32_t i : live_) free_.push_back(i);
  live_.clear();
  drawList_.clear();
  if (PolySprite) PolySprite->Clear();
  // Drops the fraction of a particle still owed, so a new run does not begin with it.
  addCountMomentum_ = 0;
}

void Perspective2dParticle::GenerateParticles(float timeSec, float randScaleMin, float randScaleMax,
                                              bool isRandomTime) {
  if (!made_) Reset();
  if (Count() >= CountMax) return;
  // Tops up to CountMin whatever the rate. The result of StartParticle must end the loop, or a
  // field with no usable kind would spin here forever.
  while (Count() < CountMin && Count() < CountMax && StartParticle(timeSec, isRandomTime)) {
  }
  if (Count() >= CountMax) return;
  // Rates below one particle a call add up: at 0.25 with a factor of 1, three calls start nothing
  // and the fourth reaches 1.0 and starts one.
  const float m = addCountMomentum_ + Random::Range(randScaleMin, randScaleMax) * generateRangePerFrame_;
  const float whole = std::trunc(m);
  addCountMomentum_ = m - whole;
  // Whole particles that do not fit under CountMax are lost; only the fraction is carried over.
  const int32_t n = std::min(CountMax - Count(), static_cast<int32_t>(whole));
  for (int32_t i = 0; i < n && StartParticle(timeSec, isRandomTime); ++i) {
  }
}

bool Perspective2dParticle::StartParticle(float timeSec, bool isRandomTime) {
  // Without a kind or a sector to start in nothing can be drawn.
  if (kinds_.empty() || sectors_.empty() || !Perspective2dSetting || free_.empty()) return false;
  const int32_t index = free_.back();
  free_.pop_back();
  // Appending keeps live_ ordered by start, oldest first.
  live_.push_back(index);
  ParticleObject& p = objects_[static_cast<size_t>(index)];

  p.ParticleIndex = Pick(kinds_);
  // One draw ties several properties together. At v = 0 a particle starts at DistanceMax and
  // Z_AxisMin with SizeMin, DecelMin and 1.5 times the drawn duration; at v = 1 it has the
  // opposite ends and the plain duration.
  const float v = Random::Range(0.0f, 1.0f);
  const float radius = DistanceMax + (DistanceMin - DistanceMax) * v;
  const float z0 = Z_AxisMin + (Z_AxisMax - Z_AxisMin) * v;
  const Perspective2dSphereSettings::DegreeInfo& sector =
      Perspective2dSetting->Degrees[static_cast<size_t>(Pick(sectors_))];
  const float degree =
      Perspective2dSphereSettings::LerpDegree(sector.DegreeStart, sector.DegreeEnd, Random::Range(0.0f, 1.0f));
  const Vector2 start = Perspective2dSphereSettings::RadToPos(Perspective2dSphereSettings::DegreeToRad(degree),
                                                              {CenterPos.x, CenterPos.y}, radius);
  p.PosStart = p.Pos = {start.x, start.y, z0};
  // The centre has depth 0, so the way also carries the depth from z0 down to 0.
  p.Distance = CenterPos - p.PosStart;
  p.Mag = p.Distance.magnitude();
  // A particle that starts on the centre has no direction; the zero vector avoids dividing by 0.
  p.Direction = p.Mag > 0 ? p.Distance / p.Mag : Vector3{};

  (void)Random::Range(0.0f, 1.0f);  // drawn and not used, as the look's order of draws has it
  // Shared by all polygons of the particle, so their colours sit at the same point of their
  // ranges.
  const float c = Random::Range(0.0f, 1.0f);
  const std::vector<int32_t>& polys = Particles[static_cast<size_t>(p.ParticleIndex)].PolyIndexes;
  for (size_t j = 0; j < polys.size(); ++j) {
    const PolyInfo& look = Polygons[static_cast<size_t>(polys[j])];
    ParticleObject::ParticleUnit& unit = p.Units[j];
    unit.PolyIndex = polys[j];
    unit.SprIdx = Pick(look.SpriteIndexes);
    unit.Color = LerpColor(look.ColorMin, look.ColorMax, c);
    const Vector2 size = look.SizeMin + (look.SizeMax - look.SizeMin) * v;
    unit.Size = {size.x, size.y, 0};
  }
  p.Accel = Random::Range(AccelMin, AccelMax);
  p.Decel = DecelMin + (DecelMax - DecelMin) * v;
  p.TimeStartSec = timeSec;
  p.TimeLengthSec = (1.5f - 0.5f * v) * Random::Range(TimeSecMin, TimeSecMax);
  p.Time01 = 0;
  // Backdates the start: with timeSec 10, a length of 4 and r = 0.25 it becomes 9. Pos remains at
  // the start until Move places it.
  if (isRandomTime) {
    const float r = Random::Range(0.0f, 1.0f);
    p.Time01 = r;
    p.TimeStartSec = timeSec - r * p.TimeLengthSec;
  }
  return true;
}

bool Perspective2dParticle::Move(ParticleObject& p, float timeSec) const {
  float f = p.TimeLengthSec > 0 ? (timeSec - p.TimeStartSec) / p.TimeLengthSec : 1;
  // Tested on the plain fraction before the eases, so they change the path but not the lifetime.
  if (f >= Time01CutOut) return false;
  // Accel goes first and the ease-out works on its result: 0.5 with Accel 2 gives 0.25, then Decel
  // 0.5 gives 0.25 to the power 2, or 0.0625. Skipping a Decel of 1 matters, since the formula
  // would turn 0.5 into 0.25 instead of leaving it.
  if (p.Accel != 1) f = std::pow(f, p.Accel);
  // The ease-out's exponent is its value over the fraction itself.
  if (p.Decel != 1) f = std::pow(f, p.Decel / f);
  p.Time01 = f;
  p.Pos = p.PosStart + p.Distance * f;
  return true;
}

void Perspective2dParticle::UpdateParticles(float timeSec, bool isGen) {
  if (!made_) Reset();
  // Moves every particle, keeping the survivors in their order.
  size_t kept = 0;
  // Compacts in place: kept never passes i, so no unread index is overwritten.
  for (size_t i = 0; i < live_.size(); ++i) {
    const int32_t index = live_[i];
    if (Move(objects_[static_cast<size_t>(index)], timeSec)) {
      live_[kept++] = index;
    } else {
      free_.push_back(index);
    }
  }
  live_.resize(kept);
  // Runs after the removal, so freed objects can be reused in the same frame, and before the sort,
  // so new particles are in the draw list.
  if (isGen) GenerateParticles(timeSec, 0, GenerateRandomScale, false);
  if (IsZ_Sorting) {
    drawList_.assign(live_.begin(), live_.end());
    // Smaller depth comes first; at equal depth the particle further along its way does.
    std::sort(drawList_.begin(), drawList_.end(), [this](int32_t a, int32_t b) {
      const ParticleObject& x = objects_[static_cast<size_t>(a)];
      const ParticleObject& y = objects_[static_cast<size_t>(b)];
      if (x.Pos.z != y.Pos.z) return x.Pos.z < y.Pos.z;
      return x.Time01 > y.Time01;
    });
  }
}

void Perspective2dParticle::RenderParticles() {
  renderingOrder_ = 0;
  if (!PolySprite) return;
  const std::vector<int32_t>& order = IsZ_Sorting ? drawList_ : live_;
  for (int32_t index : order) Draw(objects_[static_cast<size_t>(index)]);
}

void Perspective2dParticle::Draw(const ParticleObject& p) {
  const std::vector<int32_t>& polys = Particles[static_cast<size_t>(p.ParticleIndex)].PolyIndexes;
  for (size_t j = 0; j < polys.size(); ++j) {
    // The batch holds what the layout sized it for; never more.
    if (PolySprite->SpriteRenderCount() >= PolySprite->SpriteMaxCount) return;
    const ParticleObject::ParticleUnit& unit = p.Units[j];
    const PolyInfo& look = Polygons[static_cast<size_t>(unit.PolyIndex)];
    Color colour = unit.Color;
    // Passing this test means ColorInTime01 is above 0, so the division holds. With 0.2 and a
    // Time01 of 0.05 the colour is a quarter of the way from ColorIn.
    if (look.ColorInTime01 > p.Time01) colour = LerpColor(look.ColorIn, colour, p.Time01 / look.ColorInTime01);
    if (p.Time01 > look.ColorOutTime01)
      colour = LerpColor(colour, look.ColorOut, (p.Time01 - look.ColorOutTime01) / (1 - look.ColorOutTime01));

    // The scale of the streak: 1 at Z_AxisMax, 0 at the centre.
    const float b = p.Pos.z / Z_AxisMax;
    const Vector3 tail = p.Pos - p.Direction * (b * unit.Size.x);
    const float head = b * unit.Size.y * 0.5f;
    // Adds the tail's own depth scale to the head's, so the tail is about twice as tall. At b = 1
    // with a height of 10 the head spans 10 and the tail slightly over 20.
    const float tailHalf = (b + tail.z / Z_AxisMax) * unit.Size.y * 0.5f;
    UIBatchPolySprite::PolyCache* item = PolySprite->RenderPoly(renderingOrder_++);
    // Corners run head low, head high, tail high, tail low; the uv corners below follow the same
    // order, with the sprite's xMax at the head.
    item->pos[0] = {p.Pos.x, p.Pos.y - head};
    item->pos[1] = {p.Pos.x, p.Pos.y + head};
    item->pos[2] = {tail.x, tail.y + tailHalf};
    item->pos[3] = {tail.x, tail.y - tailHalf};
    const engine::Rect uv = PolySprite->GetSpriteUV(unit.SprIdx);
    item->uv[0] = {uv.xMax(), uv.yMin()};
    item->uv[1] = {uv.xMax(), uv.yMax()};
    item->uv[2] = {uv.xMin(), uv.yMax()};
    item->uv[3] = {uv.xMin(), uv.yMin()};
    item->count = 1;
    item->start = 0;
    item->sprIdx = unit.SprIdx;
    item->color = Color(colour.r, colour.g, colour.b, colour.a * ForceAlpha).ToColor32();
  }
}

// Corrects the settings only; the pool and the rate follow at the next Reset.
void Perspective2dParticle::ResetFactors() {
  if (ParticleUnitCapacity < 0) ParticleUnitCapacity = 1;
  if (FramePerSec < 0) FramePerSec = 30;
  if (GenerateRandomScale < 0) GenerateRandomScale = 1;
  if (Density < 0) Density = 0;
  DistanceMax = std::max(DistanceMax, DistanceMin);
  Z_AxisMax = std::max(Z_AxisMax, Z_AxisMin);
  CountMax = std::max(CountMax, CountMin);
  TimeSecMax = std::max(TimeSecMax, TimeSecMin);
  AccelMax = std::max(AccelMax, AccelMin);
  DecelMax = std::max(DecelMax, DecelMin);
  CountMin = std::max(CountMin, 0);
  TimeSecMin = std::max(TimeSecMin, 0.0f);
  AccelMin = std::max(AccelMin, 0.0f);
  DecelMin = std::max(DecelMin, 0.0f);
  Time01CutOut = std::clamp(Time01CutOut, 0.0f, 1.0f);
  for (PolyInfo& look : Polygons) {
    look.ColorInTime01 = std::clamp(look.ColorInTime01, 0.0f, 1.0f);
    look.ColorOutTime01 = std::clamp(look.ColorOutTime01, 0.0f, 1.0f);
  }
}

// CenterPos and the usable sectors are read from the circle in Reset, so call that afterwards to
// pick up changes.
void Perspective2dParticle::ResetSphereSetting() {
  if (Perspective2dSetting) Perspective2dSetting->Reset();
}

}  // namespace gn
