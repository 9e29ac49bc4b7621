#pragma once
// Placed in a scene: opens the native system bridge when it is created,
// unless it is open already.

#include "engine/core/component.h"
#include "native/bridge/link_port_cs.h"

namespace gn {

class LinkPortComponent : public engine::ComponentOf<LinkPortComponent> {
 public:
  void Awake() override {
    if (LinkPortCS::Plug().lnkp_is_opened() == 0) LinkPortCS::Open();
  }
};

}  // namespace gn
