#pragma once
// One pooled image of a particle emitter for canvas screens. Played with an
// area and a kind, it starts at a random point around the emitter, then moves
// and turns by a fixed amount each frame, fades in and out, blinks, and goes
// back to its pool when its life ends or it leaves the emitter's bounds.

#include <memory>

#include "app/ui/kit/canvas/image_pool.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"

namespace gn {

class ParticleCache : public engine::ComponentOf<ParticleCache, Ext::Quarn3D::UI::Pool::ImageCache> {
 public:
  // One particle kind; each range is drawn uniformly (the minimum when the
  // range is empty).
  struct Info {
    float fadeInTime = 0;
    float fadeOutTime = 0;
    float minLifeTime = 1, maxLifeTime = 5;
    float minFlashTime = 0, maxFlashTime = 0;
    float minRadius = 0, maxRadius = 0;
    float minSpeed = 1, maxSpeed = 5;
    float minSize = 1, maxSize = 2;
    float minRotateSpeed = 0, maxRotateSpeed = 0;
    int32_t probability = 100;  // weight among the emitter's kinds
    std::shared_ptr<engine::Sprite> sprite;  // may be none
  };

  engine::Ref<engine::CanvasGroup> canvasGroup;  // found on the object when not set
  engine::Ref<engine::RectTransform> parent;     // the area, or none
  engine::Vector3 startPosition;                 // the area's position when played
  engine::Vector2 distance;                      // movement per frame
  float startLifeTime = 0, lifeTime = 0;
  bool isFadeIn = false;
  float startFadeInTime = 0, fadeInTime = 0;
  bool isFadeOut = false;
  float startFadeOutTime = 0, fadeOutTime = 0;
  bool isFlash = false;
  float startFlashTime = 0, flashTime = 0;
  float rotate = 0;       // degrees
  float rotateSpeed = 0;  // degrees per frame
  engine::Vector2 showLimitRect;  // (0, 0): no limit

  // Starts the image; `info` may be none (the built-in defaults then).
  void Play(engine::RectTransform* area, const Info* info, engine::Vector2 limit);
  void FadeIn(float now);
  void FadeOut(float now);
  void UpdateFlash(float now);

  void Awake() override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override {
    ImageCache::VisitRefs(v);
    v(canvasGroup);
    v(parent);
  }

 private:
  void SetAlpha(float alpha);
  engine::Transform* ImageTransform() const;
};

}  // namespace gn
