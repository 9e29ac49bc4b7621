/*
 * Switches a view by its object's active flag or by its node's hidden placement, with a query for
 * each, so a view can be active and still not shown.
 */
#include "app/ui/managed_component.h"

#include "app/ui/quarn_extension.h"
#include "engine/core/game_object.h"

namespace gn {

void ManagedComponent::Active() {
  if (gameObject()) gameObject()->SetActive(true);
}
void ManagedComponent::Inactive() {
  if (gameObject()) gameObject()->SetActive(false);
}
void ManagedComponent::Show() { QuarnExtension::ShowTransform(transform()); }
void ManagedComponent::Hide() { QuarnExtension::HideTransform(transform()); }
// Reads the object's own flag, whatever its parents' state.
bool ManagedComponent::IsActivate() const { return gameObject() && gameObject()->activeSelf(); }
bool ManagedComponent::IsShown() const { return !QuarnExtension::IsHideTransform(transform()); }

}  // namespace gn
