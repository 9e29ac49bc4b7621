#pragma once
// Plays an animation component's default clip forward, or backward from where
// it stands (from its end when it is at its start), for the kit's controls.

#include "engine/ui/animation.h"

namespace gn {

class KitAnimation {
 public:
  // False when the component has no default clip.
  static bool Play(engine::Animation* anim, bool forward);
};

}  // namespace gn
