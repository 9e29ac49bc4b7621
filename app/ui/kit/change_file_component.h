#pragma once
// Holds a graphic whose image is swapped; sets its native size on request.

#include "app/ui/kit/managed_component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace gn::Ext::Quarn3D {

class ChangeFileComponent : public engine::ComponentOf<ChangeFileComponent, ManagedComponent> {
 public:
  void SetNativeSize() {
    if (!isNotSetNativeSize && graphic) graphic->SetNativeSize();
  }
  void VisitRefs(engine::RefVisitor& v) override { v(graphic); }

  engine::Ref<engine::Image> graphic;
  bool isNotSetNativeSize = false;
};

}  // namespace gn::Ext::Quarn3D
