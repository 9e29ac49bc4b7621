#pragma once
// Gives a canvas toggle a look for its off state that follows the toggle:
// an extra object shown while it is off, or, without one, a colour of the
// toggle's image for each state.

#include <cstdint>

#include "app/ui/kit/managed_component.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"

namespace gn::Ext::Quarn3D::UI {

class DisableToggle : public engine::ComponentOf<DisableToggle, ManagedComponent> {
 public:
  DisableToggle() = default;
  // A copy listens to its own toggle when it wakes.
  DisableToggle(const DisableToggle& other)
      : engine::ComponentOf<DisableToggle, ManagedComponent>(other),
        index(other.index),
        toggle(other.toggle),
        disabledObj(other.disabledObj),
        disabledOn(other.disabledOn),
        disabledOFF(other.disabledOFF) {}

  bool isOn() const { return toggle && toggle->isOn(); }
  // Sets the toggle, then applies the look of its resulting state (also when
  // it did not change).
  void SetIsOn(bool on);
  void OnValueChanged(bool toggleOn);
  void DisabledActive(bool toggleOn);
  void DisabledColor(bool toggleOn);

  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(toggle, disabledObj); }

  int32_t index = 0;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::GameObject> disabledObj;
  engine::Color disabledOn = engine::Color::white();
  engine::Color disabledOFF{0.5f, 0.5f, 0.5f, 1};
  bool isObj = false;

 private:
  engine::Ref<engine::Toggle> listened_;
  int32_t listenerId_ = 0;
};

}  // namespace gn::Ext::Quarn3D::UI
