#pragma once
// The sprite widget: one quad showing a named sprite of an atlas. Its local
// scale is the sprite's size in pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/sprite_ui/core/ui_atlas.h"
#include "app/sprite_ui/core/ui_widget.h"

namespace gn {

class UISprite : public engine::ComponentOf<UISprite, UIWidget> {
 public:
  using SpritePtr = UIAtlas::SpritePtr;

  UISprite() = default;
  UISprite(const UISprite& other);

  UIAtlas* atlas() const { return mAtlas.get(); }
  void SetAtlas(UIAtlas* atlas);
  const std::string& spriteName() const { return mSpriteName; }
  void SetSpriteName(std::string_view name);
  // The resolved sprite (looked up in the atlas when needed).
  SpritePtr sprite();
  void SetSprite(SpritePtr value);
  void SetAtlasAndSpriteFast(UIAtlas* atlas, SpritePtr sprite);
  engine::Rect outer();
  engine::Rect outerUV();
  // Added edge by edge to the texture rectangle before conversion.
  engine::Rect OuterOffset;

  virtual engine::Vector4 border() const { return {}; }
  virtual void UpdateUVs(bool force);

  MaterialPtr material() override;
  void MakePixelPerfect() override;
  engine::Vector2 pivotOffset() const override;
  void OnStart() override;
  bool OnUpdate() override;
  void OnFill(KitList<engine::Vector3>& verts, KitList<engine::Vector2>& uvs,
              KitList<engine::Color32>& cols) override;
  void VisitRefs(engine::RefVisitor& v) override;

 protected:
  engine::Ref<UIAtlas> mAtlas;
  std::string mSpriteName;
  SpritePtr mSprite;
  engine::Rect mOuter;
  engine::Rect mOuterUV;
  bool mSpriteSet = false;
  // Every change of the name counts here; an update that sees a count other
  // than the last it saw takes the sprite anew by name. A count, not a copy
  // of the last name, so that a name longer than any before costs nothing
  // in the frame pass.
  uint32_t mNameChanges = 0;
  uint32_t mSeenNameChanges = 0;

 private:
  // The sprite's name as the own (empty for none), counted as a change when it differs.
  void TakeNameOf(const SpritePtr& sprite);
};

}  // namespace gn
