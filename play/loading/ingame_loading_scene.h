#pragma once
// The play's loading scene controller.

#include "app/shell/scene.h"

namespace gn {

class IngameLoadingScene : public Scene {};

}  // namespace gn
