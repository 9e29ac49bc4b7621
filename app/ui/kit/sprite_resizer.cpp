/*
 * Scales a transform so its sprite fills the layout rectangle and sizes the collider from the
 * sprite itself. Both steps run on enable, and each skips when a part it needs is missing.
 */
#include "app/ui/kit/sprite_resizer.h"

#include "app/ui/kit/quarn_extension.h"

namespace gn::Ext::Quarn3D {

void SpriteResizer::OnEnable() {
  UpdateResize();
  UpdateCollider();
}

void SpriteResizer::UpdateResize() {
  if (!rectTransform || !spriteRenderer || !spriteRenderer->sprite() || !cachedTransform) return;
  const engine::Rect spriteRect = spriteRenderer->sprite()->rect();
  const engine::Rect layout = rectTransform->rect();
  // A layout 200 wide and a sprite 50 pixels wide give 200 / 50 x 100 = 400.
  float x = layout.width / spriteRect.width * scalePerUnit;
  float y = layout.height / spriteRect.height * scalePerUnit;
  if (type == TYPE::Expand) {
    const engine::Vector2 expand = QuarnExtension::CalcExpandAspectScale({layout.width, layout.height});
    x *= expand.x;
    y *= expand.y;
  }
  cachedTransform->SetLocalScale({x, y, cachedTransform->localScale().z});
}

void SpriteResizer::UpdateCollider() {
  if (!optionalCollider || !spriteRenderer || !spriteRenderer->sprite()) return;
  optionalCollider->SetSize(spriteRenderer->sprite()->size());
}

}  // namespace gn::Ext::Quarn3D
