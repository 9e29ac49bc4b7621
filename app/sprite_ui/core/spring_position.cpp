/*
 * Moves an object a share of its remaining way per update and switches itself off on arrival;
 * Begin reuses an existing component instead of adding a second.
 */
#include "app/sprite_ui/core/spring_position.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/time/time.h"

namespace gn {

SpringPosition* SpringPosition::Begin(engine::GameObject* go, engine::Vector3 target, float strength) {
  SpringPosition* sp = go->GetComponent<SpringPosition>();
  if (!sp) sp = go->AddComponent<SpringPosition>();
  sp->target = target;
  sp->strength = strength;
  sp->SetEnabled(true);
  return sp;
}

void SpringPosition::Update() {
  engine::Transform* t = transform();
  engine::Vector3 pos = t->localPosition();
  // Strength 10 and a delta of 0.02 cover a fifth; the cap of 1 prevents overshooting on long
  // frames.
  engine::Vector3 step = (target - pos) * std::min(1.0f, strength * engine::Time::unscaledDeltaTime());
  if (step.magnitude() <= 0.001f) {
    t->SetLocalPosition(target);
    SetEnabled(false);
    return;
  }
  t->SetLocalPosition(pos + step);
}

}  // namespace gn
