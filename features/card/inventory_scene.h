#pragma once
// The inventory scene's controller.

#include "app/shell/scene.h"

namespace gn {

class InventoryScene : public Scene {};

}  // namespace gn
