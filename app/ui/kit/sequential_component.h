#pragma once
// Base of components that hold an indexed list of items.

#include "app/ui/kit/managed_component.h"

namespace gn::Ext::Quarn3D {

class SequentialComponent : public engine::ComponentOf<SequentialComponent, ManagedComponent> {};

}  // namespace gn::Ext::Quarn3D
