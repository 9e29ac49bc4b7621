#pragma once
// The play scene's controller; its root view is a MainView.

#include "app/shell/scene.h"

namespace gn {

class IngameScene : public Scene {};

}  // namespace gn
