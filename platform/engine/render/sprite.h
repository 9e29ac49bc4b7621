#pragma once
// A sprite: a rectangle of a texture with a pivot, a border for 9-slicing and a
// pixels-per-unit scale. Rect and border are in texture pixels, y from the
// bottom like the texture's rows.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite {
 public:
  // pivot is normalised to the rect (0.5, 0.5 is its centre); border is
  // (left, bottom, right, top) in pixels.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f, Vector4 border = {});

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }  // normalised
  Vector4 border() const { return border_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The rect in texture coordinates (0..1, v upwards).
  Rect uvRect() const;
  // The sprite's size in world units (rect size / pixels per unit).
  Vector2 size() const;

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  Vector4 border_;
  float pixelsPerUnit_ = 100.0f;
  std::string name_;
};

}  // namespace engine
