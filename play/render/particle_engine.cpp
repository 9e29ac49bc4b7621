/*
 * Emits pooled images from a coroutine while Update keeps the cycle's time and reports the close.
 * Play starts the pair and Stop ends them; images already shown live on by themselves unless
 * hidden.
 */
#include "play/render/particle_engine.h"

#include "engine/core/random.h"
#include "engine/time/time.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {

engine::RectTransform* ParticleEngine::CachedRectTransform() {
  if (!cachedRectTransform_) cachedRectTransform_ = GetComponent<engine::RectTransform>();
  return cachedRectTransform_.get();
}

void ParticleEngine::Start() {
  if (autoPlay) Play(false);
}

void ParticleEngine::Play(bool isForcePlay) {
  if (isPlaying_ && !isForcePlay) return;
  HideAll();
  isPlaying_ = true;
  closed_ = false;
  startDuration_ = engine::Time::unscaledTime();
  // A forced replay would otherwise leave two emissions running.
  if (task_) CoroutineTaskManager::RemoveTask(task_);
  task_ = CoroutineTaskManager::AddTask(Emission());
}

void ParticleEngine::Stop(bool isHide) {
  isPlaying_ = false;
  if (isHide) HideAll();
  // Clearing isPlaying_ does not end a looping emission, whose loop also runs on looping; removing
  // the task does.
  if (task_) CoroutineTaskManager::RemoveTask(task_);
  task_ = {};
}

void ParticleEngine::OnDestroy() {
  if (task_) CoroutineTaskManager::RemoveTask(task_);
  task_ = {};
  Pool::OnDestroy();
}

const ParticleCache::Info* ParticleEngine::GetParticleInfo() const {
  int32_t sum = 0;
  for (const ParticleCache::Info& info : particleInfo) sum += info.probability;
  if (sum <= 0) return nullptr;
  const int32_t r = engine::Random::Range(0, sum);
  int32_t s = 0;
  for (const ParticleCache::Info& info : particleInfo) {
    // Weights 30 and 70 give the first kind r from 0 to 29 and the second 30 to 99; a weight of 0
    // is never picked.
    if (r >= s && r < s + info.probability) return &info;
    s += info.probability;
  }
  return nullptr;
}

void ParticleEngine::EmitOne() {
  // With no free image this emission is skipped, not queued.
  if (RemainCount() <= 0) return;
  engine::RectTransform* area = nullptr;
  // In Local space the area stays null, so the image gets no counter-movement.
  if (space != SPACE::Local) {
    if (!targetRectTransform) targetRectTransform = CachedRectTransform();
    area = targetRectTransform.get();
  }
  const ParticleCache::Info* info = GetParticleInfo();
  const int32_t index = NextIndex();
  if (index < 0) return;
  if (auto* image = dynamic_cast<ParticleCache*>(ShowCache(index))) image->Play(area, info, showLimitRect);
}

engine::Task ParticleEngine::Emission() {
  // The task ends quietly once the emitter is gone.
  const engine::Ref<ParticleEngine> self(this);
  while (self && (self->looping || self->isPlaying_)) {
    self->EmitOne();
    co_await engine::WaitForSeconds(self->emissionRate > 0 ? 1 / self->emissionRate : 0);
  }
}

void ParticleEngine::Update() {
  const float now = engine::Time::unscaledTime();
  if (isPlaying_) {
    if ((now - startDuration_) / duration >= 1) {
      if (looping) {
        startDuration_ = now;
      } else {
        Stop(false);
      }
    }
  }
  if (!isPlaying_ && !closed_ && VisibledCount() == 0) {
    // Set before the call, so an OnClose that calls Play keeps the false Play stores. It starts
    // true, so an emitter never played does not report a close.
    closed_ = true;
    OnClose();
  }
}

}  // namespace gn
