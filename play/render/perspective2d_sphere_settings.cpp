/*
 * Does the angle arithmetic for a circle and uses it to fill in its sectors. Angles are normalised
 * and interpolated in degrees, turned into radians, then into a unit direction that is scaled by
 * the radius and moved to the centre. Reset takes each sector through these steps, so it has to
 * run again when Center, Radius or a sector's angles change.
 */
#include "play/render/perspective2d_sphere_settings.h"

#include <cmath>

namespace gn {

float Perspective2dSphereSettings::DegreeToRad(float degree) { return degree * 0.017453292f; }

float Perspective2dSphereSettings::NormalizeDegree(float degree) {
  // fmod keeps the sign, so -725 becomes -5 here and 355 below. Angles from -360 up to 360 skip
  // it, as one added turn is enough for them.
  if (degree < -360.0f || degree >= 360.0f) degree = std::fmod(degree, 360.0f);
  if (degree < 0) degree += 360.0f;
  return degree;
}

float Perspective2dSphereSettings::LerpDegree(float from, float to, float t) {
  from = NormalizeDegree(from);
  to = NormalizeDegree(to);
  // When the end is not ahead of the start, the path crosses 0 and needs an extra turn: 350 to 10
  // at 0.5 gives 350 + 20 * 0.5 = 360, normalised to 0.
  if (from < to) return from + (to - from) * t;
  return NormalizeDegree(from + (to + 360.0f - from) * t);
}

engine::Vector2 Perspective2dSphereSettings::RadToDirection(float theta) {
  return {std::cos(theta), std::sin(theta)};
}

engine::Vector2 Perspective2dSphereSettings::DegreeToDirection(float degree) {
  return RadToDirection(DegreeToRad(degree));
}

engine::Vector2 Perspective2dSphereSettings::RadToPos(float theta, engine::Vector2 center, float radius) {
  return center + RadToDirection(theta) * radius;
}

engine::Vector2 Perspective2dSphereSettings::DegreeToPos(float degree, engine::Vector2 center, float radius) {
  return RadToPos(DegreeToRad(degree), center, radius);
}

engine::Vector2 Perspective2dSphereSettings::LerpDegreePos(float from, float to, float t, engine::Vector2 center,
                                                           float radius) {
  return RadToPos(DegreeToRad(LerpDegree(from, to, t)), center, radius);
}

void Perspective2dSphereSettings::Reset() {
  if (Degrees.empty()) {
    // The whole circle as one sector, with its values as they were authored.
    DegreeInfo all;
    all.DegreeStart = 0;
    all.DegreeEnd = 359.99f;
    // Set directly, since LerpDegree would give 179.995. A second Reset finds this sector in
    // Degrees and recomputes it in the loop below.
    all.DegreeCenter = 180.0f;
    all.ThetaStart = 0;
    all.ThetaEnd = 6.2830105f;
    all.ThetaCenter = 3.1415927f;
    all.PosStart = RadToPos(all.ThetaStart);
    all.PosEnd = RadToPos(all.ThetaEnd);
    all.PosCenter = RadToPos(all.ThetaCenter);
    Degrees.push_back(all);
    return;
  }
  for (auto& info : Degrees) {
    // The centre comes out normalised, while the start and end radians follow the authored
    // degrees. A sector from 350 to 10 therefore has ThetaStart above ThetaEnd and its centre at
    // 0.
    info.DegreeCenter = LerpDegree(info.DegreeStart, info.DegreeEnd, 0.5f);
    info.ThetaStart = DegreeToRad(info.DegreeStart);
    info.ThetaEnd = DegreeToRad(info.DegreeEnd);
    info.ThetaCenter = DegreeToRad(info.DegreeCenter);
    info.PosStart = RadToPos(info.ThetaStart);
    info.PosEnd = RadToPos(info.ThetaEnd);
    info.PosCenter = RadToPos(info.ThetaCenter);
  }
}

}  // namespace gn
