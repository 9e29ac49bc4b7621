/*
 * Keeps a mesh and a material of its own in step with a sprite and a colour: both setters store
 * their value and then call Rebuild, which refills them.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/sprite_mesh.h"

namespace engine {

SpriteRenderer::SpriteRenderer()
    : mesh_(std::make_shared<Mesh>()), material_(std::make_shared<Material>("Unlit/Transparent")) {
  SetSharedMaterial(material_);
}

SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : ComponentOf<SpriteRenderer, MeshRenderer>(other),
      sprite_(other.sprite_),
      color_(other.color_),
      mesh_(std::make_shared<Mesh>()),
      material_(std::make_shared<Material>(*other.material_)) {
  SetSharedMaterial(material_);
  // The new mesh starts empty, so it is filled here from the copied sprite and colour.
  Rebuild();
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  Rebuild();
}

void SpriteRenderer::SetColor(Color color) {
  color_ = color;
  Rebuild();
}

void SpriteRenderer::Rebuild() {
  mesh_->Clear();
  // Set before the early return, so that removing the sprite also removes its texture.
  material_->SetMainTexture(sprite_ ? sprite_->texture() : nullptr);
  if (!sprite_) return;
  const Vector2 size = sprite_->size();
  const Vector2 pivot = sprite_->pivot();
  // The pivot is a fraction of the size: 20 x 10 units with pivot (0.5, 0.5) give Rect(-10, -5,
  // 20, 10).
  AppendSprite(*mesh_, *sprite_, Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y), color_.ToColor32());
}

}  // namespace engine
