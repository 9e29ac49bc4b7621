#pragma once
// The card book scene's controller.

#include "app/shell/scene.h"

namespace gn {

class CardBookScene : public Scene {};

}  // namespace gn
