#include "app/ui/button_toggle.h"

#include <utility>

#include "engine/time/time.h"
#include "foundation/coroutine_task_manager.h"

namespace gn::Ext::Quarn3D::UI {

void ButtonToggle::Setup(bool on, const std::string& onText, const std::string& offText) {
  if (!onText.empty()) onItem.textString = onText;
  if (!offText.empty()) offItem.textString = offText;
  followerX = (on ? onItem : offItem).targetX;
  SetSwitch(on);
}

void ButtonToggle::SetSwitch(bool on) {
  isOn = on;
  onItem.buttonActive = on;
  offItem.buttonActive = !on;
  background = (on ? onItem : offItem).backgroundColor;
}

void ButtonToggle::ShowLabels(bool swapped) {
  onItem.shownText = swapped ? offItem.textString : onItem.textString;
  offItem.shownText = swapped ? onItem.textString : offItem.textString;
}

void ButtonToggle::OnClick(bool on) {
  Item* end = on ? &onItem : &offItem;
  Item* start = on ? &offItem : &onItem;
  isMoving = true;
  const bool toldAtStart = isCallOnChangeEventImmediately;
  if (toldAtStart && onValueChanged) onValueChanged(on);
  CoroutineTaskManager::AddTask(TweenPosition(
      start, end, totalTime,
      [this, on, toldAtStart] {
        ShowLabels(true);
        if (!toldAtStart && onValueChanged) onValueChanged(on);
      },
      [this, on] {
        ShowLabels(false);
        SetSwitch(on);
        isMoving = false;
      }));
}

engine::Task ButtonToggle::TweenPosition(Item* startItem, Item* endItem, float time,
                                         std::function<void()> switchCallback, std::function<void()> resultCallback) {
  const float start = startItem->targetX, end = endItem->targetX;
  followerX = start;
  startItem->interactable = false;
  isSwitch = false;
  if (time != 0) {
    _tweenTime = 0;
    while (_tweenTime < time) {
      const float x = easeOutQuad(start, end, _tweenTime / time);
      followerX = x;
      startItem->targetX = x;  // the item being left moves with the knob
      _tweenTime += engine::Time::unscaledDeltaTime();
      if (!isSwitch && _tweenTime >= switchTime) {
        isSwitch = true;
        if (switchCallback) switchCallback();
      }
      co_await engine::EndOfFrame{};
    }
  }
  followerX = end;
  startItem->targetX = start;
  startItem->interactable = true;
  if (!isSwitch && switchCallback) switchCallback();
  if (resultCallback) resultCallback();
}

}  // namespace gn::Ext::Quarn3D::UI
