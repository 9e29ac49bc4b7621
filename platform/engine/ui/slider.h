#pragma once
// A slider: a value between a minimum and a maximum shown by a fill rect
// (stretched from the start to the value, or a filled image's fill amount)
// and a handle rect (placed at the value). Pressing the slider sets the value
// from the touch point (a press on the handle keeps the handle where the
// finger holds it); dragging moves it. The touch area is the handle's parent
// rect (else the fill's parent, else the slider's own rect).
//
//   auto* slider = go->AddComponent<engine::Slider>();
//   slider->SetFillRect(fill);
//   slider->SetHandleRect(handle);
//   slider->SetMinValue(0);
//   slider->SetMaxValue(10);
//   slider->SetWholeNumbers(true);
//   slider->onValueChanged().AddListener([](float v) { /* ... */ });

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

enum class SliderDirection : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public ComponentOf<Slider, Selectable>,
               public InitializePotentialDragHandler,
               public DragHandler {
 public:
  RectTransform* fillRect() const { return fill_.get(); }
  void SetFillRect(RectTransform* fill);
  RectTransform* handleRect() const { return handle_.get(); }
  void SetHandleRect(RectTransform* handle);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d);

  // Changing a bound keeps the value inside the bounds (the change event
  // follows when that moved it).
  float minValue() const { return min_; }
  void SetMinValue(float v);
  float maxValue() const { return max_; }
  void SetMaxValue(float v);
  // Values are rounded to whole numbers (halves to even).
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool v);

  float value() const { return value_; }
  // Clamped to the bounds (and rounded); the change event follows when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value's share of the range, 0..1 (0 when the bounds are equal).
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  UIEvent<float>& onValueChanged() { return onValueChanged_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void VisitRefs(RefVisitor& v) override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void SetFromPointer(Vector2 screenPoint);
  RectTransform* TouchArea() const;
  int Axis() const {
    return direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom ? 1 : 0;
  }
  bool Reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  }

  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  float min_ = 0;
  float max_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Vector2 grabOffset_;  // the finger's offset from the handle's centre
  UIEvent<float> onValueChanged_;
};

}  // namespace engine
