#pragma once
// Draws a sprite in the world: one quad of the sprite's size in world units
// (its rect over its pixels per unit), placed around the sprite's pivot at the
// object's origin and tinted by a colour, with the sprite's texture.

#include <memory>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public ComponentOf<SpriteRenderer, MeshRenderer> {
 public:
  SpriteRenderer();
  // A copy draws the same sprite with a mesh and material of its own.
  SpriteRenderer(const SpriteRenderer& other);

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  Color color() const { return color_; }
  void SetColor(Color color);

  const Mesh* DrawnMesh() const override { return sprite_ ? mesh_.get() : nullptr; }

 private:
  void Rebuild();
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::white();
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
};

}  // namespace engine
