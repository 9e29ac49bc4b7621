#pragma once
// A camera of the scenes as the shell switches it: a component that is on
// while enabled. It stands in for the engine's camera component, which the
// render module brings; the shell only enables, disables and destroys cameras.

#include "engine/core/component.h"

namespace gn {

class Camera : public engine::ComponentOf<Camera> {};

}  // namespace gn
