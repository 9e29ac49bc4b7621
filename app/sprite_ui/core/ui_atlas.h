#pragma once
// An atlas: one material whose main texture holds the images of its named
// sprites. Every read and write of the material, the sprite list, the unit and
// the pixel size, and every sprite look-up, goes to the last atlas of the
// replacement chain.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace gn {

class UIAtlas : public engine::ComponentOf<UIAtlas> {
 public:
  enum class Coordinates : int32_t { Pixels = 0, TexCoords = 1 };
  using MaterialPtr = std::shared_ptr<engine::Material>;

  struct Sprite {
    std::string name;
    // The sprite's area in the atlas's unit, y downwards from the top in pixels.
    engine::Rect outer{0, 0, 1, 1};
    engine::Rect inner{0, 0, 1, 1};
    // Transparent margins trimmed away when packing, as fractions of the trimmed size.
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    bool hasPadding() const { return paddingLeft != 0 || paddingRight != 0 || paddingTop != 0 || paddingBottom != 0; }
  };
  using SpritePtr = std::shared_ptr<Sprite>;

  const MaterialPtr& spriteMaterial() const;
  void SetSpriteMaterial(MaterialPtr m);
  const std::vector<SpritePtr>& spriteList() const;
  void SetSpriteList(std::vector<SpritePtr> list);
  // Appends a sprite record (building an atlas in code); returns it.
  SpritePtr AddSprite(Sprite sprite);
  Coordinates coordinates() const;
  void SetCoordinates(Coordinates c);
  float pixelSize() const;
  void SetPixelSize(float s);
  UIAtlas* replacement() const { return mReplacement.get(); }
  void SetReplacement(UIAtlas* r);
  std::shared_ptr<engine::Texture> texture() const;

  SpritePtr GetSprite(std::string_view name) const;
  int32_t FindSpriteIndex(std::string_view name) const;
  std::vector<std::string> GetListOfSprites() const;
  std::vector<std::string> GetListOfSprites(std::string_view match) const;
  bool References(const UIAtlas* atlas) const;
  static bool CheckIfRelated(const UIAtlas* a, const UIAtlas* b);
  // Every active sprite using a related atlas resolves its sprite and UVs again.
  void MarkAsDirty();

  void VisitRefs(engine::RefVisitor& v) override { v(mReplacement); }

 private:
  // The last atlas of the replacement chain (this one without replacement).
  const UIAtlas* Last() const;
  UIAtlas* Last();

  MaterialPtr material_;
  std::vector<SpritePtr> sprites_;
  Coordinates mCoordinates = Coordinates::Pixels;
  float mPixelSize = 1;
  engine::Ref<UIAtlas> mReplacement;
};

}  // namespace gn
