/*
 * Joins a checkbox, which owns the state, and a draggable knob into one switch. Start hooks the
 * callbacks of both. A release toggles the checkbox or leaves it, and OnUpdateSwitch then compares
 * the knob with the end that belongs to the state and sets TargetPos. LateUpdate moves the knob
 * there frame by frame; a TargetPos of -1 means that it is at rest.
 */
#include "app/sprite_ui/controls/ui_switch.h"

#include <algorithm>
#include <cmath>

#include "engine/time/time.h"

namespace gn {

void UISwitch::Start() {
  // The limits keep some of the way on both sides of the threshold; at a distance of 1 no knob
  // position would lie past it.
  CheckDistance = std::clamp(CheckDistance, 0.1f, 0.9f);
  // The callbacks are stored in other components that may outlive this one, so each tests the
  // reference before using it.
  engine::Ref<UISwitch> self(this);
  if (Chk) {
    Chk->onStateChange.push_back([self](UICheckbox::FLAG f) {
      if (self) self->OnCheck(f);
    });
    Chk->time = 0;
    ChkWidgets.clear();
    for (UIWidget* w : Chk->gameObject()->GetComponentsInChildren<UIWidget>(true)) ChkWidgets.emplace_back(w);
  }
  if (Button) {
    Button->OnEventDragStart = [self](UIDragAndDrop* d) {
      if (self) self->OnDragStart(d);
    };
    Button->OnEventDragging = [self](UIDragAndDrop* d) {
      if (self) self->OnDragging(d);
    };
    Button->OnEventDrop = [self](UIDragAndDrop* d) {
      if (self) self->OnDragDrop(d);
    };
    ButtonWidgets.clear();
    for (UIWidget* w : Button->gameObject()->GetComponentsInChildren<UIWidget>(true)) ButtonWidgets.emplace_back(w);
  }
}

bool UISwitch::Ignored(const UIWidget* w) const {
  for (auto& i : IgnoreColorUpdates)
    if (i.get() == w) return true;
  return false;
}

void UISwitch::UpdateColor(engine::Color c, bool body) {
  const UIWidget* check = Chk ? Chk->checkSprite.get() : nullptr;
  const bool unchecked = !Checked();
  for (auto& r : ButtonWidgets) {
    UIWidget* w = r.get();
    if (!w || Ignored(w)) continue;
    // The check mark may also be among the knob's widgets. While the switch is off it is left
    // alone, because a colour with full alpha would make it show.
    if (w == check && unchecked) continue;
    w->SetColor(c);
  }
  if (!body) return;
  for (auto& r : ChkWidgets) {
    UIWidget* w = r.get();
    if (!w || Ignored(w)) continue;
    // The mark takes the tint but keeps its own alpha, so tinting the body does not reveal it
    // while the switch is off.
    if (w == check && unchecked) w->SetColor({c.r, c.g, c.b, w->alpha()});
    else w->SetColor(c);
  }
}

void UISwitch::OnDragStart(UIDragAndDrop*) {
  IsOnDragging = false;
  UpdateColor(PressedColor, false);
}

void UISwitch::OnDragging(UIDragAndDrop*) { IsOnDragging = true; }

float UISwitch::KnobPos() {
  engine::Vector2 p = Button->NormalizedPos();
  return Button->UseX ? p.x : p.y;
}

void UISwitch::OnDragDrop(UIDragAndDrop*) {
  UpdateColor(enabled() ? EnableColor : DisableColor, false);
  if (!Chk) return;
  // Only OnDragging sets this flag and each press clears it, so a release without movement counts
  // as a tap and toggles.
  if (!IsOnDragging) {
    Chk->OnUserToggle();
    return;
  }
  const float p = KnobPos();
  const float e = CalcNormalPos(Chk->isChecked(), Inverse);
  // The distance is measured from the end the knob started at. With 0.3, a knob from 0 flips above
  // 0.3 and one from 1 flips below 0.7.
  const bool flip = e == 0 ? p > CheckDistance : p < 1 - CheckDistance;
  // A toggle comes back through the checkbox's callback and OnCheck. Without one nothing would
  // call OnUpdateSwitch, so it is called here to send the knob back.
  if (flip) Chk->OnUserToggle();
  else OnUpdateSwitch();
}

void UISwitch::OnCheck(UICheckbox::FLAG) { OnUpdateSwitch(); }

void UISwitch::OnUpdateSwitch() {
  if (!Button || (!Button->UseX && !Button->UseY)) {
    TargetPos = -1;
    return;
  }
  const float t = CalcNormalPos(Checked(), Inverse);
  engine::Vector2 p = Button->NormalizedPos();
  if ((Button->UseX && std::fabs(p.x - t) >= 0.01f) || (Button->UseY && std::fabs(p.y - t) >= 0.01f)) {
    TargetPos = t;
  } else {
    Button->SetNormalizedPos({t, t});
    TargetPos = -1;
  }
}

void UISwitch::LateUpdate() {
  if (TargetPos == -1 || !Button) return;
  // Speed is the time in seconds for the whole way, so a larger value is slower: at 0.2, a frame
  // of 0.02 s moves the knob by 0.1.
  const float step = engine::Time::deltaTime() / Speed;
  engine::Vector2 p = Button->NormalizedPos();
  auto move = [&](float v) { return v < TargetPos ? v + step : v - step; };
  if (Button->UseX) p.x = move(p.x);
  if (Button->UseY) p.y = move(p.y);
  // A step can be larger than the 0.01 tolerance below. As the targets are 0 and 1, clamping turns
  // an overshoot such as 1.05 into an exact arrival; otherwise the knob could swing about its
  // target.
  p.x = std::clamp(p.x, 0.0f, 1.0f);
  p.y = std::clamp(p.y, 0.0f, 1.0f);
  if ((Button->UseX && std::fabs(p.x - TargetPos) < 0.01f) || (Button->UseY && std::fabs(p.y - TargetPos) < 0.01f)) {
    Button->SetNormalizedPos({TargetPos, TargetPos});
    TargetPos = -1;
  } else {
    Button->SetNormalizedPos(p);
  }
}

void UISwitch::SetIsEnabled(bool value) {
  if (Chk) Chk->SetEnabled(value);
  SetEnabled(value);
  if (Button) Button->SetIsEnabled(value);
  UpdateColor(value ? EnableColor : DisableColor, true);
}

void UISwitch::SetImmediate(bool on) {
  if (Chk) Chk->SetIsChecked(on);
  // This has to follow the state change, since it cancels any slide which that change started.
  UpdateImmediate();
}

void UISwitch::UpdateImmediate() {
  if (Button) {
    const float e = CalcNormalPos(Checked(), Inverse);
    Button->SetNormalizedPos({e, e});
  }
  TargetPos = -1;
}

void UISwitch::VisitRefs(engine::RefVisitor& v) {
  v(Chk), v(Button);
  for (auto& r : IgnoreColorUpdates) v(r);
  for (auto& r : ChkWidgets) v(r);
  for (auto& r : ButtonWidgets) v(r);
}

}  // namespace gn
