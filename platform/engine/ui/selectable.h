#pragma once
// Controls that take touches: the selectable base with its colour-tint
// transition (the target graphic is tinted by state: normal, highlighted,
// pressed, disabled; the tint fades over the fade duration in unscaled time),
// the button with its click event, and toggles with their groups.

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
  bool operator==(const ColorBlock&) const = default;
};

enum class Transition : int32_t { None = 0, ColorTint = 1 };

class Selectable : public ComponentKindOf<Selectable>,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  // Interactable here and allowed by the canvas groups above.
  bool IsInteractable() const;
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
  Transition transition() const { return transition_; }
  void SetTransition(Transition t) { transition_ = t; }
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c) { colors_ = c; }
  bool isPressed() const { return pressed_; }

  bool isSelected() const;
  void Select();

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect() override {}
  void OnDeselect() override {}
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void VisitRefs(RefVisitor& v) override { v(targetGraphic_); }

 protected:
  Selectable() = default;
  Selectable(const Selectable& other);

 private:
  Color TargetTint() const;
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  bool pressed_ = false;
  Color fromTint_ = Color::white();
  Color toTint_ = Color::white();
  float fadeElapsed_ = 0;
};

class Button : public ComponentOf<Button, Selectable>, public PointerClickHandler {
 public:
  UIEvent<>& onClick() { return onClick_; }
  // The same click, with the object that was clicked (one listener can serve
  // many buttons).
  UIEvent<GameObject*>& onClickObject() { return onClickObject_; }
  void OnPointerClick(PointerEventData& data) override;

 private:
  UIEvent<> onClick_;
  UIEvent<GameObject*> onClickObject_;
};

class ToggleGroup;

class Toggle : public ComponentOf<Toggle, Selectable>, public PointerClickHandler {
 public:
  Toggle() = default;
  Toggle(const Toggle& other);
  ~Toggle() override;

  bool isOn() const { return isOn_; }
  // Changes the state; the change event follows (and the group is told).
  void SetIsOn(bool on);
  // Changes the state without the change event.
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);
  // Shown while on (its alpha is 1 on, 0 off).
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* g);
  UIEvent<bool>& onValueChanged() { return onValueChanged_; }

  void OnPointerClick(PointerEventData& data) override;
  void Start() override;
  void OnDestroy() override;
  void VisitRefs(RefVisitor& v) override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  UIEvent<bool> onValueChanged_;
};

// At most one toggle of a group is on; with switch-off not allowed, touching
// the toggle that is on leaves it on.
class ToggleGroup : public ComponentOf<ToggleGroup> {
 public:
  ToggleGroup() = default;
  // A copy starts empty: the copied toggles join it when they start.
  ToggleGroup(const ToggleGroup& other) : ComponentOf<ToggleGroup>(other), allowSwitchOff_(other.allowSwitchOff_) {}
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }
  bool AnyTogglesOn() const;
  void SetAllTogglesOff();
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

  // ---- the toggles' side ----
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  // A toggle of the group turned on: the others turn off.
  void NotifyToggleOn(Toggle* t);

 private:
  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
