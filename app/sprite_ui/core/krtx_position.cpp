/*
 * Computes the factors that link screen, design, local and world positions and applies them in
 * short conversion functions. One shared state holds the results: Setup stores the design size
 * with its halves and inverses, then calls Update, which reads the screen. Touch conversion
 * depends on both, so Update has to run again after the screen size changes. The other conversions
 * use the design size alone.
 */
#include "app/sprite_ui/core/krtx_position.h"

#include <algorithm>

#include "engine/device/screen.h"

namespace gn {

using engine::Vector2;

namespace {
KRTXPosition::State& S() {
  static KRTXPosition::State state;
  return state;
}
}  // namespace

const KRTXPosition::State& KRTXPosition::state() { return S(); }
void KRTXPosition::Reset() { S() = State(); }

// Both sizes end up as divisors, so neither may be zero.
void KRTXPosition::Setup(float manualW, float manualH) {
  State& s = S();
  s.ManualW = manualW;
  s.ManualH = manualH;
  s.AspectRatio = manualW / manualH;
  s.AspectRatioInv = 1 / s.AspectRatio;
  s.ManualHalfW = manualW * 0.5f;
  s.ManualHalfH = manualH * 0.5f;
  s.ManualHalfWInv = 1 / s.ManualHalfW;
  s.ManualHalfHInv = 1 / s.ManualHalfH;
  Update();
}

void KRTXPosition::Update() {
  State& s = S();
  float width = static_cast<float>(engine::Screen::Width());
  float height = static_cast<float>(engine::Screen::Height());
  s.CurrentRateX = s.ManualW / width;
  s.CurrentRateY = s.ManualH / height;
  // The larger rate wins so that the whole design area fits: 1136 by 640 on 2340 by 1080 gives
  // max(0.485, 0.593).
  s.CurrentRate = std::max(s.CurrentRateX, s.CurrentRateY);
  s.CurrentBezelOffsetX = 0;
  s.CurrentBezelOffsetY = 0;
  s.CurrentGamePosToLocalX = s.ManualHalfW;
  s.CurrentGamePosToLocalY = s.ManualHalfH;
  if (s.AspectRatio < width / height) {
    // With the same numbers scale is 1.6875, the spare width is 2340 - 1917 = 423, and the offset
    // grows from 568 by 125.33, half the strip in design pixels.
    float scale = height / s.ManualH;
    s.CurrentBezelOffsetX = width - s.ManualW * scale;
    s.CurrentGamePosToLocalX += (1 / scale) * s.CurrentBezelOffsetX * 0.5f;
  } else {
    float scale = width / s.ManualW;
    s.CurrentBezelOffsetY = height - s.ManualH * scale;
    s.CurrentGamePosToLocalY += (1 / scale) * s.CurrentBezelOffsetY * 0.5f;
  }
}

Vector2 KRTXPosition::TouchPosToKRTXLocalPos(Vector2 p) {
  const State& s = S();
  return {s.CurrentRate * p.x - s.CurrentGamePosToLocalX, s.CurrentRate * p.y - s.CurrentGamePosToLocalY};
}
// Pixel y counts down from the top, so it is mirrored here, unlike game y.
Vector2 KRTXPosition::PixelPosToKRTXLocalPos(float x, float y) { return {x - S().ManualHalfW, S().ManualHalfH - y}; }
Vector2 KRTXPosition::GamePosToKRTXLocalPos(float x, float y) { return {x - S().ManualHalfW, y - S().ManualHalfH}; }
Vector2 KRTXPosition::KRTXLocalPosToPixelPos(float x, float y) { return {S().ManualHalfW + x, S().ManualHalfH - y}; }
Vector2 KRTXPosition::KRTXLocalPosToGamePos(float x, float y) { return {S().ManualHalfW + x, S().ManualHalfH + y}; }
Vector2 KRTXPosition::ConvertKRTXWorldPosToLocalPos(float x, float y) {
  // The inverse aspect turns the half width into the half height, so both axes share one scale.
  return {S().AspectRatioInv * x * S().ManualHalfW, S().ManualHalfH * y};
}
Vector2 KRTXPosition::ConvertKRTXLocalPosToWorldPos(float x, float y) {
  return {S().AspectRatio * x * S().ManualHalfWInv, S().ManualHalfHInv * y};
}
Vector2 KRTXPosition::KRTXWorldPosToPixelPos(float x, float y) {
  return KRTXLocalPosToPixelPos(ConvertKRTXWorldPosToLocalPos(x, y));
}
Vector2 KRTXPosition::KRTXWorldPosToGamePos(float x, float y) {
  return KRTXLocalPosToGamePos(ConvertKRTXWorldPosToLocalPos(x, y));
}

}  // namespace gn
