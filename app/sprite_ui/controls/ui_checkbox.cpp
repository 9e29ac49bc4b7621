/*
 * Keeps a checked state and spreads each change to the check mark, the show and enable lists, the
 * radio group and the listeners. Clicks arrive as OnClick and pass through OnUserToggle and
 * SetIsChecked to Set, which does the work. Before Start, Set just records and shows the state;
 * Start then announces it for the first time. UICheckboxControlledObject follows a checkbox
 * through onStateChange, or through the OnActivate message when its own object has no checkbox.
 */
#include "app/sprite_ui/controls/ui_checkbox.h"

#include "app/sprite_ui/core/kit_animation.h"
#include "app/sprite_ui/core/kit_collider.h"
#include "app/sprite_ui/core/tween_color.h"
#include "app/sprite_ui/core/ui_panel.h"

namespace gn {
namespace {
struct CheckboxStatics {
  engine::Ref<UICheckbox> current;
};
CheckboxStatics& Statics() {
  static CheckboxStatics s;
  return s;
}
}  // namespace

UICheckbox* UICheckbox::current() { return Statics().current.get(); }

void UICheckbox::Awake() {
  mTrans = transform();
  if (checkSprite) checkSprite->SetAlpha(startsChecked ? 1.0f : 0.0f);
  if (option) {
    // option is a shorthand for a group under the parent: it turns into a radioButtonRoot unless
    // one is already set.
    option = false;
    if (!radioButtonRoot) radioButtonRoot = mTrans->parent();
  }
}

void UICheckbox::Start() {
  if (!eventReceiver) eventReceiver = gameObject();
  // Set returns early when the state is unchanged, so the opposite value is stored first to force
  // the first announcement. With startsChecked true, mChecked goes false, then true, and listeners
  // get 1 | 2 = 3 if no user action is pending.
  mChecked = !startsChecked;
  mStarted = true;
  Set(startsChecked);
}

void UICheckbox::OnUserToggle() {
  IsUserAction = true;
  if (enabled()) SetIsChecked(!mChecked);
}

void UICheckbox::SetIsChecked(bool value) {
  // A radio button is turned off only by another one being turned on.
  if (radioButtonRoot && !value && !optionCanBeNone && mStarted) return;
  Set(value);
}

void UICheckbox::ShowCheckSprite(bool state, bool fade) {
  if (!checkSprite) return;
  if (time <= 0) {
    checkSprite->gameObject()->SetActive(state);
    return;
  }
  if (fade) {
    engine::Color c = checkSprite->color();
    c.a = state ? 1.0f : 0.0f;
    TweenColor::Begin(checkSprite->gameObject(), time, c);
  } else {
    checkSprite->SetAlpha(state ? 1.0f : 0.0f);
  }
  if (auto* col = checkSprite->gameObject()->GetComponent<KitCollider>()) col->SetEnabled(state);
}

void UICheckbox::Set(bool state) {
  if (!mStarted) {
    startsChecked = mChecked = state;
    ShowCheckSprite(state, false);
    UpdateState();
    return;
  }
  if (state == mChecked) return;
  if (state && radioButtonRoot) {
    // The others go off before this one goes on, so their listeners run first. Calling Set
    // directly goes round the radio rule in SetIsChecked, which would refuse to turn them off.
    for (UICheckbox* other : radioButtonRoot->gameObject()->GetComponentsInChildren<UICheckbox>(true))
      if (other != this && other->radioButtonRoot.get() == radioButtonRoot.get()) other->Set(false);
  }
  mChecked = state;
  ShowCheckSprite(state, true);
  UpdateState();

  int32_t flag = (state ? 1 : 0) | (IsUserAction ? 0 : static_cast<int32_t>(FLAG::Auto));
  // Cleared before the listeners run, so a change they make to this checkbox counts as Auto.
  IsUserAction = false;
  engine::Ref<UICheckbox> self(this);
  for (size_t i = 0; i < onStateChange.size(); ++i)
    if (onStateChange[i]) onStateChange[i](static_cast<FLAG>(flag));
  if (!self) return;
  if (eventReceiver && !functionName.empty()) {
    Statics().current = this;
    SendUIMessage(eventReceiver.get(), functionName, UIMessageArg::Int(flag));
  }
  if (self && checkAnimation) KitAnimation::Play(checkAnimation.get(), state);
}

void UICheckbox::UpdateState() {
  for (auto& go : checkVisibles)
    if (go) go->SetActive(mChecked);
  for (auto& go : uncheckVisibles)
    if (go) go->SetActive(!mChecked);
  for (auto& c : checkEnables)
    if (c) c->SetEnabled(mChecked);
  for (auto& c : uncheckEnables)
    if (c) c->SetEnabled(!mChecked);
}

void UICheckbox::OnUIMessage(std::string_view name, const UIMessageArg& /*arg*/) {
  if (name == "OnClick") OnUserToggle();
}

void UICheckbox::VisitRefs(engine::RefVisitor& v) {
  v(checkSprite), v(checkAnimation), v(radioButtonRoot), v(eventReceiver), v(mTrans);
  for (auto& r : checkVisibles) v(r);
  for (auto& r : uncheckVisibles) v(r);
  for (auto& r : checkEnables) v(r);
  for (auto& r : uncheckEnables) v(r);
}

void UICheckboxControlledObject::Awake() {
  if (UICheckbox* box = gameObject()->GetComponent<UICheckbox>()) {
    engine::Ref<UICheckboxControlledObject> self(this);
    box->onStateChange.push_back([self](UICheckbox::FLAG flag) {
      if (self) self->Apply((static_cast<int32_t>(flag) & 1) != 0);
    });
    // Without this the OnActivate message would apply the same change a second time.
    mUsingDelegates = true;
  }
}

void UICheckboxControlledObject::Apply(bool checked) {
  if (!enabled() || !target) return;
  // inverse flips the result: checked with inverse set hides the target.
  target->SetActive(checked != inverse);
  if (UIPanel* p = target->GetComponentInParent<UIPanel>(true)) p->Refresh();
}

void UICheckboxControlledObject::OnUIMessage(std::string_view name, const UIMessageArg& arg) {
  if (name != "OnActivate" || mUsingDelegates) return;
  // The checkbox sends its flag; a plain sender may send a bool.
  Apply(arg.kind == UIMessageArg::Kind::Int ? (arg.intValue & 1) != 0 : arg.boolValue);
}

}  // namespace gn
