/*
 * Computes the screen's size in design units and writes it to an object as the size of its UI
 * rectangle or, without one, as the scale of its transform. Inspection reads the current scale and
 * the screen first, then follows one of two switches over the change type. The results are
 * absolute sizes rather than factors, so running it again after a screen change does not multiply
 * the earlier result.
 */
#include "app/shell/resolution_checker.h"

#include "engine/core/game_object.h"
#include "engine/device/screen.h"

namespace gn {

namespace {

// Height over width, so a wider screen gives a smaller number. The casts matter: in integers 1280
// / 2560 would be 0.
float AspectRatio() {
  return static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
}

}  // namespace

engine::Vector2 ResolutionInspection::ScreenPosition() {
  const auto w = static_cast<float>(engine::Screen::Width());
  const auto h = static_cast<float>(engine::Screen::Height());
  // 2048 x 1536 has the ratio 0.75, so the height becomes 1536 x 1136 / 2048 + 1 = 853.
  if (AspectRatio() > kRatio16v9) return {kBaseSize.x, h * kBaseSize.x / w + 1.0f};
  // 2560 x 1280 has the ratio 0.5, so the width becomes 2560 x 640 / 1280 + 1 = 1281.
  return {w * kBaseSize.y / h + 1.0f, kBaseSize.y};
}

void ResolutionInspection::Inspection() {
  if (mChangeType == ChangeType::Invalid) return;
  // Looked up on the first run and kept; a reference that is still empty is looked up again on the
  // next run.
  if (!mRactTransform) mRactTransform = GetComponent<engine::RectTransform>();
  if (!mTransform) mTransform = transform();
  const engine::Vector3 s0 = mTransform ? mTransform->localScale() : engine::Vector3::zero();

  const engine::Vector2 size = ScreenPosition();
  bool wide = false;
  bool narrow = false;
  if (mChangeType == ChangeType::Auto || mChangeType == ChangeType::HalfSize_Auto) {
    const float r = AspectRatio();
    // Both comparisons include equality, so at exactly 0.54 both flags are set.
    wide = r <= kRatio16v9;
    narrow = r >= kRatio16v9;
  }
  engine::Vector2 half = size / 2.0f;
  if (s0 != engine::Vector3::zero()) {
    // The half sizes take the sign of the old scale: a width of 1136 with an x scale of -1 gives
    // -568.
    if (s0.x < 0) half.x = -half.x;
    if (s0.y < 0) half.y = -half.y;
  }

  if (engine::RectTransform* rect = mRactTransform.get()) {
    switch (mChangeType) {
      case ChangeType::Auto:
        rect->SetSizeDelta(kBaseSize);
        if (wide) rect->SetSizeDelta({rect->sizeDelta().x, size.y});
        // Reads the size back, so a height written by the line above is kept.
        if (narrow) rect->SetSizeDelta({size.x, rect->sizeDelta().y});
        break;
      case ChangeType::Fixed_All:
        rect->SetSizeDelta(size);
        break;
      case ChangeType::Fixed_Width:
        rect->SetSizeDelta({size.x, rect->sizeDelta().y});
        break;
      case ChangeType::Fixed_Height:
        rect->SetSizeDelta({rect->sizeDelta().x, size.y});
        break;
      case ChangeType::MaxSize:
        rect->SetSizeDelta(kMaxSize);
        break;
      // The half sizes exist only for transforms; a rectangle keeps its size.
      case ChangeType::HalfSize_Auto:
      case ChangeType::HalfSize_Fixed:
      case ChangeType::Invalid:
        break;
    }
    // An object with a rectangle ends here, so its scale is never written.
    return;
  }
  engine::Transform* node = mTransform.get();
  if (!node) return;
  // Sides that a case does not set keep their old scale, and z is kept by all of them.
  engine::Vector3 scale = s0;
  switch (mChangeType) {
    case ChangeType::Auto:
      // Each case starts from s0, so at exactly 0.54 only the second applies.
      if (wide) scale = {s0.x, size.y, s0.z};
      if (narrow) scale = {size.x, s0.y, s0.z};
      break;
    case ChangeType::Fixed_All:
      scale = {size.x, size.y, s0.z};
      break;
    case ChangeType::Fixed_Width:
      scale = {size.x, s0.y, s0.z};
      break;
    case ChangeType::Fixed_Height:
      scale = {s0.x, size.y, s0.z};
      break;
    case ChangeType::HalfSize_Auto:
      if (wide) scale = {s0.x, half.y, s0.z};
      if (narrow) scale = {half.x, s0.y, s0.z};
      break;
    case ChangeType::HalfSize_Fixed:
      scale = {half.x, half.y, s0.z};
      break;
    case ChangeType::MaxSize:
      scale = {kMaxSize.x, kMaxSize.y, s0.z};
      break;
    case ChangeType::Invalid:
      break;
  }
  node->SetLocalScale(scale);
}

}  // namespace gn
