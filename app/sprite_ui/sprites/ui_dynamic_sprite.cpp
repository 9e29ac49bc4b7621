/*
 * Shows a chosen part of an atlas, held as two forms of one rectangle: each setter stores its own
 * form and derives the other. The forms differ only when the atlas counts in pixels and has a
 * texture. Drawing does not use mUV but works from the offset rectangle plus padding. The
 * animation component pushes its rectangle into the sprite when it changes, and the follower
 * copies its target's local position in LateUpdate.
 */
#include "app/sprite_ui/sprites/ui_dynamic_sprite.h"

#include <cmath>

#include "app/sprite_ui/core/krtx_math.h"
#include "app/sprite_ui/core/unit_quad.h"
#include "engine/core/game_object.h"

namespace gn {

using engine::Rect;
using engine::Vector3;

UIWidget::TexturePtr UIDynamicSprite::PixelTexture() const {
  if (!mAtlas || mAtlas->coordinates() != UIAtlas::Coordinates::Pixels) return nullptr;
  return mAtlas->texture();
}

void UIDynamicSprite::SetOffsetRect(const Rect& r) {
  if (mOffsetRect == r) return;
  mOffsetRect = r;
  mUV = r;
  if (TexturePtr tex = PixelTexture()) mUV = KRTXMath::ConvertToTexCoords(mUV, tex->width(), tex->height());
  MarkAsChanged();
}

void UIDynamicSprite::SetUV(const Rect& r) {
  if (mUV == r) return;
  mUV = r;
  mOffsetRect = r;
  if (TexturePtr tex = PixelTexture())
    mOffsetRect = KRTXMath::ConvertToPixels(mOffsetRect, tex->width(), tex->height(), true);
  MarkAsChanged();
}

void UIDynamicSprite::SetPadding(const Rect& r) {
  if (mPadding == r) return;
  mPadding = r;
  MarkAsChanged();
}

Rect UIDynamicSprite::RenderingRect() const {
  // Each edge of the padding is added to the same edge of the shown part, so its far edges count,
  // not its size. An offset of (0, 0, 16, 16) with padding (1, 2, 3, 4) runs from (1, 2) to (20,
  // 22).
  return Rect::MinMaxRect(mOffsetRect.xMin() + mPadding.xMin(), mOffsetRect.yMin() + mPadding.yMin(),
                          mOffsetRect.xMax() + mPadding.xMax(), mOffsetRect.yMax() + mPadding.yMax());
}

Rect UIDynamicSprite::RenderingUV() const {
  Rect r = RenderingRect();
  if (TexturePtr tex = PixelTexture()) return KRTXMath::ConvertToTexCoords(r, tex->width(), tex->height());
  return r;
}

void UIDynamicSprite::OnFill(KitList<Vector3>& verts, KitList<engine::Vector2>& uvs,
                             KitList<engine::Color32>& cols) {
  FillUnitQuad(verts, uvs, cols, RenderingUV(), mColor.ToColor32());
}

void UIDynamicSprite::UpdateUVs(bool force) {
  UISprite::UpdateUVs(force);
  // Unless the sprite is advanced, an update puts the whole sprite back and drops any custom cut.
  if (!mAdvanced) SetOffsetRect(mOuter);
}

void UIDynamicSprite::ResetUV() { SetOffsetRect(outer()); }

void UIDynamicSprite::ResetUV_All() {
  ResetUV();
  SetPadding(Rect());
}

void UIDynamicSprite::MakePixelPerfect() {
  SpritePtr s = sprite();
  if (!s) return;
  engine::Transform* t = cachedTransform();
  Vector3 scale = t->localScale();
  if (mainTexture()) {
    const float pixelSize = mAtlas ? mAtlas->pixelSize() : 1.0f;
    // nearbyint rounds halves to the even number by default: 33 units at a pixel size of 0.5 give
    // 16.5 and so 16.
    scale.x = std::nearbyint(pixelSize * mOffsetRect.width);
    scale.y = std::nearbyint(pixelSize * mOffsetRect.height);
    t->SetLocalScale({scale.x, scale.y, 1});
  }
  // The paddings are fractions of the size: 100 with 0.1 on both sides gives 120. The padded size
  // serves only to snap the position.
  const float w = std::nearbyint(scale.x * (1 + s->paddingLeft + s->paddingRight));
  const float h = std::nearbyint(scale.y * (1 + s->paddingTop + s->paddingBottom));
  SnapPosition(w, h);
}

// ---- the animation driver ----

void UIDynamicSpriteUVAnimation::Start() {
  if (!sprite) sprite = gameObject()->GetComponent<UIDynamicSprite>();
}

void UIDynamicSpriteUVAnimation::Update() {
  if (!sprite) sprite = gameObject()->GetComponent<UIDynamicSprite>();
  if (!sprite) return;
  // The comparison is with the rectangle last pushed, not with the sprite's own, so a cut set
  // elsewhere lasts until the animation moves OffsetRect.
  if (OffsetRect == last) return;
  sprite->SetOffsetRect(OffsetRect);
  last = OffsetRect;
}

void UIDynamicSpriteUVAnimation::ResetUV() {
  if (!sprite) sprite = gameObject()->GetComponent<UIDynamicSprite>();
  if (!sprite) return;
  OffsetRect = sprite->OffsetRect();
}

// ---- the follower ----

void UIFollower::LateUpdate() {
  if (!target || !cachedTransform) return;
  const Vector3 p = target->localPosition();
  // Skips the write when the position already matches.
  if (cachedTransform->localPosition() == p) return;
  cachedTransform->SetLocalPosition(p);
}

}  // namespace gn
