#pragma once
// What only tests of the shell use, kept out of the controls' own headers:
// an observer told the name of each open, close and frame step of the core
// before it runs, the controller factory of a scene kind, and the returns of
// the static controls to their start state. The game uses none of them.

#include <functional>
#include <string>
#include <string_view>

#include "app/shell/scene_control.h"
#include "app/shell/scene_type.h"

namespace gn::shell_hooks {

void SetStepObserver(std::function<void(std::string_view name)> observer);
// Replaces the controller factory of a scene kind.
void SetSceneFactory(SCENE_TYPE type, SceneControl::FactoryFunc factory);
const SceneControl::FactoryFunc& SceneFactory(SCENE_TYPE type);

// The boot connection back to its start state, manifest values included.
void ResetNetworkControl();
// The version settings read again from the given text (null: no resource),
// and the version text replaced.
void LoadVersionConfig(const std::string* text);
void SetVersionString(std::string version);
// The error log back to the start of a process run: closed, first open pending.
void ResetDebugControl();
// The stored screen size and ratios forgotten.
void ResetScreenEx();

}  // namespace gn::shell_hooks
