#pragma once
// The two-state slide switch: two item buttons, one per state, and a knob that
// slides from one to the other with an ease-out, swapping the labels at a set
// moment of the slide. The slide runs as a frame task of the task host,
// stepped by unscaled frame time at the end of each frame.

#include <functional>
#include <memory>
#include <string>

#include "app/ui/view.h"
#include "engine/render/sprite.h"
#include "engine/tasks/task.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"

namespace gn::Ext::Quarn3D::UI {

class ButtonToggle : public engine::ComponentOf<ButtonToggle, View> {
 public:
  struct Item {
    engine::Color backgroundColor = engine::Color::white();
    engine::Ref<engine::Button> button;
    // Where the knob rests in this state; moves with the knob while this
    // item is the one being left.
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Graphic> text;  // a text or an image
    std::shared_ptr<engine::Sprite> textSprite;
    std::string textString;
  };
  using OnChangeEvent = std::function<void(bool)>;

  // Non-empty texts replace the items' own (shown at the next slide); the
  // knob goes to the state's item and the state is set without telling.
  void Setup(bool isOn, const std::string& onText, const std::string& offText);
  // Sets the state without a slide and without telling the change handler.
  void SetSwitch(bool isOn);
  void SetText(const std::string& onTextString, const std::string& offTextString);
  void SetText(const std::shared_ptr<engine::Sprite>& onTextSprite, const std::shared_ptr<engine::Sprite>& offTextSprite);
  // Starts a slide to the state `isOn`.
  void OnClick(bool isOn);
  engine::Task TweenPosition(Item* startItem, Item* endItem, float time, std::function<void()> switchCallback,
                             std::function<void()> resultCallback);
  static float easeOutQuad(float start, float end, float val) { return start - (end - start) * val * (val - 2); }

  bool IsOn() const { return isOn; }
  bool IsMoving() const { return isMoving_; }
  void SetIsMoving(bool moving) { isMoving_ = moving; }
  engine::Color32 OnColor() const { return onItem.backgroundColor.ToColor32(); }
  void SetOnColor(engine::Color32 color) { onItem.backgroundColor = color.ToColor(); }

  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Image> background;
  Item onItem, offItem;
  engine::Ref<engine::Transform> follower;
  float totalTime = 0;
  float switchTime = 0;
  bool isOn = false;
  bool isCallOnChangeEventImmediately = false;
  OnChangeEvent onValueChanged;
  bool isSwitch = false;
  float _tweenTime = 0;

 private:
  static void ShowLabel(Item& item, const Item& from);
  bool isMoving_ = false;
};

}  // namespace gn::Ext::Quarn3D::UI
