/*
 * Runs the press, tint and selection state shared by touch controls, and the click behaviour of
 * buttons and toggles on top of it. Pointer events just set flags; Update compares the resulting
 * tint with the last target each frame and fades towards it. A toggle stores its new state before
 * telling its group, and the group then switches the others off through the same setter.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"

namespace engine {

// The press flag and fade progress are left out, so a copy starts unpressed and Awake works out
// its tint afresh.
Selectable::Selectable(const Selectable& other)
    : ComponentKindOf(other),
      interactable_(other.interactable_),
      targetGraphic_(other.targetGraphic_),
      transition_(other.transition_),
      colors_(other.colors_) {}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroupsAllowInteraction(gameObject()); }

void Selectable::Awake() {
  if (!targetGraphic_) targetGraphic_ = gameObject()->GetComponent<Graphic>();
  fromTint_ = toTint_ = TargetTint();
  // Marks the fade as finished, so the first tint shows at once.
  fadeElapsed_ = colors_.fadeDuration;
  if (Graphic* g = targetGraphic_.get(); g && transition_ == Transition::ColorTint) g->SetTint(toTint_);
}

Color Selectable::TargetTint() const {
  // Disabled wins over pressed.
  Color c = !IsInteractable() ? colors_.disabledColor : pressed_ ? colors_.pressedColor : colors_.normalColor;
  return c * colors_.colorMultiplier;
}

void Selectable::Update() {
  Graphic* g = targetGraphic_.get();
  if (!g || transition_ != Transition::ColorTint) return;
  const Color target = TargetTint();
  if (!(target == toTint_)) {
    // Starting from the tint on show keeps a fade that is interrupted halfway from jumping.
    fromTint_ = g->tint();
    toTint_ = target;
    fadeElapsed_ = 0;
  }
  // With a duration of 0.1 and frames of 0.05, t is 0.5 and then 1. A duration of 0 skips this
  // branch, and the one below sets the tint directly.
  if (fadeElapsed_ < colors_.fadeDuration) {
    fadeElapsed_ += Time::unscaledDeltaTime();
    const float t = colors_.fadeDuration > 0 ? fadeElapsed_ / colors_.fadeDuration : 1.0f;
    g->SetTint(Color::Lerp(fromTint_, toTint_, t));
  } else if (!(g->tint() == toTint_)) {
    g->SetTint(toTint_);
  }
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  Select();
}

bool Selectable::isSelected() const { return EventSystem::currentSelectedGameObject() == gameObject(); }

void Selectable::Select() {
  if (IsInteractable()) EventSystem::SetSelectedGameObject(gameObject());
}

// Clears the press even if the control stopped being interactable while held.
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::OnDisable() { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  onClick_.Invoke();
  onClickObject_.Invoke(gameObject());
}

// Change listeners are not carried over to the copy, which joins the copied group in Start.
Toggle::Toggle(const Toggle& other)
    : ComponentOf<Toggle, Selectable>(other), isOn_(other.isOn_), group_(other.group_), graphic_(other.graphic_) {}

Toggle::~Toggle() = default;

void Toggle::VisitRefs(RefVisitor& v) {
  Selectable::VisitRefs(v);
  v(group_, graphic_);
}

void Toggle::Start() {
  if (ToggleGroup* g = group_.get()) {
    g->Register(this);
    // If two toggles of a group both begin on, the one that starts later turns the earlier one
    // off.
    if (isOn_) g->NotifyToggleOn(this);
  }
  ShowGraphic();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->Unregister(this);
  group_ = group;
  if (group) {
    group->Register(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.get()) {
    Color c = g->color();
    c.a = isOn_ ? 1.0f : 0.0f;
    g->SetColor(c);
  }
}

void Toggle::Set(bool on, bool notify) {
  // Setting the same state again ends here, with no event and no call to the group.
  if (on == isOn_) return;
  isOn_ = on;
  // The others turn off first, so their events come before this toggle's own.
  if (on)
    if (ToggleGroup* g = group_.get()) g->NotifyToggleOn(this);
  ShowGraphic();
  if (notify) onValueChanged_.Invoke(on);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  ToggleGroup* g = group_.get();
  if (isOn_ && g && !g->allowSwitchOff()) return;
  SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle* t) {
  // SetGroup may have registered the toggle before Start does so again.
  for (const auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.push_back(Ref<Toggle>(t));
}

void ToggleGroup::Unregister(Toggle* t) {
  // Also drops entries whose toggle is gone.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  // Goes by index because SetIsOn runs listeners, which may add or remove toggles during the loop.
  for (size_t i = 0; i < toggles_.size(); ++i) {
    Toggle* t = toggles_[i].get();
    if (t && t != on) t->SetIsOn(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

void ToggleGroup::SetAllTogglesOff() {
  const bool allowed = allowSwitchOff_;
  allowSwitchOff_ = true;
  for (size_t i = 0; i < toggles_.size(); ++i)
    if (Toggle* t = toggles_[i].get()) t->SetIsOn(false);
  allowSwitchOff_ = allowed;
}

}  // namespace engine
