/*
 * Subscribes to the toggle on waking and turns each state change into one of two looks, picked at
 * that moment by whether an off-state object is bound.
 */
#include "app/ui/disable_toggle.h"

namespace gn::Ext::Quarn3D::UI {

void DisableToggle::Awake() {
  isObj = static_cast<bool>(disabledObj);
  if (!toggle) return;
  // Kept apart from `toggle`, so OnDestroy unsubscribes from the right one even if `toggle` is
  // reassigned.
  listened_ = toggle;
  const engine::Ref<DisableToggle> self(this);
  listenerId_ = toggle->onValueChanged().AddListener([self](bool on) {
    if (self) self->OnValueChanged(on);
  });
}

void DisableToggle::OnDestroy() {
  if (listened_) listened_->onValueChanged().RemoveListener(listenerId_);
}

void DisableToggle::SetIsOn(bool on) {
  if (!toggle) return;
  toggle->SetIsOn(on);
  OnValueChanged(toggle->isOn());
}

void DisableToggle::OnValueChanged(bool on) {
  if (isObj)
    DisabledActive(on);
  else
    DisabledColor(on);
}

void DisableToggle::DisabledActive(bool on) {
  engine::GameObject* go = disabledObj.get();
  // A flag equal to `on` is the wrong one.
  if (go && go->activeSelf() == on) go->SetActive(!on);
}

void DisableToggle::DisabledColor(bool on) {
  if (engine::Graphic* image = toggle ? toggle->targetGraphic() : nullptr) image->SetColor(on ? disabledOn : disabledOFF);
}

}  // namespace gn::Ext::Quarn3D::UI
