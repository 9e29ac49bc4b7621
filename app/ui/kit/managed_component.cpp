/*
 * Keeps two independent switches for a view: the active flag of its game object, and the shown or
 * hidden state of its node, which goes through `QuarnExtension` on the cached transform.
 */
#include "app/ui/kit/managed_component.h"

#include "app/ui/kit/quarn_extension.h"
#include "engine/core/game_object.h"

namespace gn::Ext::Quarn3D {

void ManagedComponent::Active() {
  if (gameObject()) gameObject()->SetActive(true);
}
void ManagedComponent::Inactive() {
  if (gameObject()) gameObject()->SetActive(false);
}
void ManagedComponent::Show() { QuarnExtension::ShowTransform(CachedTransform()); }
void ManagedComponent::Hide() { QuarnExtension::HideTransform(CachedTransform()); }
bool ManagedComponent::IsActivate() const { return gameObject() && gameObject()->activeSelf(); }
bool ManagedComponent::IsShown() { return !QuarnExtension::IsHideTransform(CachedTransform()); }

engine::Transform* ManagedComponent::CachedTransform() {
  // Runs on each call, so a cached transform that is gone gets replaced.
  InitCachedTransform();
  return cachedTransform.get();
}

engine::RectTransform* ManagedComponent::GetRectTransform() const {
  // Null if the object's transform is not a rect transform.
  return dynamic_cast<engine::RectTransform*>(transform());
}

void ManagedComponent::InitCachedTransform() {
  if (!cachedTransform) cachedTransform = transform();
}

}  // namespace gn::Ext::Quarn3D
