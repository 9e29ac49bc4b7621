/*
 * Builds sprites and converts their pixel rects to texture coordinates and world units.
 */
#include "engine/render/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       Vector4 border) {
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  // A zero or negative scale becomes 100, which keeps size() from dividing by zero.
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  s->border_ = border;
  return s;
}

Rect Sprite::uvRect() const {
  // Without a texture of real size the full 0..1 range is returned, since the divisions below need
  // non-zero dimensions.
  if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return Rect(0, 0, 1, 1);
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  return Rect(rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h);
}

Vector2 Sprite::size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

}  // namespace engine
