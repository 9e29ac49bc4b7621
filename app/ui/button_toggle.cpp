/*
 * Runs an on/off switch whose follower slides between the places of two items. Setup and SetSwitch
 * apply a state at once, without calling onValueChanged; OnClick starts TweenPosition as a task,
 * which swaps the labels on the way and settles the final state through its two callbacks. The
 * slide moves the starting item's target too, and puts it back at the end.
 */
#include "app/ui/button_toggle.h"

#include <utility>

#include "app/ui/kit/quarn_extension.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "foundation/coroutine_task_manager.h"

namespace gn::Ext::Quarn3D::UI {

namespace {

// The local x as SetLocalPositionX writes it (the anchored x of a rect).
float LocalX(const engine::Transform* t) {
  if (!t) return 0;
  if (auto* r = dynamic_cast<const engine::RectTransform*>(t)) return r->anchoredPosition().x;
  return t->localPosition().x;
}

void SetX(engine::Transform* t, float x) { QuarnExtension::SetLocalPositionX(t, x); }

}  // namespace

void ButtonToggle::Setup(bool on, const std::string& onText, const std::string& offText) {
  // An empty string keeps the item's present text.
  if (!onText.empty()) onItem.textString = onText;
  if (!offText.empty()) offItem.textString = offText;
  SetX(follower.get(), LocalX((on ? onItem : offItem).target.get()));
  SetSwitch(on);
}

void ButtonToggle::SetSwitch(bool on) {
  isOn = on;
  if (onItem.button) onItem.button->gameObject()->SetActive(on);
  if (offItem.button) offItem.button->gameObject()->SetActive(!on);
  if (background) background->SetColor((on ? onItem : offItem).backgroundColor);
}

void ButtonToggle::SetText(const std::string& onTextString, const std::string& offTextString) {
  // The label graphic may be a text or a picture; this overload changes texts and the sprite
  // overload pictures, and the other kind is left alone.
  if (auto* t = dynamic_cast<engine::Text*>(onItem.text.get())) t->SetText(onTextString);
  if (auto* t = dynamic_cast<engine::Text*>(offItem.text.get())) t->SetText(offTextString);
}

void ButtonToggle::SetText(const std::shared_ptr<engine::Sprite>& onTextSprite,
                           const std::shared_ptr<engine::Sprite>& offTextSprite) {
  for (auto [graphic, sprite] : {std::pair{onItem.text.get(), &onTextSprite}, std::pair{offItem.text.get(), &offTextSprite}}) {
    if (auto* image = dynamic_cast<engine::Image*>(graphic)) {
      image->SetSprite(*sprite);
      image->SetNativeSize();
    }
  }
}

// The item's text graphic shows `from`'s label: its text, or its picture.
void ButtonToggle::ShowLabel(Item& item, const Item& from) {
  if (auto* t = dynamic_cast<engine::Text*>(item.text.get())) t->SetText(from.textString);
  if (auto* image = dynamic_cast<engine::Image*>(item.text.get())) {
    image->SetSprite(from.textSprite);
    image->SetNativeSize();
  }
}

void ButtonToggle::OnClick(bool on) {
  Item* end = on ? &onItem : &offItem;
  Item* start = on ? &offItem : &onItem;
  isMoving_ = true;
  // Copied so that a change of the setting during the slide can neither drop the notification nor
  // send it twice.
  const bool toldAtStart = isCallOnChangeEventImmediately;
  if (toldAtStart && onValueChanged) onValueChanged(on);
  const engine::Ref<ButtonToggle> self(this);
  CoroutineTaskManager::AddTask(TweenPosition(
      start, end, totalTime,
      [self, on, toldAtStart] {
        if (!self) return;
        // The starting item is still the one on show, so it takes on the other's label for the
        // rest of the slide. Exchanging both covers either direction.
        ShowLabel(self->onItem, self->offItem);
        ShowLabel(self->offItem, self->onItem);
        if (!toldAtStart && self->onValueChanged) self->onValueChanged(on);
      },
      [self, on] {
        if (!self) return;
        // Each item gets its own label back before SetSwitch changes which button is visible.
        ShowLabel(self->onItem, self->onItem);
        ShowLabel(self->offItem, self->offItem);
        self->SetSwitch(on);
        self->isMoving_ = false;
      }));
}

engine::Task ButtonToggle::TweenPosition(Item* startItem, Item* endItem, float time,
                                         std::function<void()> switchCallback, std::function<void()> resultCallback) {
  // The slide belongs to this switch: it ends quietly once the switch is gone.
  const engine::Ref<ButtonToggle> self(this);
  // Both places are read before anything moves, because the loop overwrites the starting target's
  // x.
  const float start = LocalX(startItem->target.get()), end = LocalX(endItem->target.get());
  SetX(follower.get(), start);
  if (startItem->button) startItem->button->SetInteractable(false);
  isSwitch = false;
  // A time of 0 skips the slide and its division; the callbacks then run below.
  if (time != 0) {
    _tweenTime = 0;
    while (_tweenTime < time) {
      const float x = easeOutQuad(start, end, _tweenTime / time);
      SetX(follower.get(), x);
      SetX(startItem->target.get(), x);
      _tweenTime += engine::Time::unscaledDeltaTime();
      // Fires once, in the first pass that reaches switchTime: with 0.1 s frames and switchTime
      // 0.15 that is the second pass, at 0.2.
      if (!isSwitch && _tweenTime >= switchTime) {
        isSwitch = true;
        if (switchCallback) switchCallback();
      }
      co_await engine::EndOfFrame{};
      // The component may have been destroyed during the wait, so no member may be touched before
      // this check.
      if (!self) co_return;
    }
  }
  // The loop draws the position before advancing the time, so it stops short of the end; this sets
  // the exact place.
  SetX(follower.get(), end);
  // The target returns to its resting place, which the next slide reads as its start or end.
  SetX(startItem->target.get(), start);
  if (startItem->button) startItem->button->SetInteractable(true);
  // Covers a time of 0 and a switchTime the slide did not reach, so the switch callback still
  // comes before the result callback.
  if (!isSwitch && switchCallback) switchCallback();
  if (resultCallback) resultCallback();
}

void ButtonToggle::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  v(background, follower, onItem.button, onItem.target, onItem.text, offItem.button, offItem.target, offItem.text);
}

}  // namespace gn::Ext::Quarn3D::UI
