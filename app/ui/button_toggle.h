#pragma once
// The two-state slide switch: two item buttons, one per state, and a knob that
// slides from one to the other with an ease-out, swapping the labels at a set
// moment of the slide. The items hold the least the switch needs of its scene
// objects; binding them is the caller's. The slide runs as a frame task of the
// task host, stepped by unscaled frame time; the switch must outlive it.

#include <array>
#include <functional>
#include <string>

#include "engine/tasks/task.h"

namespace gn::Ext::Quarn3D::UI {

class ButtonToggle {
 public:
  using Color = std::array<float, 4>;
  struct Item {
    Color backgroundColor{1, 1, 1, 1};
    bool buttonActive = false;
    bool interactable = true;
    float targetX = 0;          // where the knob rests in this state
    std::string textString;     // the item's own label
    std::string shownText;      // what its text graphic shows
  };
  using OnChangeEvent = std::function<void(bool)>;

  void Setup(bool isOn, const std::string& onText, const std::string& offText);
  void SetSwitch(bool isOn);
  void OnClick(bool isOn);
  engine::Task TweenPosition(Item* startItem, Item* endItem, float time, std::function<void()> switchCallback,
                             std::function<void()> resultCallback);
  static float easeOutQuad(float start, float end, float val) { return start - (end - start) * val * (val - 2); }

  bool IsOn() const { return isOn; }
  bool IsMoving() const { return isMoving; }

  Color background{1, 1, 1, 1};
  Item onItem, offItem;
  float followerX = 0;  // the knob's local x
  float totalTime = 0;
  float switchTime = 0;
  bool isOn = false;
  bool isCallOnChangeEventImmediately = false;
  bool isMoving = false;
  OnChangeEvent onValueChanged;
  bool isSwitch = false;
  float _tweenTime = 0;

 private:
  void ShowLabels(bool swapped);
};

}  // namespace gn::Ext::Quarn3D::UI
