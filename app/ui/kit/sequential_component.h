#pragma once
// Base of components that hold an indexed list of items.

#include "app/ui/managed_component.h"

namespace gn {

class SequentialComponent : public engine::ComponentOf<SequentialComponent, ManagedComponent> {};

}  // namespace gn
