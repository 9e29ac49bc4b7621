#pragma once
// Base of components that hold an indexed list of items.

#include "app/ui/managed_component.h"

namespace gn::Ext::Quarn3D {

class SequentialComponent : public engine::ComponentOf<SequentialComponent, ManagedComponent> {};

}  // namespace gn::Ext::Quarn3D

// The rest of the game names the kit's classes by their short names.
namespace gn {
using Ext::Quarn3D::SequentialComponent;
}  // namespace gn
