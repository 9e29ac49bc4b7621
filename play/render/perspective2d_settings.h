#pragma once
// A fan of straight lines from one vanishing point at the top of the play
// field to a row of points on the judgement line. Notes run down the centre
// lines of the lanes between neighbouring lines; `Acceleration` shapes their
// approach. The derived arrays are computed by `Reset` from the authored
// values when the play screen's layout is built.

#include <cstdint>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace gn {

class Perspective2dSettings : public engine::ComponentOf<Perspective2dSettings> {
 public:
  // Authored.
  float Top = 0;
  float Bottom = 0;     // 0 switches the fan off
  float Degree = 0;     // angle of the outer lines to the horizontal, in (0, 90)
  int32_t Count = 0;    // number of lines
  float Acceleration = 1;
  bool IsDivide = false;
  bool drawGizmo = true;  // layout editing only

  // Derived by Reset. An empty line array means the fan is off.
  int32_t CenCount = 0;
  engine::Vector2 TopPos;
  std::vector<engine::Vector2> BottomPos;
  std::vector<engine::Vector2> TopToBottom;
  std::vector<engine::Vector2> BottomToTop;
  std::vector<engine::Vector2> BottomCenPos;
  std::vector<engine::Vector2> TopToBottomCen;
  std::vector<engine::Vector2> BottomCenToTop;

  void Reset();
  bool IsEnabled() const { return !BottomPos.empty(); }

  float ToAcceleration(float y01) const;
  // The samplers do not clamp: y01 above 1 runs on past the judgement line,
  // below 0 beyond the vanishing point.
  engine::Vector2 SampleTopToBottom(int32_t index, float y01) const;
  engine::Vector2 SampleBottomToTop(int32_t index, float y01) const;
  engine::Vector2 SampleTopToBottomCen(int32_t index, float y01) const;
  engine::Vector2 SampleBottomCenToTop(int32_t index, float y01) const;
};

}  // namespace gn
