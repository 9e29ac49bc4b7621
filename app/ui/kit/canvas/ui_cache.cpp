/*
 * Collects the parts of a canvas object once and then shows, animates, hides or destroys it
 * through those handles. Assign fills the handles for a live object and empties them for a null or
 * dead one. Parts may be missing, so the setters skip whatever was not found. The default
 * animation state is held weakly and looked up again at most once after it is lost, until the next
 * Assign.
 */
#include "app/ui/kit/canvas/ui_cache.h"

#include <typeinfo>

#include "app/ui/kit/class_name.h"
#include "app/ui/kit/quarn_extension.h"

namespace gn::Ext::Quarn3D::UI {
namespace {
// Without an animation or a clip the handle is empty, which looks the same to callers as an
// expired one.
std::weak_ptr<engine::AnimationState> DefaultStateOf(const engine::Animation* animation) {
  if (!animation || !animation->clip()) return {};
  return animation->GetStateHandle(animation->clip()->name());
}
// The text is built before the call even when `o` is null, so callers guard their own name()
// calls.
std::string OrNull(const engine::Object* o, const std::string& text) { return o ? text : "null"; }
}  // namespace

void UICache::Assign(engine::GameObject* target) {
  // Allows DefaultAnimState one new lookup for the new target.
  defaultAnimStateGet = false;
  if (target && target->IsAlive()) {
    gameObject = target;
    transform = target->transform();
    animation = target->GetComponent<engine::Animation>();
    defaultAnimState = DefaultStateOf(animation.get());
    graphic = target->GetComponent<engine::Graphic>();
    // Null for an object with a plain transform.
    rectTransform = dynamic_cast<engine::RectTransform*>(target->transform());
  } else {
    gameObject.Reset();
    transform.Reset();
    animation.Reset();
    defaultAnimState.reset();
    graphic.Reset();
    rectTransform.Reset();
  }
}

std::string UICache::ToString() const {
  const engine::Animation* anim = animation.get();
  // "None" means an animation without a clip, "null" no animation at all.
  std::string clip = anim ? (anim->clip() ? anim->clip()->name() : "None") : "null";
  const auto held = defaultAnimState.lock();
  std::string state = held ? held->name() : "null";
  // Taking typeid of the object itself gives its concrete class, not Graphic.
  std::string graphicType = graphic ? ClassName(typeid(*graphic.get())) : "null";
  return "{GO:" + OrNull(gameObject.get(), gameObject ? gameObject->name() : "") +
         ", TRANS:" + OrNull(transform.get(), transform ? transform->name() : "") + ", G:" + graphicType +
         ", RT:" + OrNull(rectTransform.get(), rectTransform ? rectTransform->name() : "") + ", ANIM:" + clip +
         ", A_S:" + state + "}";
}

engine::AnimationState* UICache::DefaultAnimState() {
  if (!defaultAnimState.expired() || defaultAnimStateGet) return defaultAnimState.lock().get();
  // Set before the lookup, so a failed one is not repeated on each call. Later calls return null
  // until Assign clears the flag or a clip change stores a new state.
  defaultAnimStateGet = true;
  defaultAnimState = DefaultStateOf(animation.get());
  return defaultAnimState.lock().get();
}

void UICache::Rebuild(bool visible) {
  // Goes through the virtual Assign, so on a ButtonCache the button parts are found again too.
  Rebuild();
  if (gameObject) gameObject->SetActive(visible);
}

void UICache::ChangeAnim(const std::string& name) {
  if (!animation) return;
  // An unknown name leaves the current clip playing as it was.
  if (engine::AnimationState* state = animation->GetState(name)) ChangeAnimByClip(state->clip());
}

void UICache::ChangeAnimByClip(const std::shared_ptr<engine::AnimationClip>& newClip) {
  // The clip already in use is left alone, along with its state handle.
  if (!animation || !newClip || animation->clip() == newClip) return;
  animation->SetClip(newClip);
  defaultAnimState = animation->GetStateHandle(newClip->name());
}

void UICache::ChangeAnimByClipAndState(const std::shared_ptr<engine::AnimationClip>& newClip,
                                       engine::AnimationState* newState) {
  if (!animation || !newClip || animation->clip() == newClip) return;
  animation->SetClip(newClip);
  // Takes the state the caller names instead of looking one up by the clip's name.
  defaultAnimState = animation->GetStateHandle(newState);
}

void UICache::SetShown(bool on) {
  // Skips the call when the object's own flag already matches.
  if (gameObject && gameObject->activeSelf() != on) gameObject->SetActive(on);
}

void UICache::AnimationPlayAndShow(bool play, bool isRewind) {
  if (!play) {
    SetShown(false);
    return;
  }
  // Shown before playing, so the animation starts on an object that is switched on.
  SetShown(true);
  engine::Animation* anim = animation.get();
  // A running animation goes on undisturbed unless a rewind is asked for.
  if (anim && (isRewind || !anim->isPlaying())) QuarnExtension::ForcePlay(anim, true);
}

void UICache::AnimationPlayAndShow(bool play, float time) {
  if (!play) {
    SetShown(false);
    return;
  }
  SetShown(true);
  // Unlike the overload above, this one forces the play even when the animation is already
  // running.
  QuarnExtension::ForcePlay(animation.get(), time);
}

bool UICache::AnimationAutoHide() {
  if (!gameObject || !gameObject->activeSelf()) return false;
  const bool stopped = animation && !animation->isPlaying();
  const auto state = defaultAnimState.lock();
  // Catches a state that has passed its end while the animation still reports playing, for example
  // at 1.25. Without an animation or a state neither test holds, and the object stays visible.
  const bool finished = state && state->normalizedTime() >= 1;
  if (!stopped && !finished) return false;
  gameObject->SetActive(false);
  // True only from the call that did the hiding. The next call finds the object inactive and
  // returns false, so a caller can react once.
  return true;
}

void UICache::Destroy(const UICache* target) {
  if (target && target->gameObject) engine::Object::Destroy(target->gameObject.get());
}

void UICache::Destroy(const UICache* target, float t) {
  if (target && target->gameObject) engine::Object::Destroy(target->gameObject.get(), t);
}

// ---- ButtonCache ----

void ButtonCache::Assign(engine::GameObject* target) {
  // The base handles are set first, for a dead target as well as a live one.
  UICache::Assign(target);
  if (target && target->IsAlive()) {
    button = QuarnExtension::FindComponent<engine::Button>(target);
    box = QuarnExtension::FindComponent<engine::Image>(target, "Base/Box");
    disabled = QuarnExtension::FindComponent<engine::Image>(target, "Base/Disabled");
    label = QuarnExtension::FindComponent<engine::Text>(target, "Base/Text");
    priceBox = QuarnExtension::FindComponent<engine::Image>(target, "Base/Price");
    priceLabel = QuarnExtension::FindComponent<engine::Text>(target, "Base/Price/Text");
    sweep = QuarnExtension::FindComponent<engine::Animation>(target, "Base/Sweep");
    // The sweep starts hidden after each Assign, so a Rebuild also switches off one that is
    // showing.
    SetIsSweep(false);
  } else {
    button.Reset();
    box.Reset();
    disabled.Reset();
    label.Reset();
    priceBox.Reset();
    priceLabel.Reset();
    sweep.Reset();
  }
}

std::string ButtonCache::Text() const { return label ? label->text() : std::string(); }
void ButtonCache::SetText(std::string_view value) {
  if (label) label->SetText(value);
}
std::string ButtonCache::Price() const { return priceLabel ? priceLabel->text() : std::string(); }
void ButtonCache::SetPrice(std::string_view value) {
  if (priceLabel) priceLabel->SetText(value);
}
// Reads the sweep's own flag, so a hidden parent does not change the answer.
bool ButtonCache::IsSweep() const { return sweep && sweep->gameObject()->activeSelf(); }
void ButtonCache::SetIsSweep(bool value) {
  if (sweep) sweep->gameObject()->SetActive(value);
}
bool ButtonCache::Interactable() const { return button && button->interactable(); }
void ButtonCache::SetInteractable(bool value) {
  if (button) button->SetInteractable(value);
  // The two pictures are opposites: true shows the box and hides the disabled look, false the
  // reverse. Each is switched even if the button component is missing.
  if (box) box->gameObject()->SetActive(value);
  if (disabled) disabled->gameObject()->SetActive(!value);
}

std::string ButtonCache::ToString() const {
  // Prints the number of click listeners, "Empty" for none and "null" without a button.
  std::string click = button ? (button->onClick().listenerCount() > 0 ? std::to_string(button->onClick().listenerCount()) : "Empty") : "null";
  return "{BUTTON:" + click + ", TEXT:" + (label ? label->text() : std::string("null")) +
         ", BASE:" + UICache::ToString() + "}";
}

}  // namespace gn::Ext::Quarn3D::UI
