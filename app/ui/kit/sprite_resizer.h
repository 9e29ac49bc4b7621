#pragma once
// Stretches a sprite drawn in the world to the rectangle of its layout object:
// the transform's scale makes the sprite as large as the rectangle (Fixed), or
// grown along one axis to the screen's aspect (Expand). Runs when switched on.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/physics2d.h"

namespace gn::Ext::Quarn3D {

class SpriteResizer : public engine::ComponentOf<SpriteResizer> {
 public:
  enum class TYPE : int32_t { Fixed = 0, Expand = 1 };

  TYPE Type() const { return type; }
  void SetType(TYPE value) { type = value; }
  // Nothing unless the rectangle, the renderer and its sprite exist.
  void UpdateResize();
  // Fits the collider, when there is one, to the sprite's size in world units.
  void UpdateCollider();

  void OnEnable() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(cachedTransform, rectTransform, spriteRenderer, optionalCollider);
  }

  // Authored.
  engine::Ref<engine::Transform> cachedTransform;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::BoxCollider2D> optionalCollider;
  float scalePerUnit = 100;  // the sprite's pixels per world unit assumed for the scale
  TYPE type = TYPE::Fixed;
};

}  // namespace gn::Ext::Quarn3D
