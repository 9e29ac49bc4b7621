#pragma once
// The title scene's controller.

#include "app/shell/scene.h"

namespace gn {

class TitleScene : public Scene {};

}  // namespace gn
