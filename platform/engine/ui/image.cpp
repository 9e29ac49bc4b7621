/*
 * Turns a sprite, a plain colour or a texture into quads for the canvas. The Image setters, and
 * those of RawImage, ignore an unchanged value and otherwise mark the vertices dirty; the base
 * class later calls OnPopulateMesh with a cleared mesh and the rect to fill. The colour is baked
 * into the vertices there, which is why a new colour means a rebuild.
 */
#include "engine/ui/image.h"

#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  SetVerticesDirty();
}

void Image::SetType(ImageType type) {
  if (type == type_) return;
  type_ = type;
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool v) {
  if (v == preserveAspect_) return;
  preserveAspect_ = v;
  SetVerticesDirty();
}

void Image::SetFillCenter(bool v) {
  if (v == fillCenter_) return;
  fillCenter_ = v;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod m) {
  if (m == fill_.method) return;
  fill_.method = m;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  // Clamped before the comparison, so setting 1.5 on an image already at 1 causes no rebuild.
  amount = Mathf::Clamp01(amount);
  if (amount == fill_.amount) return;
  fill_.amount = amount;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool v) {
  if (v == fill_.clockwise) return;
  fill_.clockwise = v;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  if (origin == fill_.origin) return;
  fill_.origin = origin;
  SetVerticesDirty();
}

float Image::PixelsPerUnit() const {
  Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
  // Sprite pixels per canvas unit: a sprite at 200 pixels per unit on a canvas with reference 100
  // gives 2, so 300 pixels are preferred as 150 units.
  return sprite_ ? sprite_->pixelsPerUnit() / reference : 1.0f;
}

float Image::preferredWidth() const { return sprite_ ? sprite_->rect().width / PixelsPerUnit() : 0; }
float Image::preferredHeight() const { return sprite_ ? sprite_->rect().height / PixelsPerUnit() : 0; }

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite_ || !rt) return;
  // With both anchors at one point the parent's size no longer counts, and the size delta is the
  // size itself.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({preferredWidth(), preferredHeight()});
  SetVerticesDirty();
}

void Image::OnPopulateMesh(Mesh& mesh, const Rect& rect, float, float referencePixelsPerUnit) {
  const Color32 c = color().ToColor32();
  if (!sprite_) {
    // A plain colour quad; a straight fill shows only its filled part.
    Rect r = rect;
    if (type_ == ImageType::Filled &&
        (fill_.method == FillMethod::Horizontal || fill_.method == FillMethod::Vertical)) {
      // Leaves the mesh empty, so nothing is drawn.
      if (fill_.amount <= 0) return;
      const bool horizontal = fill_.method == FillMethod::Horizontal;
      const float full = horizontal ? r.width : r.height;
      // The part to remove: width 200 at amount 0.25 cuts 150. Origin 1 also moves the start by
      // 150, keeping the last 50 units instead of the first.
      const float cut = full * (1 - fill_.amount);
      if (fill_.origin == 1) (horizontal ? r.x : r.y) += cut;
      (horizontal ? r.width : r.height) -= cut;
    }
    AppendQuad(mesh, r, Rect(0, 0, 1, 1), c);
    return;
  }
  Rect r = rect;
  if (preserveAspect_ && type_ != ImageType::Sliced && type_ != ImageType::Tiled && sprite_->rect().height > 0 &&
      r.height > 0) {
    // The largest rect of the sprite's aspect inside the rect, placed by the pivot.
    const float aspect = sprite_->rect().width / sprite_->rect().height;
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      // The pivot is the rect's origin, so -rect.x / rect.width is the pivot's share of the width.
      // A square sprite in a 200 by 100 rect with a centred pivot gets w = 100, and x goes from
      // -100 to -50.
      r.x += (r.width - w) * (-rect.x / (rect.width > 0 ? rect.width : 1));
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * (-rect.y / (rect.height > 0 ? rect.height : 1));
      r.height = h;
    }
  }
  switch (type_) {
    case ImageType::Simple:
      AppendSprite(mesh, *sprite_, r, c);
      break;
    case ImageType::Sliced:
    case ImageType::Tiled: {
      // Border pixels become canvas units at the sprite's pixels per unit.
      const float borderScale = referencePixelsPerUnit / sprite_->pixelsPerUnit();
      AppendSlicedSprite(mesh, *sprite_, r, c, borderScale);
      // Nine separate quads have 36 vertices; with another count the middle quad's place is not
      // known, so the triangles stay untouched. At six indices a quad, the fifth one is indices 24
      // to 29.
      if (!fillCenter_ && mesh.vertexCount() == 36) {
        // Drop the middle quad (the fifth of nine).
        auto& tri = mesh.MutableTriangles();
        tri.erase(tri.begin() + 4 * 6, tri.begin() + 5 * 6);
      }
      break;
    }
    case ImageType::Filled:
      AppendFilledSprite(mesh, *sprite_, r, c, fill_);
      break;
  }
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  SetVerticesDirty();
}

void RawImage::SetUvRect(Rect r) {
  if (r == uvRect_) return;
  uvRect_ = r;
  SetVerticesDirty();
}

void RawImage::OnPopulateMesh(Mesh& mesh, const Rect& rect, float, float) {
  AppendQuad(mesh, rect, uvRect_, color().ToColor32());
}

}  // namespace engine
