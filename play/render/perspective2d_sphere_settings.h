#pragma once
// A circle with angular sectors; its centre and sectors fix where the fever
// particles start. Angles are degrees counter-clockwise from the positive x
// axis.

#include <cstdint>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace gn {

class Perspective2dSphereSettings : public engine::ComponentOf<Perspective2dSphereSettings> {
 public:
  struct DegreeInfo {
    float DegreeStart = 0;
    float DegreeEnd = 0;
    // Derived by Reset.
    float DegreeCenter = 0;
    float ThetaStart = 0;
    float ThetaEnd = 0;
    float ThetaCenter = 0;
    engine::Vector2 PosStart;
    engine::Vector2 PosEnd;
    engine::Vector2 PosCenter;
  };

  engine::Vector2 Center;
  float Radius = 0;
  std::vector<DegreeInfo> Degrees;

  int32_t Count() const { return static_cast<int32_t>(Degrees.size()); }

  // Derives every sector's centre, radians and points; without sectors the
  // whole circle becomes one sector.
  void Reset();

  // Into [0, 360).
  static float NormalizeDegree(float degree);
  // From `from` counter-clockwise to `to`; equal angles go once round.
  static float LerpDegree(float from, float to, float t);
  static float DegreeToRad(float degree);
  static engine::Vector2 RadToDirection(float theta);
  static engine::Vector2 DegreeToDirection(float degree);
  static engine::Vector2 RadToPos(float theta, engine::Vector2 center, float radius);
  engine::Vector2 RadToPos(float theta) const { return RadToPos(theta, Center, Radius); }
  static engine::Vector2 DegreeToPos(float degree, engine::Vector2 center, float radius);
  engine::Vector2 DegreeToPos(float degree) const { return DegreeToPos(degree, Center, Radius); }
  static engine::Vector2 LerpDegreePos(float from, float to, float t, engine::Vector2 center, float radius);
  engine::Vector2 LerpDegreePos(float from, float to, float t) const {
    return LerpDegreePos(from, to, t, Center, Radius);
  }
};

}  // namespace gn
