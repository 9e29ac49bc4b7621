/*
 * Carries one pooled image through a showing: Play draws its random values and overwrites the
 * state left by the previous showing, then Update moves, turns and blends it until it returns to
 * its pool. Times are unscaled seconds, so the time scale does not slow or pause it. Both fades
 * and the blink write the same alpha, so the last writer in a frame wins.
 */
#include "play/render/particle_cache.h"

#include <algorithm>
#include <cmath>

#include "app/ui/kit/pool.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/time/time.h"

namespace gn {
namespace {

float Draw(float min, float max) { return min < max ? engine::Random::Range(min, max) : min; }

// The elapsed share of a span; a span of 0 or less is over at once.
float Elapsed01(float now, float start, float length) {
  if (length <= 0) return 1;
  return std::min(1.0f, (now - start) / length);
}

}  // namespace

void ParticleCache::Awake() {
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

engine::Transform* ParticleCache::ImageTransform() const {
  engine::Image* image = Image();
  return image ? image->transform() : nullptr;
}

void ParticleCache::SetAlpha(float alpha) {
  if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(alpha);
}

void ParticleCache::Play(engine::RectTransform* area, const Info* info, engine::Vector2 limit) {
  const float now = engine::Time::unscaledTime();
  engine::Transform* own = transform();
  engine::Vector3 p = own->localPosition();
  // Clears the offset that Update gave this object in an earlier showing to cancel the area's
  // movement.
  own->SetLocalPosition({0, 0, p.z});
  parent = area;
  if (area) startPosition = area->localPosition();

  float life = 1, flash = 0, radius = 0, speed = 1, size = 1, turn = 1;
  if (info) {
    life = Draw(info->minLifeTime, info->maxLifeTime);
    flash = Draw(info->minFlashTime, info->maxFlashTime);
    radius = Draw(info->minRadius, info->maxRadius);
    speed = Draw(info->minSpeed, info->maxSpeed);
    size = Draw(info->minSize, info->maxSize);
    turn = Draw(info->minRotateSpeed, info->maxRotateSpeed);
  }
  fadeInTime = info ? info->fadeInTime : 0;
  fadeOutTime = info ? info->fadeOutTime : 0;

  SetAlpha(fadeInTime > 0 ? 0.0f : 1.0f);
  isFadeIn = fadeInTime > 0;
  startFadeInTime = now;
  isFadeOut = fadeOutTime > 0;
  // The fade-out is timed to end with the life: a life of 3 and a fade of 1 start it after 2
  // seconds. A fade longer than the life starts in the past, so a life of 1 and a fade of 2 begin
  // at half alpha.
  startFadeOutTime = now + life - fadeOutTime;
  startLifeTime = now;
  lifeTime = life;
  flashTime = flash;
  isFlash = flash > 0;
  startFlashTime = now;

  const float angle = static_cast<float>(engine::Random::Range(0, 360)) * engine::Mathf::Deg2Rad;
  const engine::Vector2 d{std::cos(angle), std::sin(angle)};
  // Uses the same direction as the start offset, so an image that is not mirrored below flies
  // straight outward.
  distance = {d.x * speed, d.y * speed};
  engine::Vector2 start{d.x * radius, d.y * radius};
  if (area) {
    // A start outside the area is mirrored back into it.
    const engine::Rect r = area->rect();
    if (start.x <= r.xMin() || start.x >= r.xMax()) start.x = -start.x;
    if (start.y <= r.yMin() || start.y >= r.yMax()) start.y = -start.y;
  }

  if (engine::Transform* t = ImageTransform()) {
    t->SetLocalPosition({start.x, start.y, t->localPosition().z});
    t->SetLocalScale({size, size, 0});
    t->SetLocalEulerAngles({0, 0, 0});
  }
  rotate = 0;
  rotateSpeed = turn;
  if (info && info->sprite) {
    if (engine::Image* image = Image()) {
      image->SetSprite(info->sprite);
      image->SetNativeSize();
    }
  }
  showLimitRect = limit;
}

void ParticleCache::FadeIn(float now) {
  if (!isFadeIn) return;
  const float f = Elapsed01(now, startFadeInTime, fadeInTime);
  SetAlpha(f);
  if (f >= 1) isFadeIn = false;
}

void ParticleCache::FadeOut(float now) {
  if (!isFadeOut || now < startFadeOutTime) return;
  SetAlpha(1 - Elapsed01(now, startFadeOutTime, fadeOutTime));
}

void ParticleCache::UpdateFlash(float now) {
  // The blink yields to both fades; without this it would overwrite their alpha, since it runs
  // last in Update.
  if (isFadeIn || (isFadeOut && now >= startFadeOutTime) || flashTime <= 0) return;
  const float f = Elapsed01(now, startFlashTime, flashTime);
  // One flashTime is half a blink: 0.5 rises for half a second, then falls for half a second.
  SetAlpha(isFlash ? f : 1 - f);
  if (f >= 1) {
    isFlash = !isFlash;
    startFlashTime = now;
  }
}

void ParticleCache::Update() {
  if (!Use()) return;
  const float now = engine::Time::unscaledTime();
  if (engine::RectTransform* area = parent.get()) {
    // The image stays where it was emitted while the area moves.
    engine::Transform* own = transform();
    const engine::Vector3 a = area->localPosition();
    // Moves against the area: one emitted at x 10 and now at 30 puts this object at -20.
    own->SetLocalPosition({startPosition.x - a.x, startPosition.y - a.y, own->localPosition().z});
  }
  bool outside = false;
  if (engine::Transform* t = ImageTransform()) {
    engine::Vector3 p = t->localPosition();
    p.x += distance.x;
    p.y += distance.y;
    t->SetLocalPosition(p);
    rotate += rotateSpeed;
    if (rotate > 360) rotate -= 360;
    t->SetLocalEulerAngles({0, 0, rotate});
    // The limit is a half extent around the centre, and only (0, 0) turns it off. With (200, 0)
    // the y test always holds, so the image is hidden at its first update.
    outside = !(showLimitRect.x == 0 && showLimitRect.y == 0) &&
              (std::abs(p.x) >= showLimitRect.x || std::abs(p.y) >= showLimitRect.y);
  }
  FadeIn(now);
  FadeOut(now);
  UpdateFlash(now);
  // The zero test comes first to keep the division from running on an empty life.
  const bool expired = lifeTime <= 0 || (now - startLifeTime) / lifeTime >= 1;
  if (expired || outside) {
    if (Ext::Quarn3D::Pool* owner = GetPool()) owner->HideCache(Index());
  }
}

}  // namespace gn
