/*
 * Resolves a sprite from an atlas by name when it is needed and derives the texture rectangle its
 * quad is filled with. mSpriteSet tells whether the choice is settled or has to be looked up
 * again. Each change of name raises mNameChanges, and OnUpdate compares that count with the last
 * one it saw. UpdateUVs refreshes the rectangle and sets mChanged when it does.
 */
#include "app/sprite_ui/core/ui_sprite.h"

#include <cmath>

#include "app/sprite_ui/core/krtx_math.h"
#include "app/sprite_ui/core/unit_quad.h"

namespace gn {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

UISprite::UISprite(const UISprite& other)
    : engine::ComponentOf<UISprite, UIWidget>(other),
      OuterOffset(other.OuterOffset),
      mAtlas(other.mAtlas),
      mSpriteName(other.mSpriteName),
      // A copy takes its sprite by name at its first update.
      mNameChanges(other.mSpriteName.empty() ? 0 : 1) {}

void UISprite::VisitRefs(engine::RefVisitor& v) {
  UIWidget::VisitRefs(v);
  v(mAtlas);
}

UIWidget::MaterialPtr UISprite::material() {
  if (!mMat) {
    MaterialPtr m = mAtlas ? mAtlas->spriteMaterial() : nullptr;
    mSprite.reset();
    SetMaterial(m);
    if (m) UpdateUVs(true);
  }
  return mMat;
}

UISprite::SpritePtr UISprite::sprite() {
  if (!mSpriteSet)
    mSprite.reset();
  else if (mSprite)
    return mSprite;
  if (!mAtlas) return mSprite;
  if (!mSpriteName.empty()) SetSprite(mAtlas->GetSprite(mSpriteName));
  // With no name, or a name the atlas lacks, the first sprite is used and its name is adopted.
  if (!mSprite && !mAtlas->spriteList().empty()) {
    SetSprite(mAtlas->spriteList().front());
    TakeNameOf(mSprite);
  }
  if (!mSprite) return nullptr;
  SetMaterial(mAtlas->spriteMaterial());
  return mSprite;
}

void UISprite::SetSprite(SpritePtr value) {
  if (mSprite == value) {
    mSpriteSet = true;
  } else {
    mChanged = true;
    // The name is taken before the move below, which empties value.
    TakeNameOf(value);
    mSprite = std::move(value);
    mSpriteSet = true;
  }
  SetMaterial((mSprite && mAtlas) ? mAtlas->spriteMaterial() : nullptr);
  // UpdateUVs calls sprite(), which returns at once because mSprite and mSpriteSet are already
  // stored; setting them later would send it back into the lookup.
  if (mChanged && mSprite) UpdateUVs(true);
}

void UISprite::TakeNameOf(const SpritePtr& sprite) {
  if (!sprite) {
    if (mSpriteName.empty()) return;
    mSpriteName.clear();
  } else {
    if (mSpriteName == sprite->name) return;
    mSpriteName.assign(sprite->name);
  }
  ++mNameChanges;
}

// Only drops the resolved sprite; the lookup happens at the next sprite() call.
void UISprite::SetSpriteName(std::string_view name) {
  if (name.empty()) {
    if (mSpriteName.empty()) return;
    mSpriteName.clear();
    ++mNameChanges;
  } else {
    if (mSpriteName == name) return;
    mSpriteName.assign(name);
    ++mNameChanges;
  }
  mSprite.reset();
  mSpriteSet = false;
  mChanged = true;
}

void UISprite::SetAtlas(UIAtlas* atlas) {
  if (mAtlas.get() == atlas) return;
  mSpriteSet = false;
  mAtlas = atlas;
  mSprite.reset();
  SetMaterial(atlas ? atlas->spriteMaterial() : nullptr);
  if (mSpriteName.empty()) {
    if (atlas && !atlas->spriteList().empty()) {
      SetSprite(atlas->spriteList().front());
      TakeNameOf(mSprite);
    }
  } else {
    // SetSpriteName returns early on an equal name, so the name is cleared first to force a new
    // lookup in the new atlas. The copy keeps the text alive meanwhile.
    std::string name = mSpriteName;
    mSpriteName.clear();
    ++mNameChanges;
    SetSpriteName(name);
    mChanged = true;
    UpdateUVs(true);
  }
}

// Takes the sprite as given, with no atlas lookup and no UV work here.
void UISprite::SetAtlasAndSpriteFast(UIAtlas* atlas, SpritePtr sprite) {
  if (!atlas) {
    // Without an atlas the sprite cannot be shown: both are cleared.
    mAtlas.Reset();
    mSprite.reset();
    mSpriteName.clear();
    ++mNameChanges;
    mSpriteSet = false;
    mChanged = true;
    return;
  }
  mAtlas = atlas;
  mSprite = std::move(sprite);
  mSpriteSet = true;
  TakeNameOf(mSprite);
  mChanged = true;
}

Rect UISprite::outer() {
  UpdateUVs(false);
  return mOuter;
}

Rect UISprite::outerUV() {
  UpdateUVs(false);
  return mOuterUV;
}

void UISprite::UpdateUVs(bool force) {
  SpritePtr s = sprite();
  if (!s) return;
  // An unforced call compares just the sprite's rectangle, so a change of OuterOffset alone needs
  // force.
  if (!force && mOuter == s->outer) return;
  TexturePtr tex = mainTexture();
  if (!tex) return;
  // Stored only once a texture is there, so a call that found none is tried again later.
  mOuter = s->outer;
  Rect uv = s->outer;
  // The offset is added edge by edge, in the atlas's own coordinates: 0 to 16 with offset edges 1
  // and -1 becomes 1 to 15.
  float xMin = uv.xMin() + OuterOffset.xMin();
  float yMin = uv.yMin() + OuterOffset.yMin();
  float xMax = uv.xMax() + OuterOffset.xMax();
  float yMax = uv.yMax() + OuterOffset.yMax();
  mOuterUV = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
  if (mAtlas && mAtlas->coordinates() == UIAtlas::Coordinates::Pixels)
    mOuterUV = KRTXMath::ConvertToTexCoords(mOuterUV, tex->width(), tex->height());
  mChanged = true;
}

void UISprite::OnStart() {
  if (mAtlas) UpdateUVs(true);
}

bool UISprite::OnUpdate() {
  bool result = false;
  // A sprite handed in directly also raises the count when its name is new, so it too is looked up
  // again by name here.
  if (mSeenNameChanges != mNameChanges) {
    mChanged = true;
    mSprite.reset();
    mSpriteSet = false;
    mSeenNameChanges = mNameChanges;
    result = true;
  }
  UpdateUVs(false);
  return result;
}

void UISprite::OnFill(KitList<Vector3>& verts, KitList<Vector2>& uvs, KitList<engine::Color32>& cols) {
  FillUnitQuad(verts, uvs, cols, mOuterUV, mColor.ToColor32());
}

// Paddings are fractions of the sprite's size. Without them x is 0, -0.5 or -1 and y is 0, 0.5 or
// 1; a left padding of 0.2 alone moves the centre column to -0.4. A sprite not yet resolved counts
// as unpadded.
Vector2 UISprite::pivotOffset() const {
  float l = 0, r = 0, t = 0, b = 0;
  if (mSprite) {
    l = mSprite->paddingLeft;
    r = mSprite->paddingRight;
    t = mSprite->paddingTop;
    b = mSprite->paddingBottom;
  }
  const int column = PivotColumn(mPivot), row = PivotRow(mPivot);
  float x = column == 0 ? l : column == 2 ? -1 - r : (-1 - r + l) / 2;
  float y = row == 0 ? -t : row == 2 ? b + 1 : (b + 1 - t) / 2;
  return {x, y};
}

// A rectangle 16 pixels wide with pixel size 2 gets scale 32. The position is then snapped for the
// padded size: a left padding of 0.25 makes that 40. Without a texture the present scale is kept.
void UISprite::MakePixelPerfect() {
  SpritePtr s = sprite();
  if (!s) return;
  TexturePtr tex = mainTexture();
  engine::Transform* t = cachedTransform();
  if (tex) {
    UpdateUVs(false);
    Rect px = KRTXMath::ConvertToPixels(mOuterUV, tex->width(), tex->height(), true);
    float pixelSize = mAtlas ? mAtlas->pixelSize() : 1.0f;
    t->SetLocalScale({std::nearbyint(pixelSize * px.width), std::nearbyint(pixelSize * px.height), 1});
  }
  Vector3 scale = t->localScale();
  float w = std::nearbyint(scale.x * (1 + s->paddingLeft + s->paddingRight));
  float h = std::nearbyint(scale.y * (1 + s->paddingTop + s->paddingBottom));
  SnapPosition(w, h);
}

}  // namespace gn
