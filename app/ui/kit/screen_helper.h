#pragma once
// Measures of the screen against the 1136 x 640 design size: the ratio class
// of the device, whether it is wider or taller than the design, its size in
// design units and the scaling of a 16:9 size to it.

#include <cstdint>

#include "engine/core/math.h"

namespace gn::Ext::Quarn3D {

class ScreenHelper {
 public:
  enum class ScreenType : int32_t {
    Invaild = 0,
    ratio_3v2 = 1,
    ratio_4v3 = 2,
    ratio_16v10 = 3,
    ratio_16v9 = 4,
    ratio_18v9 = 5,
    ratio_18_5v9 = 6,
    ratio_19v9 = 7,
    ratio_19_5v9 = 8,
    Unkwoun = 9,
  };
  enum class SizeType : int32_t { Invalid = 0, Horizontal = 1, Vertical = 2 };

  static constexpr engine::Vector2 BaseSize{1136, 640};
  static constexpr engine::Vector2 MaxSize{1514, 852};
  static constexpr float RATIO_16V9 = 0.54f;
  static constexpr float RATIO_16V10 = 0.62f;

  static float GetAspectRatio(engine::Vector2 size) { return size.y / size.x; }
  static engine::Vector2 CalcResolutionWithAspectRatio(engine::Vector2 reference, float aspectRatio,
                                                       float matchWidthOrHeight);
  static bool IsGreat(engine::Vector2 reference, engine::Vector2 size) {
    return size.x * size.y > reference.x * reference.y;
  }

  // The class of a height-to-width ratio, by the first limit it reaches.
  static ScreenType ClassifyRatio(float heightOverWidth);
  // The device's class, measured at the first call and kept for the run.
  static ScreenType GetScreenRatio();
  static bool IsEnableResolution();
  static SizeType GetSizeType();
  static engine::Vector2 GetCurrentScreenSize();
  static void ConvertExtendSize(engine::Vector2 origin, engine::Vector2& result, SizeType ignoredType);
  static engine::Vector2 GetScreenPosition();

 private:
  friend struct ScreenHelperTestAccess;  // tests that change the screen size measure again
  static inline ScreenType currentScreenType = ScreenType::Invaild;
};

}  // namespace gn::Ext::Quarn3D
