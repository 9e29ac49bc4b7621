/*
 * Sorts the screen into a class by height over width and derives sizes from it that fit the base
 * size. The class is worked out on the first request and kept in currentScreenType, while the
 * sizes read the screen afresh on each call. A later change of screen shape therefore leaves the
 * class as it was until currentScreenType is set back to Invaild.
 */
#include "app/ui/kit/screen_helper.h"

#include <cmath>

#include "engine/device/screen.h"

namespace gn::Ext::Quarn3D {
namespace {
struct RatioRow {
  float atLeast;
  ScreenHelper::ScreenType type;
};
// Must stay in descending order, since the first row reached wins. A 1920 by 1080 screen gives
// 0.5625, misses 0.60 and meets 0.54, so it is ratio_16v9.
constexpr RatioRow kRatios[] = {
    {0.74f, ScreenHelper::ScreenType::ratio_4v3},     {0.66f, ScreenHelper::ScreenType::ratio_3v2},
    {0.60f, ScreenHelper::ScreenType::ratio_16v10},   {0.54f, ScreenHelper::ScreenType::ratio_16v9},
    {0.50f, ScreenHelper::ScreenType::ratio_18v9},    {0.48f, ScreenHelper::ScreenType::ratio_18_5v9},
    {0.47f, ScreenHelper::ScreenType::ratio_19v9},    {0.45f, ScreenHelper::ScreenType::ratio_19_5v9},
};

float ScreenW() { return static_cast<float>(engine::Screen::Width()); }
float ScreenH() { return static_cast<float>(engine::Screen::Height()); }
}  // namespace

// Blends linearly between keeping the width (0) and keeping the height (1). For {1136, 640}, ratio
// 0.5 and a match of 0.5, {1136, 568} and {1280, 640} give {1208, 604}. The ratio is a divisor and
// must not be zero.
engine::Vector2 ScreenHelper::CalcResolutionWithAspectRatio(engine::Vector2 reference, float aspectRatio,
                                                            float matchWidthOrHeight) {
  const engine::Vector2 byWidth{reference.x, reference.x * aspectRatio};
  const engine::Vector2 byHeight{reference.y / aspectRatio, reference.y};
  const float t = matchWidthOrHeight;
  return {byWidth.x + (byHeight.x - byWidth.x) * t, byWidth.y + (byHeight.y - byWidth.y) * t};
}

ScreenHelper::ScreenType ScreenHelper::ClassifyRatio(float heightOverWidth) {
  for (const RatioRow& row : kRatios)
    if (heightOverWidth >= row.atLeast) return row.type;
  return ScreenType::Unkwoun;
}

ScreenHelper::ScreenType ScreenHelper::GetScreenRatio() {
  if (currentScreenType == ScreenType::Invaild) currentScreenType = ClassifyRatio(ScreenH() / ScreenW());
  return currentScreenType;
}

bool ScreenHelper::IsEnableResolution() {
  switch (GetScreenRatio()) {
    case ScreenType::ratio_16v9:
    case ScreenType::Invaild:
    case ScreenType::Unkwoun:
      return false;
    default:
      return true;
  }
}

// ratio_16v9 is a band, so small differences from the base shape inside it count as no difference.
ScreenHelper::SizeType ScreenHelper::GetSizeType() {
  if (GetScreenRatio() == ScreenType::ratio_16v9) return SizeType::Invalid;
  const float screen = ScreenH() / ScreenW();
  const float base = BaseSize.y / BaseSize.x;
  if (screen > base) return SizeType::Vertical;
  if (screen < base) return SizeType::Horizontal;
  return SizeType::Invalid;
}

engine::Vector2 ScreenHelper::GetCurrentScreenSize() {
  switch (GetSizeType()) {
    case SizeType::Vertical:
      return {BaseSize.x, std::nearbyint(BaseSize.x * ScreenH() / ScreenW())};
    case SizeType::Horizontal:
      return {std::nearbyint(BaseSize.y * ScreenW() / ScreenH()), BaseSize.y};
    default:
      return BaseSize;
  }
}

// origin is a copy, so result may be the same variable the caller passed as origin.
void ScreenHelper::ConvertExtendSize(engine::Vector2 origin, engine::Vector2& result, SizeType ignoredType) {
  result = {0, 0};
  const SizeType type = GetSizeType();
  if (type == ignoredType || type == SizeType::Invalid) {
    result = origin;
  } else if (type == SizeType::Vertical) {
    const float h = GetCurrentScreenSize().y / BaseSize.y * origin.y;
    // The grown height leads and the width follows at 16 to 9; the branch below does the reverse,
    // with 9 * 0.0625 being 9/16.
    result = {h * 16 / 9, h};
  } else {
    const float w = GetCurrentScreenSize().x / BaseSize.x * origin.x;
    result = {w, w * 9 * 0.0625f};
  }
}

// One side is fixed and the other follows the screen, plus 1. On the first branch a 1024 by 768
// screen gives {1136, 853}.
engine::Vector2 ScreenHelper::GetScreenPosition() {
  if (ScreenH() / ScreenW() > RATIO_16V9) return {1136, 1136 * ScreenH() / ScreenW() + 1};
  return {640 * ScreenW() / ScreenH() + 1, 640};
}

}  // namespace gn::Ext::Quarn3D
