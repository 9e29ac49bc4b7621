#pragma once
// The mapping between device pixels (origin bottom-left), design pixels
// (0 .. ManualW by 0 .. ManualH), kit local coordinates (design pixels, origin
// at the screen's centre, y up) and kit world coordinates (the design height
// spans 2 units). The design area is fitted inside the screen with the spare
// strip split equally on both sides.

#include "engine/core/math.h"

namespace gn {

class KRTXPosition {
 public:
  struct State {
    float ManualW = 640, ManualH = 480;
    float AspectRatio = 1.3333334f, AspectRatioInv = 0.75f;
    float ManualHalfW = 320, ManualHalfH = 240;
    float ManualHalfWInv = 1.0f / 320, ManualHalfHInv = 1.0f / 240;
    float CurrentRateX = 1, CurrentRateY = 1, CurrentRate = 1;
    float CurrentBezelOffsetX = 1, CurrentBezelOffsetY = 1;
    float CurrentGamePosToLocalX = 320, CurrentGamePosToLocalY = 240;
  };
  static const State& state();
  // Back to the defaults (tests).
  static void Reset();

  static void Setup(float manualW, float manualH);
  // Recomputes the rates, offsets and the touch mapping for the screen's size.
  static void Update();

  static engine::Vector2 TouchPosToKRTXLocalPos(engine::Vector2 p);
  static engine::Vector2 PixelPosToKRTXLocalPos(float x, float y);
  static engine::Vector2 PixelPosToKRTXLocalPos(engine::Vector2 p) { return PixelPosToKRTXLocalPos(p.x, p.y); }
  static engine::Vector2 GamePosToKRTXLocalPos(float x, float y);
  static engine::Vector2 GamePosToKRTXLocalPos(engine::Vector2 p) { return GamePosToKRTXLocalPos(p.x, p.y); }
  static engine::Vector2 KRTXLocalPosToPixelPos(float x, float y);
  static engine::Vector2 KRTXLocalPosToPixelPos(engine::Vector2 p) { return KRTXLocalPosToPixelPos(p.x, p.y); }
  static engine::Vector2 KRTXLocalPosToGamePos(float x, float y);
  static engine::Vector2 KRTXLocalPosToGamePos(engine::Vector2 p) { return KRTXLocalPosToGamePos(p.x, p.y); }
  static engine::Vector2 ConvertKRTXWorldPosToLocalPos(float x, float y);
  static engine::Vector2 ConvertKRTXWorldPosToLocalPos(engine::Vector2 p) { return ConvertKRTXWorldPosToLocalPos(p.x, p.y); }
  static engine::Vector2 ConvertKRTXLocalPosToWorldPos(float x, float y);
  static engine::Vector2 ConvertKRTXLocalPosToWorldPos(engine::Vector2 p) { return ConvertKRTXLocalPosToWorldPos(p.x, p.y); }
  static engine::Vector2 KRTXWorldPosToPixelPos(float x, float y);
  static engine::Vector2 KRTXWorldPosToPixelPos(engine::Vector2 p) { return KRTXWorldPosToPixelPos(p.x, p.y); }
  static engine::Vector2 KRTXWorldPosToGamePos(float x, float y);
  static engine::Vector2 KRTXWorldPosToGamePos(engine::Vector2 p) { return KRTXWorldPosToGamePos(p.x, p.y); }
};

}  // namespace gn
