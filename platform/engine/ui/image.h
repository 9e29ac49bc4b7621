#pragma once
// Images: a sprite drawn simple (stretched over the rect), sliced (9-slice by
// the sprite's border), or filled (a share of it by fill amount, straight or
// radial); a raw image draws a texture's uv rect over the rect.

#include <memory>

#include "engine/render/sprite.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/graphic.h"

namespace engine {

// Tiled images are drawn as sliced ones (the middle stretched, not repeated).
enum class ImageType : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

class Image : public ComponentOf<Image, Graphic> {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  ImageType type() const { return type_; }
  void SetType(ImageType type);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v);
  // Sliced: whether the middle part is drawn.
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool v);
  FillMethod fillMethod() const { return fill_.method; }
  void SetFillMethod(FillMethod m);
  float fillAmount() const { return fill_.amount; }
  void SetFillAmount(float amount);  // clamped to 0..1
  bool fillClockwise() const { return fill_.clockwise; }
  void SetFillClockwise(bool v);
  int fillOrigin() const { return fill_.origin; }
  void SetFillOrigin(int origin);

  // The sprite's size in canvas units.
  float preferredWidth() const override;
  float preferredHeight() const override;
  // Sizes the rect transform to the sprite.
  void SetNativeSize();

 protected:
  void OnPopulateMesh(Mesh& mesh, const Rect& rect, float canvasScale, float referencePixelsPerUnit) override;
  std::shared_ptr<Texture> textureAt(int) const override { return sprite_ ? sprite_->texture() : nullptr; }

 private:
  float PixelsPerUnit() const;
  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  FillSettings fill_;
};

class RawImage : public ComponentOf<RawImage, Graphic> {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture);
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect r);
  float preferredWidth() const override { return texture_ ? static_cast<float>(texture_->width()) * uvRect_.width : 0; }
  float preferredHeight() const override {
    return texture_ ? static_cast<float>(texture_->height()) * uvRect_.height : 0;
  }

 protected:
  void OnPopulateMesh(Mesh& mesh, const Rect& rect, float canvasScale, float referencePixelsPerUnit) override;
  std::shared_ptr<Texture> textureAt(int) const override { return texture_; }

 private:
  std::shared_ptr<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
