#pragma once
// A spring movement of an object's local position toward a target: each frame
// the position covers min(1, strength × delta) of the remaining way, on the
// real-time delta (unaffected by the time scale), and lands on the target once
// the step is below 0.001. Panels use it to move dragged content back inside
// their area.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace gn {

class SpringPosition : public engine::ComponentOf<SpringPosition> {
 public:
  engine::Vector3 target;
  float strength = 10;

  // Starts (or retargets) the movement on the object, enabling the component.
  static SpringPosition* Begin(engine::GameObject* go, engine::Vector3 target, float strength);

  void Update() override;
};

}  // namespace gn
