/*
 * Relates the pixel size of the screen to the design size of the 2D layer. Init() stores the pixel
 * size in a state shared by the static methods, so it has to run before the others give useful
 * results. IsAddHorizontal() refreshes the ratios, Ratio() picks the smaller and Unreal() divides
 * by it. The design size is the divisor, so these need a live 2D layer.
 */
#include "app/shell/screen_ex.h"

#include "app/shell/shell_hooks.h"
#include "app/ui/kit/two_d_system.h"
#include "engine/device/screen.h"
#include "foundation/format.h"

namespace gn {

namespace {

struct ScreenExState {
  engine::Vector2 real;
  engine::Vector2 ratio;
};

ScreenExState& State() {
  static ScreenExState state;
  return state;
}

// A vector as the engine prints one: "(1280.0, 720.0)".
std::string VectorText(engine::Vector2 v) { return Format("({0:F1}, {1:F1})", v.x, v.y); }

}  // namespace

void ScreenEx::Init() {
  ScreenExState& s = State();
  // Zero stands for "not captured yet"; once set, a later change of the screen size is not picked
  // up.
  if (s.real == engine::Vector2::zero())
    s.real = {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

engine::Vector2 ScreenEx::Real() { return State().real; }

engine::Vector2 ScreenEx::Manual() {
  return {static_cast<float>(_2DSystem::ManialWidth()), static_cast<float>(_2DSystem::ManialHeight())};
}

bool ScreenEx::IsAddHorizontal() {
  ScreenExState& s = State();
  const engine::Vector2 manual = Manual();
  s.ratio = {s.real.x / manual.x, s.real.y / manual.y};
  return s.ratio.x > s.ratio.y;
}

// The condition runs first and refreshes the ratios, so the value read after it is current.
float ScreenEx::Ratio() { return IsAddHorizontal() ? State().ratio.y : State().ratio.x; }

// The axis that fits keeps its design length and the other grows. For 2560 x 1280 against 1136 x
// 640 the ratios are about 2.25 and 2, giving 2560 / 2 = 1280 by 640.
engine::Vector2 ScreenEx::Unreal() {
  const engine::Vector2 real = State().real;
  const engine::Vector2 manual = Manual();
  if (IsAddHorizontal()) return {real.x / Ratio(), manual.y};
  return {manual.x, real.y / Ratio()};
}

std::string ScreenEx::ToString() {
  const std::string real = VectorText(Real());
  const std::string unreal = VectorText(Unreal());
  const float ratio = Ratio();
  const std::string manual = VectorText(Manual());
  // Read after Ratio() above, which has just recomputed both values.
  const engine::Vector2 r = State().ratio;
  return Format("[ScreenEx] real : {0}, unreal : {1}, ratio : {2}\nmanual : {3}, xRatio : {4}, yRatio : {5}", real,
                unreal, ratio, manual, r.x, r.y);
}

namespace shell_hooks {
void ResetScreenEx() {
  ScreenExState& s = State();
  s.real = engine::Vector2::zero();
  s.ratio = engine::Vector2::zero();
}
}  // namespace shell_hooks

}  // namespace gn
