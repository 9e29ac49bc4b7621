/*
 * Other marks are hidden last, so a list that includes the own mark hides that too.
 */
#include "app/ui/toggle_switch.h"

namespace gn::Ext::Quarn3D::UI {

void ToggleSwitch::OnClickToggle(engine::GameObject* go) {
  if (!go || go != gameObject()) return;
  if (checkMarkSelf) checkMarkSelf->SetActive(true);
  for (auto& mark : checkMark)
    if (mark) mark->SetActive(false);
}

}  // namespace gn::Ext::Quarn3D::UI
