#pragma once
// Placed in a scene: opens the native system bridge when it is created,
// unless it is open already.

#include "engine/core/component.h"
#include "native/link_port_cs.h"

namespace gn {

class LinkPortComponent : public engine::ComponentOf<LinkPortComponent> {
 public:
  void Awake() override {
    if (!LinkPortCS::lnkp_is_opened()) LinkPortCS::Open();
  }
};

}  // namespace gn
