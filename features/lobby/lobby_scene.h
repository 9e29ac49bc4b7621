#pragma once
// The lobby scene's controller.

#include "app/shell/scene.h"

namespace gn {

class LobbyScene : public Scene {};

}  // namespace gn
