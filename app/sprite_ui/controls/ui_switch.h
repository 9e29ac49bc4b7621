#pragma once
// A sliding on/off switch: a checkbox holds the state and a draggable knob
// shows it; releasing the knob past CheckDistance of the way flips the state,
// otherwise the knob travels back to the end of the present state.

#include <vector>

#include "app/sprite_ui/controls/ui_checkbox.h"
#include "app/sprite_ui/controls/ui_drag_and_drop.h"
#include "app/sprite_ui/core/ui_widget.h"
#include "engine/core/component.h"

namespace gn {

class UISwitch : public engine::ComponentOf<UISwitch> {
 public:
  engine::Ref<UICheckbox> Chk;
  engine::Ref<UIDragAndDrop> Button;
  float Speed = 0.2f;
  float CheckDistance = 0.5f;
  bool Inverse = false;
  engine::Color EnableColor = engine::Color::white();
  engine::Color PressedColor{0.8f, 0.8f, 0.8f, 1};
  engine::Color DisableColor{0.390625f, 0.390625f, 0.390625f, 1};
  std::vector<engine::Ref<UIWidget>> IgnoreColorUpdates;
  std::vector<engine::Ref<UIWidget>> ChkWidgets;
  std::vector<engine::Ref<UIWidget>> ButtonWidgets;
  float TargetPos = -1;
  bool IsOnDragging = false;

  bool IsEnabled() const { return enabled(); }
  void SetIsEnabled(bool value);
  void SetImmediate(bool on);
  void UpdateImmediate();
  static float CalcNormalPos(bool on, bool inverse) { return (on != inverse) ? 1.0f : 0.0f; }

  void Start() override;
  void LateUpdate() override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  void UpdateColor(engine::Color c, bool body);
  bool Ignored(const UIWidget* w) const;
  bool Checked() const { return Chk && Chk->isChecked(); }
  void OnCheck(UICheckbox::FLAG flag);
  void OnDragStart(UIDragAndDrop* d);
  void OnDragging(UIDragAndDrop* d);
  void OnDragDrop(UIDragAndDrop* d);
  void OnUpdateSwitch();
  // The knob's normalised position on the axis it moves on.
  float KnobPos();
};

}  // namespace gn
