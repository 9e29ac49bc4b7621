/*
 * Sets a clip's direction through the sign of its speed; a stopped clip already at the end it
 * would run towards is first moved to the opposite end, while a playing one turns round where it
 * is.
 */
#include "app/sprite_ui/core/kit_animation.h"

namespace gn {

bool KitAnimation::Play(engine::Animation* anim, bool forward) {
  if (!anim || !anim->clip()) return false;
  engine::AnimationState* s = anim->GetState(anim->clip()->name());
  if (!s) return false;
  const bool playing = s->enabled();
  if (forward) {
    if (!playing && s->time() >= s->length()) s->SetTime(0);
    s->SetSpeed(1);
  } else {
    if (!playing && s->time() <= 0) s->SetTime(s->length());
    s->SetSpeed(-1);
  }
  return anim->Play(anim->clip()->name());
}

}  // namespace gn
