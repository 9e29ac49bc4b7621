#pragma once
// Seams of the shell that only tests fill, kept out of the controls' own
// headers: an observer told the name of each open, close and frame step of
// the core before it runs, and the controller factory of a scene kind. The
// game sets neither.

#include <functional>
#include <string_view>

#include "app/shell/scene_control.h"
#include "app/shell/scene_type.h"

namespace gn::shell_hooks {

void SetStepObserver(std::function<void(std::string_view name)> observer);
// Replaces the controller factory of a scene kind.
void SetSceneFactory(SCENE_TYPE type, SceneControl::FactoryFunc factory);
const SceneControl::FactoryFunc& SceneFactory(SCENE_TYPE type);

}  // namespace gn::shell_hooks
