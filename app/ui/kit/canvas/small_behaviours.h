#pragma once
// Small canvas behaviours: the safe-area padding of a canvas area and the
// frame index of a sprite animation. The engine objects they act on are the
// caller's; these hold the decisions.

#include <functional>
#include <utility>

namespace gn::Ext::Quarn3D::UI {

// Keeps a canvas area out of the screen's notch: the horizontal inset of the
// safe area is taken off both sides alike, vertical insets are ignored.
struct CanvasPadding {
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
  };
  struct Anchors {
    float minX = 0, minY = 0, maxX = 1, maxY = 1;
  };
  static Rect GetSafeArea(Rect safeArea, float screenWidth, float screenHeight, bool landscapeRight);
  static Anchors Check(Rect safeArea, float screenWidth, float screenHeight, bool landscapeRight);
};

// Shows the sprite of an animated frame index; the sprite is set only when
// the selected index changes.
class SpriteAnimation {
 public:
  // Puts entry `index` of the sprite list on the target and followers; false
  // when the entry has no sprite.
  using Apply = std::function<bool(int index)>;

  SpriteAnimation(int spriteCount, bool isCircular, Apply apply)
      : spriteCount_(spriteCount), isCircular_(isCircular), apply_(std::move(apply)) {}

  int CurrentIndex() const { return static_cast<int>(currentIndex); }
  void SetCurrentIndex(float value);
  int CurrentSpriteIndex() const;
  int SpriteLast() const { return spriteCount_ - 1; }
  // The late per-frame step.
  void LateUpdate();

  float currentIndex = 0;
  int prevIndex = -1;

 private:
  int spriteCount_;
  bool isCircular_;
  Apply apply_;
};

}  // namespace gn::Ext::Quarn3D::UI
