#pragma once
// The result scene's controller.

#include "app/shell/scene.h"

namespace gn {

class ResultScene : public Scene {};

}  // namespace gn
