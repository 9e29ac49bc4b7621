/*
 * Does the arithmetic behind the canvas helpers and writes the results straight to the rect
 * transform or graphic passed in; nothing is kept between calls. The partial colour setters funnel
 * into `SetChannels`, the corner and edge setters into `Place`, and the width and height setters
 * into `SetSize`, so a change to one of these three reaches all of its callers. The size and
 * position functions do nothing for a rect transform that is null or no longer alive, whereas the
 * colour, scale and anchor setters use their pointer directly.
 */
#include "app/ui/kit/canvas/ui_extension.h"

#include <algorithm>
#include <optional>

#include "app/ui/kit/canvas/sprite_cache.h"

namespace gn::Ext::Quarn3D::UI {
namespace {
using Channel = std::optional<float>;
// An empty channel keeps the widget's current value. Red 1 and green 1 on (0.1, 0.2, 0.3, 0.5)
// give (1, 1, 0.3, 0.5).
void SetChannels(engine::Graphic* widget, Channel r, Channel g, Channel b, Channel a) {
  engine::Color c = widget->color();
  widget->SetColor({r.value_or(c.r), g.value_or(c.g), b.value_or(c.b), a.value_or(c.a)});
}
bool Alive(const engine::Object* o) { return o && o->IsAlive(); }

// The local position for a point of the rect at fractions (fx, fy) of its
// size, measured from the left-bottom corner, to land on `newPos`. A nullopt
// axis keeps the current coordinate.
void Place(engine::RectTransform* trans, std::optional<float> x, std::optional<float> fx, std::optional<float> y,
           std::optional<float> fy) {
  if (!Alive(trans)) return;
  const engine::Vector2 size = trans->rect().size();
  const engine::Vector2 pivot = trans->pivot();
  engine::Vector3 p = trans->localPosition();
  // The local position is that of the pivot, so the distance from the chosen point to the pivot is
  // added. With width 100, pivot 0.5 and x = 10, the left edge (fraction 0) gives 10 + 100 * 0.5 =
  // 60. A fraction must be passed whenever its coordinate is, since it is read unchecked.
  if (x) p.x = *x + size.x * (pivot.x - *fx);
  if (y) p.y = *y + size.y * (pivot.y - *fy);
  trans->SetLocalPosition(p);
}
// For an edge's middle: the centring term comes from the clamped pivot.
float Middle(float pivot) { return std::clamp(pivot, 0.0f, 1.0f); }
}  // namespace

void UIExtension::SetRed(engine::Graphic* w, float r) { SetChannels(w, r, {}, {}, {}); }
void UIExtension::SetGreen(engine::Graphic* w, float g) { SetChannels(w, {}, g, {}, {}); }
void UIExtension::SetBlue(engine::Graphic* w, float b) { SetChannels(w, {}, {}, b, {}); }
void UIExtension::SetAlpha(engine::Graphic* w, float a) { SetChannels(w, {}, {}, {}, a); }
void UIExtension::SetRedGreen(engine::Graphic* w, float r, float g) { SetChannels(w, r, g, {}, {}); }
void UIExtension::SetRedBlue(engine::Graphic* w, float r, float b) { SetChannels(w, r, {}, b, {}); }
void UIExtension::SetRedAlpha(engine::Graphic* w, float r, float a) { SetChannels(w, r, {}, {}, a); }
void UIExtension::SetRGA(engine::Graphic* w, float r, float g, float a) { SetChannels(w, r, g, {}, a); }
void UIExtension::SetRGB(engine::Graphic* w, float r, float g, float b) { w->SetColor({r, g, b, 1}); }
void UIExtension::SetRGBA(engine::Graphic* w, float r, float g, float b, float a) { w->SetColor({r, g, b, a}); }

void UIExtension::SetDefaultScale(engine::RectTransform* trans) { trans->SetLocalScale({1, 1, 1}); }
void UIExtension::SetAnchors(engine::RectTransform* trans, engine::Vector2 aVec) {
  // With both anchors on one point, the rect does not stretch with its parent.
  trans->SetAnchorMin(aVec);
  trans->SetAnchorMax(aVec);
}
void UIExtension::SetPivotAndAnchors(engine::RectTransform* trans, engine::Vector2 aVec) {
  trans->SetPivot(aVec);
  SetAnchors(trans, aVec);
}

engine::Vector2 UIExtension::GetSize(const engine::RectTransform* trans) {
  return Alive(trans) ? trans->rect().size() : engine::Vector2{};
}

void UIExtension::SetSize(engine::RectTransform* trans, engine::Vector2 newSize) {
  if (!Alive(trans)) return;
  const engine::Vector2 old = trans->rect().size();
  const engine::Vector2 d{newSize.x - old.x, newSize.y - old.y};
  const engine::Vector2 pivot = trans->pivot();
  const engine::Vector2 min = trans->offsetMin();
  const engine::Vector2 max = trans->offsetMax();
  // The growth is shared between the two sides by the pivot, which keeps the pivot still. Going
  // from width 100 to 140 with pivot 0.5 moves the left side by -20 and the right by +20; with
  // pivot 0 the right side takes all 40.
  trans->SetOffsetMin({min.x - d.x * pivot.x, min.y - d.y * pivot.y});
  trans->SetOffsetMax({max.x + d.x * (1 - pivot.x), max.y + d.y * (1 - pivot.y)});
}
void UIExtension::SetWidth(engine::RectTransform* trans, float newSize) {
  // Passing the current height back makes the height difference zero, so the y offsets keep their
  // values.
  if (Alive(trans)) SetSize(trans, {newSize, GetHeight(trans)});
}
void UIExtension::SetHeight(engine::RectTransform* trans, float newSize) {
  if (Alive(trans)) SetSize(trans, {GetWidth(trans), newSize});
}
void UIExtension::MakePixelPerfect(engine::Graphic* graphic) {
  if (Alive(graphic)) SetSize(graphic->rectTransform(), graphic->GetPixelAdjustedRect().size());
}

void UIExtension::SetPositionOfPivot(engine::RectTransform* t, engine::Vector2 p) {
  // The fraction equals the pivot, so the size term in `Place` vanishes and `p` becomes the local
  // position. The check is needed here because the pivot is read before `Place` can test the
  // pointer.
  if (Alive(t)) Place(t, p.x, t->pivot().x, p.y, t->pivot().y);
}
// In these four, fraction 0 is the left or bottom edge and 1 the right or top.
void UIExtension::SetLeftBottomPosition(engine::RectTransform* t, engine::Vector2 p) { Place(t, p.x, 0, p.y, 0); }
void UIExtension::SetLeftTopPosition(engine::RectTransform* t, engine::Vector2 p) { Place(t, p.x, 0, p.y, 1); }
void UIExtension::SetRightBottomPosition(engine::RectTransform* t, engine::Vector2 p) { Place(t, p.x, 1, p.y, 0); }
void UIExtension::SetRightTopPosition(engine::RectTransform* t, engine::Vector2 p) { Place(t, p.x, 1, p.y, 1); }
// The middle of an edge: the cross-axis term is (clamped pivot − 0.5) of the
// size, which as a fraction from the corner is pivot − clamped pivot + 0.5.
void UIExtension::SetLeftPosition(engine::RectTransform* t, engine::Vector2 p) {
  // For a pivot within 0 to 1 the fraction is 0.5 or shifts with the pivot so that the offset
  // stays (clamped pivot - 0.5) * height. Pivot 1.2, height 50 and y = -20 give fraction 0.7 and a
  // local y of -20 + 50 * 0.5 = 5.
  if (Alive(t)) Place(t, p.x, 0, p.y, t->pivot().y - (Middle(t->pivot().y) - 0.5f));
}
// The empty y pair leaves the vertical position as it is.
void UIExtension::SetLeftPosition(engine::RectTransform* t, float x) { Place(t, x, 0, {}, {}); }
void UIExtension::SetTopPosition(engine::RectTransform* t, engine::Vector2 p) {
  if (Alive(t)) Place(t, p.x, t->pivot().x - (Middle(t->pivot().x) - 0.5f), p.y, 1);
}
void UIExtension::SetTopPosition(engine::RectTransform* t, float y) { Place(t, {}, {}, y, 1); }
void UIExtension::SetRightPosition(engine::RectTransform* t, engine::Vector2 p) {
  if (Alive(t)) Place(t, p.x, 1, p.y, t->pivot().y - (Middle(t->pivot().y) - 0.5f));
}
void UIExtension::SetRightPosition(engine::RectTransform* t, float x) { Place(t, x, 1, {}, {}); }
void UIExtension::SetBottomPosition(engine::RectTransform* t, engine::Vector2 p) {
  if (Alive(t)) Place(t, p.x, t->pivot().x - (Middle(t->pivot().x) - 0.5f), p.y, 0);
}
void UIExtension::SetBottomPosition(engine::RectTransform* t, float y) { Place(t, {}, {}, y, 0); }

UIExtension::CenterPositionAB UIExtension::CalculateCenterLeftRight(const engine::RectTransform* left,
                                                                    const engine::RectTransform* right,
                                                                    float leftPadding) {
  // Widths are scaled by each item's own local x scale; a scale on a parent is not counted. Both
  // items must be present.
  const float a = GetWidth(left) * left->localScale().x;
  const float b = GetWidth(right) * right->localScale().x;
  CenterPositionAB out;
  // Widths 40 and 60 with padding 10 span 110, so the left item starts at -55 and ends at 40 - 55
  // = -15; the right one starts at -5.
  out.posA = a - (a + leftPadding + b) / 2;
  out.posB = out.posA + leftPadding;
  return out;
}

engine::Rect UIExtension::GetUVRect(const engine::Sprite* sprite) { return GetUVRect(sprite, {0, 0, 0, 0}); }

engine::Rect UIExtension::GetUVRect(const engine::Sprite* sprite, engine::Vector4 pixelOffset) {
  if (!sprite) return {};
  const engine::Rect r = sprite->rect();
  float xMin = r.xMin() + pixelOffset.x, yMin = r.yMin() + pixelOffset.y;
  float xMax = r.xMax() - (pixelOffset.x + pixelOffset.z), yMax = r.yMax() - (pixelOffset.y + pixelOffset.w);
  // Without a texture there is nothing to divide by, and the edges stay in pixels.
  if (const auto& texture = sprite->texture()) {
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    xMin /= w;
    xMax /= w;
    yMin /= h;
    yMax /= h;
  }
  return engine::Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

void UIExtension::SetSprite(engine::RawImage* imgRaw, const SpriteCache& sc) {
  if (!Alive(imgRaw)) return;
  const std::shared_ptr<engine::Texture> texture = sc.sprite ? sc.sprite->texture() : nullptr;
  // The texture is set only when it differs, but the UV rectangle is set each time, since two
  // sprites can share a texture and differ only in their area on it.
  if (imgRaw->texture() != texture) imgRaw->SetTexture(texture);
  imgRaw->SetUvRect(sc.uvRect);
}

bool UIExtension::TrySetSprite(engine::Graphic* graphic, const SpriteCache* sc) {
  if (!Alive(graphic) || !sc) return false;
  if (auto* image = dynamic_cast<engine::Image*>(graphic)) {
    // The result tells whether the graphic's type can take a sprite, so an entry that holds a null
    // sprite still gives true.
    image->SetSprite(sc->sprite);
    return true;
  }
  if (auto* raw = dynamic_cast<engine::RawImage*>(graphic)) {
    SetSprite(raw, *sc);
    return true;
  }
  return false;
}

}  // namespace gn::Ext::Quarn3D::UI
