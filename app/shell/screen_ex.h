#pragma once
// The real screen size against the design size of the 2D layer, and the
// fitting scale between them. The in-app web view puts its top margin at 64
// design units with it (64 x Ratio() pixels).

#include <string>

#include "engine/core/math.h"

namespace gn {

class ScreenEx {
 public:
  // Stores the screen size in pixels when it is still zero (once).
  static void Init();
  static engine::Vector2 Real();
  // The design size: the manual width and height of the live 2D layer, 0 x 0
  // when there is none.
  static engine::Vector2 Manual();
  // Recomputes the ratios (real / design, per axis); true when the width
  // ratio is the larger: the screen is relatively wider than the design, so
  // space is added at the sides.
  static bool IsAddHorizontal();
  // The smaller ratio: the scale that fits the design into the screen.
  static float Ratio();
  // The screen size in design units.
  static engine::Vector2 Unreal();
  static std::string ToString();
};

}  // namespace gn
