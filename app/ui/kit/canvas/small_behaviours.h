#pragma once
// Small canvas behaviours set up on the screen's objects, each doing one job:
// stretching a full-screen image to the screen's aspect, keeping a canvas
// area out of the notch, nudging an input field's caret, pushing an animated
// colour to the canvas and to followers, and showing the sprite of an
// animated frame index. The two animations compare with what they applied
// last, so a still frame touches no mesh.

#include <cstdint>
#include <utility>
#include <vector>

#include "app/ui/kit/canvas/sprites_component.h"
#include "app/ui/kit/managed_component.h"
#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/ui/animation.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/physics2d.h"

namespace gn::Ext::Quarn3D::UI {

// Scales its target so that its aspect matches the screen's, each time it is enabled.
class AutoResizer : public engine::ComponentOf<AutoResizer, ManagedComponent> {
 public:
  enum class TYPE : int32_t { Expand = 0 };

  TYPE Type() const { return type; }
  void SetType(TYPE t) { type = t; }
  engine::RectTransform* Target() const { return target.get(); }
  void SetTarget(engine::RectTransform* t) { target = t; }
  engine::BoxCollider2D* Collider() const { return collider.get(); }
  void SetCollider(engine::BoxCollider2D* c) { collider = c; }
  void UpdateScreenSize();

  void OnEnable() override { UpdateScreenSize(); }
  void VisitRefs(engine::RefVisitor& v) override { v(target, collider); }

  TYPE type = TYPE::Expand;
  engine::Ref<engine::RectTransform> target;
  engine::Ref<engine::BoxCollider2D> collider;
};

// Keeps a canvas area out of the screen's notch: the horizontal inset of the
// safe area is taken off both sides alike, vertical insets are ignored.
class CanvasPadding : public engine::ComponentOf<CanvasPadding> {
 public:
  static engine::Rect GetSafeArea();
  void Check();
  // Applies the safe area again when the orientation changed since the last time.
  void OrientationCheck();

  void Awake() override;
  void Start() override { Check(); }
  void VisitRefs(engine::RefVisitor& v) override { v(mRectTransform); }

  engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::Unknown;
  engine::Ref<engine::RectTransform> mRectTransform;
};

// On the input field's object: hides the placeholder while the field is
// selected and moves the caret by `padding` the first time.
class CaretStick : public engine::ComponentOf<CaretStick, ManagedComponent>,
                   public engine::SelectHandler,
                   public engine::DeselectHandler {
 public:
  void OnSelect() override;
  void OnDeselect() override;
  void VisitRefs(engine::RefVisitor& v) override { v(input); }

  engine::Ref<engine::InputField> input;
  engine::Vector2 padding;
  bool alreadyFixed = false;
};

class ColorAnimation : public engine::ComponentOf<ColorAnimation, ManagedComponent> {
 public:
  using Graphics = std::vector<engine::Ref<engine::Graphic>>;

  engine::Graphic* Graphic() const { return graphic.get(); }
  void SetGraphic(engine::Graphic* g) { graphic = g; }
  const Graphics& ColorFollowers() const { return colorFollowers; }
  void SetColorFollowers(Graphics g) { colorFollowers = std::move(g); }
  const Graphics& UpdateFollowers() const { return updateFollowers; }
  void SetUpdateFollowers(Graphics g) { updateFollowers = std::move(g); }
  engine::Animation* DependAnimation() const { return dependAnimation.get(); }
  void SetDependAnimation(engine::Animation* a) { dependAnimation = a; }
  bool AlphaOnly() const { return alphaOnly; }
  bool IsAutoUpdate() const { return isAutoUpdate; }
  void SetIsAutoUpdate(bool on) { isAutoUpdate = on; }
  // The graphic's colour, black without one.
  engine::Color Color() const;
  void SetColor(engine::Color color) { ForceSetColor(color); }
  void ForceSetColor(engine::Color color);
  // The whole colour, or with alphaOnly the alpha alone; nothing for a missing graphic.
  void SetColor(engine::Graphic* g, engine::Color color) const;
  void UpdateColor();
  void UpdateColorFollowers(const Graphics& graphicArray, engine::Color color);
  static void UpdateVertexFollowers(const Graphics& graphicArray);

  void OnEnable() override;
  void LateUpdate() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(graphic, dependAnimation);
    v(colorFollowers);
    v(updateFollowers);
  }

  engine::Ref<engine::Graphic> graphic;
  bool alphaOnly = false;
  Graphics colorFollowers;
  Graphics updateFollowers;
  bool isAutoUpdate = true;
  engine::Ref<engine::Animation> dependAnimation;
  engine::Color prevColor;
  bool isDependAnimLastFrame = true;
};

// Shows the sprite of an animated frame index; the sprite is set only when
// the selected index changes.
class SpriteAnimation : public engine::ComponentOf<SpriteAnimation, ManagedComponent> {
 public:
  engine::Graphic* Target() const { return target.get(); }
  const std::vector<engine::Ref<engine::Graphic>>& Followers() const { return followers; }
  SpritesComponent* Sprites() const { return sprites.get(); }
  bool IsAutoNativeSize() const { return isAutoNativeSize; }
  int CurrentIndex() const { return static_cast<int>(currentIndex); }
  void SetCurrentIndex(float value);
  int CurrentSpriteIndex() const;
  void SetSprite(engine::Graphic* g, const SpriteCache* sc) const;

  void LateUpdate() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(target, sprites);
    v(followers);
  }

  engine::Ref<engine::Graphic> target;
  std::vector<engine::Ref<engine::Graphic>> followers;
  engine::Ref<SpritesComponent> sprites;
  float currentIndex = 0;
  bool isCircular = false;
  bool isAutoNativeSize = false;
  int prevIndex = -1;
};

}  // namespace gn::Ext::Quarn3D::UI
