/*
 * Turns the authored values into a fan of lines from one top point to a row of points at height
 * Bottom, and samples positions along it. Reset has to run after an authored value changes,
 * because the samplers read the arrays it fills. It first places the line ends, then the midpoints
 * between neighbours, then the offsets in both directions, each step using the one before.
 * ToAcceleration stands apart: the samplers do not apply it.
 */
#include "play/render/perspective2d_settings.h"

#include <cmath>

namespace gn {

namespace {
constexpr float kDegToRad = 0.017453292f;
}

void Perspective2dSettings::Reset() {
  // Written as a negated range, the test refuses a NaN Degree too. CenCount and the centre arrays
  // keep their earlier values here, so IsEnabled tells whether the fan is on and CenCount does
  // not.
  if (Bottom == 0 || Count == 0 || !(Degree > 0 && Degree < 90)) {
    BottomPos.clear();
    TopToBottom.clear();
    BottomToTop.clear();
    return;
  }
  TopPos = {0, Top};
  BottomPos.assign(static_cast<size_t>(Count), engine::Vector2{0, Bottom});

  // Half the width at Bottom: a drop of 700 at 60 degrees gives about 404.
  const float w = (Top - Bottom) / std::tan(Degree * kDegToRad);
  const int32_t half = Count / 2;
  const int32_t odd = Count % 2;
  // The outer lines sit this far inside w: with 14 lines d is w/14 and they stand at ±13w/14. For
  // a single line half is 0, and odd keeps the divisor at 1.
  const float d = w / static_cast<float>(half + odd) * 0.5f;

  if (IsDivide) {
    const float left = d - w;
    const float right = w - d;
    BottomPos[0].x = left;
    BottomPos[Count - 1].x = right;
    for (int32_t i = 1; i < Count - 1; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(Count - 1);
      BottomPos[i].x = engine::Mathf::Lerp(left, right, t);
    }
  } else {
    if (Count >= 2) {
      // Each half is spaced by w/half on its own. With 5 lines the left points are -5w/6 and -w/3,
      // so the gaps beside the middle line are w/3 and the outer ones w/2.
      for (int32_t i = 0; i < half; ++i) {
        BottomPos[i].x = d - w * (1.0f - static_cast<float>(i) / static_cast<float>(half));
      }
      for (int32_t j = 0; j < half; ++j) {
        BottomPos[half + odd + j].x = w * static_cast<float>(j + 1) / static_cast<float>(half) - d;
      }
    }
    if (odd == 1) BottomPos[half].x = 0;
  }

  CenCount = Count - 1;
  BottomCenPos.clear();
  if (CenCount >= 1) {
    BottomCenPos.resize(static_cast<size_t>(CenCount));
    for (int32_t i = 0; i < CenCount; ++i) {
      BottomCenPos[i] = {(BottomPos[i].x + BottomPos[i + 1].x) * 0.5f, Bottom};
    }
  }

  TopToBottom.resize(BottomPos.size());
  BottomToTop.resize(BottomPos.size());
  for (size_t i = 0; i < BottomPos.size(); ++i) {
    TopToBottom[i] = BottomPos[i] - TopPos;
    BottomToTop[i] = TopPos - BottomPos[i];
  }
  TopToBottomCen.clear();
  BottomCenToTop.clear();
  for (const auto& cen : BottomCenPos) {
    TopToBottomCen.push_back(cen - TopPos);
    BottomCenToTop.push_back(TopPos - cen);
  }
}

float Perspective2dSettings::ToAcceleration(float y01) const { return std::pow(y01, Acceleration); }

engine::Vector2 Perspective2dSettings::SampleTopToBottom(int32_t index, float y01) const {
  // The offset has the line's full length, so y01 = 1 lands on the bottom point.
  return TopPos + TopToBottom[index] * y01;
}
engine::Vector2 Perspective2dSettings::SampleBottomToTop(int32_t index, float y01) const {
  return BottomPos[index] + BottomToTop[index] * y01;
}
engine::Vector2 Perspective2dSettings::SampleTopToBottomCen(int32_t index, float y01) const {
  return TopPos + TopToBottomCen[index] * y01;
}
engine::Vector2 Perspective2dSettings::SampleBottomCenToTop(int32_t index, float y01) const {
  return BottomCenPos[index] + BottomCenToTop[index] * y01;
}

}  // namespace gn
