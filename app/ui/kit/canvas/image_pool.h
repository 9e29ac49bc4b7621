#pragma once
// Pools of canvas images that pick their sprite by index from a sprite list
// shared by the pool, and of images that also select and play an animation
// clip by index.

#include <cstdint>
#include <string>

#include "app/ui/kit/canvas/animation_clips.h"
#include "app/ui/kit/canvas/graphic_pool.h"
#include "app/ui/kit/canvas/sprites_component.h"
#include "engine/ui/image.h"

namespace gn::Ext::Quarn3D::UI::Pool {

class ImageCache : public engine::ComponentOf<ImageCache, GraphicCache> {
 public:
  engine::Image* Image() const { return dynamic_cast<engine::Image*>(Graphic()); }
  // The sprite list of the cache's pool when that is an image pool.
  SpritesComponent* SharedSprites() const;
  int32_t SpriteIndex() const { return spriteIndex; }
  // Shows the shared list's sprite at `value`; nothing without a list or for
  // the index already shown.
  void SetSpriteIndex(int32_t value);
  std::string ToString() const override;

  int32_t spriteIndex = -1;
};

class AnimatedImageCache : public engine::ComponentOf<AnimatedImageCache, ImageCache> {
 public:
  AnimationClips* Anims() const { return anims.get(); }
  int32_t AnimationIndex() const { return animIndex; }
  // Selects the clip without playing it; nothing without clips or for the
  // index already selected.
  void SetAnimationIndex(int32_t value);
  bool Play() const;
  // True restarts the default clip from its first frame; false stops it
  // where it is and switches the animation off.
  void SetPlay(bool value);
  std::string ToString() const override;

  void VisitRefs(engine::RefVisitor& v) override {
    ImageCache::VisitRefs(v);
    v(anims);
  }

  engine::Ref<AnimationClips> anims;
  int32_t animIndex = -1;
};

class ImagePool : public engine::ComponentOf<ImagePool, GraphicPool> {
 public:
  SpritesComponent* Sprites() const { return sprites.get(); }
  std::string ToString() const override;

  void VisitRefs(engine::RefVisitor& v) override {
    GraphicPool::VisitRefs(v);
    v(sprites);
  }

  engine::Ref<SpritesComponent> sprites;
};

class AnimatedImagePool : public engine::ComponentOf<AnimatedImagePool, ImagePool> {};

}  // namespace gn::Ext::Quarn3D::UI::Pool
