#pragma once
// The base component of the UI kit's views: switches its own object on and
// off, and moves its node out of view and back.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"

namespace gn::Ext::Quarn3D {

class ManagedComponent : public engine::ComponentOf<ManagedComponent> {
 public:
  ManagedComponent() = default;
  // A copy looks up its own transform.
  ManagedComponent(const ManagedComponent& other) : engine::ComponentOf<ManagedComponent>(other) {}
  ManagedComponent& operator=(const ManagedComponent&) = delete;

  virtual void Active();
  virtual void Inactive();
  virtual void Show();
  virtual void Hide();
  bool IsActivate() const;
  bool IsShown();

  // The object's transform, looked up once and kept.
  engine::Transform* CachedTransform();
  // Looked up on every call.
  engine::RectTransform* GetRectTransform() const;
  // Caches the transform when none is cached or the cached one is gone.
  void InitCachedTransform();

 protected:
  engine::Ref<engine::Transform> cachedTransform;
};

}  // namespace gn::Ext::Quarn3D
