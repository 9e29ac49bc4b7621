#pragma once
// The base component of the UI kit's views: switches its own object on and
// off, and moves its node out of view and back.

#include "engine/core/component.h"

namespace gn {

class ManagedComponent : public engine::ComponentOf<ManagedComponent> {
 public:
  virtual void Active();
  virtual void Inactive();
  virtual void Show();
  virtual void Hide();
  bool IsActivate() const;
  bool IsShown() const;
};

}  // namespace gn
