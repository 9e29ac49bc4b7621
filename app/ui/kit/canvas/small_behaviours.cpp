#include "app/ui/kit/canvas/small_behaviours.h"

#include <algorithm>

namespace gn::Ext::Quarn3D::UI {

CanvasPadding::Rect CanvasPadding::GetSafeArea(Rect s, float w, float h, bool landscapeRight) {
  const float gap = w - s.width;
  return {landscapeRight ? s.x + gap : s.x, 0, s.width - gap, h};
}

CanvasPadding::Anchors CanvasPadding::Check(Rect safeArea, float w, float h, bool landscapeRight) {
  const Rect r = GetSafeArea(safeArea, w, h, landscapeRight);
  return {r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h};
}

int SpriteAnimation::CurrentSpriteIndex() const {
  if (spriteCount_ <= 0) return -1;
  const int index = CurrentIndex();
  if (isCircular_) {
    const int wrapped = index % spriteCount_;
    return wrapped < 0 ? wrapped + spriteCount_ : wrapped;
  }
  return std::clamp(index, 0, SpriteLast());
}

void SpriteAnimation::SetCurrentIndex(float value) {
  if (spriteCount_ <= 0) {
    currentIndex = value;
    return;
  }
  if (!isCircular_) value = std::clamp(value, 0.0f, static_cast<float>(SpriteLast()));
  if (static_cast<int>(value) == CurrentIndex()) return;
  currentIndex = value;
  LateUpdate();
}

void SpriteAnimation::LateUpdate() {
  if (spriteCount_ <= 0) return;
  const int index = CurrentSpriteIndex();
  if (index == prevIndex) return;
  if (apply_) apply_(index);
  prevIndex = index;  // also when the entry had no sprite: not retried until the index changes
}

}  // namespace gn::Ext::Quarn3D::UI
