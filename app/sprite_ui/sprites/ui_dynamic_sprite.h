#pragma once
// A sprite showing a freely chosen rectangle of its atlas (cut, moved or
// padded) instead of always the whole sprite, the component that lets an
// animation drive that rectangle, and a follower of another object's local
// position.

#include "app/sprite_ui/core/ui_sprite.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace gn {

class UIDynamicSprite : public engine::ComponentOf<UIDynamicSprite, UISprite> {
 public:
  bool IsAdvanced() const { return mAdvanced; }
  void SetIsAdvanced(bool v) { mAdvanced = v; }
  // The part shown, in the atlas's own units; UV is the same part in texture coordinates.
  const engine::Rect& OffsetRect() const { return mOffsetRect; }
  void SetOffsetRect(const engine::Rect& r);
  const engine::Rect& UV() const { return mUV; }
  void SetUV(const engine::Rect& r);
  const engine::Rect& Padding() const { return mPadding; }
  void SetPadding(const engine::Rect& r);
  engine::Rect RenderingRect() const;
  engine::Rect RenderingUV() const;

  void MakePixelPerfect() override;
  void OnFill(KitList<engine::Vector3>& verts, KitList<engine::Vector2>& uvs,
              KitList<engine::Color32>& cols) override;
  void UpdateUVs(bool force) override;
  virtual void ResetUV();
  virtual void ResetUV_All();

 protected:
  engine::Rect mOffsetRect;
  engine::Rect mUV;
  engine::Rect mPadding;
  bool mAdvanced = false;

 private:
  // The atlas texture when the atlas works in pixels, else none.
  TexturePtr PixelTexture() const;
};

class UIDynamicSpriteUVAnimation : public engine::ComponentOf<UIDynamicSpriteUVAnimation> {
 public:
  engine::Rect OffsetRect;
  engine::Rect last;
  engine::Ref<UIDynamicSprite> sprite;

  void ResetUV();
  void Start() override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override { v(sprite); }
};

class UIFollower : public engine::ComponentOf<UIFollower> {
 public:
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Transform> cachedTransform;

  void Start() override { cachedTransform = transform(); }
  void LateUpdate() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(target);
    v(cachedTransform);
  }
};

}  // namespace gn
