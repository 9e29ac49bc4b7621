#pragma once
// A particle emitter for canvas screens over a pool of prepared images: while
// playing it shows the next free image every 1 / emissionRate seconds, played
// with a kind drawn by weight, and runs in cycles of `duration`. A looping
// emitter starts a new cycle; a one-shot one stops and lets its images expire.

#include <cstdint>
#include <vector>

#include "app/ui/kit/pool.h"
#include "engine/core/rect_transform.h"
#include "engine/tasks/task.h"
#include "play/render/particle_cache.h"

namespace gn {

class ParticleEngine : public engine::ComponentOf<ParticleEngine, Ext::Quarn3D::Pool> {
 public:
  enum class SPACE : int32_t { World = 0, Local = 1 };

  float emissionRate = 100;  // particles per second
  float duration = 5;        // seconds per cycle
  engine::Vector2 showLimitRect;  // (0, 0): no limit
  std::vector<ParticleCache::Info> particleInfo;
  bool looping = true;
  bool autoPlay = true;
  SPACE space = SPACE::World;
  engine::Ref<engine::RectTransform> targetRectTransform;

  bool IsPlaying() const { return isPlaying_; }
  float StartDuration() const { return startDuration_; }
  engine::RectTransform* CachedRectTransform();
  engine::RectTransform* TargetRectTransform() const { return targetRectTransform.get(); }
  void SetTargetRectTransform(engine::RectTransform* area) { targetRectTransform = area; }

  // Nothing when already playing unless forced; otherwise every image is
  // hidden and a new cycle of emission starts.
  void Play(bool isForcePlay);
  void Stop(bool isHide);
  // A kind drawn by weight; none without kinds or when every weight is 0.
  const ParticleCache::Info* GetParticleInfo() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Pool::VisitRefs(v);
    v(targetRectTransform);
    v(cachedRectTransform_);
  }

 protected:
  // Runs once the emitter is stopped and every image is hidden again.
  virtual void OnClose() {}

 private:
  engine::Task Emission();
  void EmitOne();

  bool isPlaying_ = false;
  bool closed_ = true;
  float startDuration_ = 0;
  engine::TaskHandle task_;
  engine::Ref<engine::RectTransform> cachedRectTransform_;
};

}  // namespace gn
