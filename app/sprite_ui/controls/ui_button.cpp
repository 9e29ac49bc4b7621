/*
 * Turns the kit's messages into colour changes and further messages. UIButtonColor sends its press
 * and enable colours through TweenTo(), which runs one TweenColor on tweenTarget; UIButton builds
 * on that and takes its enabled state from the collider. UIButtonCode handles no messages and only
 * derives a rectangle from its collider. UIButtonMessage answers a matching press, release or
 * click with a callback and a named message to its target.
 */
#include "app/sprite_ui/controls/ui_button.h"

#include "app/sprite_ui/core/tween_color.h"
#include "app/sprite_ui/core/ui_widget.h"

namespace gn {

void UIButtonColor::Init() {
  // Init() can run from TweenTo() before Awake(); the flag keeps Awake() from adding the widgets a
  // second time.
  mInitDone = true;
  if (!tweenTarget) tweenTarget = gameObject();
  TweenColor* tc = tweenTarget->GetComponent<TweenColor>();
  if (!tc) tc = tweenTarget->AddComponent<TweenColor>();
  tc->from = defaultColor;
  tc->to = defaultColor;
  for (auto& root : includeHierarchy)
    if (root)
      for (UIWidget* w : root->GetComponentsInChildren<UIWidget>(true)) tc->AddWidget(w);
}

void UIButtonColor::Awake() {
  if (!mInitDone) Init();
}

void UIButtonColor::OnEnable() {
  buttonCollider = gameObject()->GetComponent<KitCollider>();
  // With animLock the present colour is kept: in UIButton the virtual call would set the enabled
  // or disabled colour at once.
  if (!animLock) OnEnableVirtual();
}

void UIButtonColor::OnDisable() {
  if (!tweenTarget) return;
  if (TweenColor* tc = tweenTarget->GetComponent<TweenColor>()) {
    // Set directly, so a button switched off in mid-press doesn't come back in the pressed colour.
    tc->SetColor(defaultColor);
    tc->SetEnabled(false);
  }
}

void UIButtonColor::TweenTo(engine::Color c, bool immediate) {
  if (!mInitDone) Init();
  if (!tweenTarget) return;
  TweenColor* tc = TweenColor::Begin(tweenTarget.get(), duration, c);
  // Begin() has already started a tween, so the colour is set and the tween stopped.
  if (immediate) {
    tc->SetColor(c);
    tc->SetEnabled(false);
  }
}

void UIButtonColor::PressColor(bool pressedNow) {
  if (!tweenTarget && !mInitDone) Init();
  TweenTo(pressedNow ? pressed : defaultColor, false);
  isPressed = pressedNow;
}

void UIButtonColor::UpdateColor(bool immediate) { TweenTo(defaultColor, immediate); }

void UIButtonColor::OnPress(bool pressedNow) {
  if (enabled()) PressColor(pressedNow);
}

void UIButtonColor::OnUIMessage(std::string_view name, const UIMessageArg& arg) {
  if (name == "OnPress") OnPress(arg.boolValue);
}

void UIButtonColor::VisitRefs(engine::RefVisitor& v) {
  v(tweenTarget);
  v(buttonCollider);
  for (auto& r : includeHierarchy) v(r);
}

bool UIButton::isEnabled() {
  // Works before OnEnable() has cached the collider. A button without a collider counts as
  // disabled.
  KitCollider* c = buttonCollider ? buttonCollider.get() : gameObject()->GetComponent<KitCollider>();
  return c && c->enabled();
}

void UIButton::SetIsEnabled(bool value) {
  KitCollider* c = buttonCollider ? buttonCollider.get() : gameObject()->GetComponent<KitCollider>();
  // A repeated state must not start a tween, which would replace a pressed colour.
  if (!c || c->enabled() == value) return;
  c->SetEnabled(value);
  UpdateColor(value, false);
}

void UIButton::SetEnabledImmediate(bool value) {
  buttonCollider = gameObject()->GetComponent<KitCollider>();
  KitCollider* c = buttonCollider.get();
  if (!c || c->enabled() == value) return;
  c->SetEnabled(value);
  UpdateColor(value, true);
}

void UIButton::UpdateColor(bool shouldBeEnabled, bool immediate) {
  TweenTo(shouldBeEnabled ? defaultColor : disabledColor, immediate);
}

void UIButton::OnPress(bool pressedNow) {
  if (isEnabled() && enabled()) PressColor(pressedNow);
}

KitCollider* UIButtonCode::buttonCollider() {
  if (!mCollider) mCollider = gameObject()->GetComponent<KitCollider>();
  return mCollider.get();
}

void UIButtonCode::SetButtonCollider(KitCollider* c) {
  mCollider = c;
  if (!c) return;
  if (!cachedTrans) cachedTrans = transform();
  engine::Vector3 p = cachedTrans->localPosition();
  engine::Vector3 k = cachedTrans->localScale();
  // Position plus scaled centre, less half the scaled size. With x 10, scale 2, centre 0 and width
  // 100 the left edge is 10 - 100 = -90. Rotation is ignored.
  rect = {c->center.x * k.x + p.x - k.x * c->size.x * 0.5f, c->center.y * k.y + p.y - k.y * c->size.y * 0.5f,
          k.x * c->size.x, k.y * c->size.y};
}

void UIButtonCode::SetRect(float x, float y) {
  rect.x = x;
  // Needs the height from SetButtonCollider(): a top edge of 300 and height 40 give y = 260.
  rect.y = y - rect.height;
}

void UIButtonCode::OnEnable() {
  // Unless isDynamic is set, a rectangle placed by SetRect() survives being disabled and enabled.
  if (!mCollider || isDynamic) SetButtonCollider(gameObject()->GetComponent<KitCollider>());
}

namespace {
void SendTree(engine::Transform* t, std::string_view name, const UIMessageArg& arg) {
  // An inactive object also cuts off everything below it.
  if (!t->gameObject()->activeInHierarchy()) return;
  SendUIMessage(t->gameObject(), name, arg);
  for (int i = 0; i < t->childCount(); ++i) SendTree(t->GetChild(i), name, arg);
}
}  // namespace

void UIButtonMessage::Send() {
  // Runs for whichever trigger is set, even with no target or function name.
  if (onClick) onClick(gameObject());
  if (functionName.empty() || !target) return;
  const UIMessageArg arg = UIMessageArg::Object(gameObject());
  if (includeChildren) SendTree(target->transform(), functionName, arg);
  else SendUIMessage(target.get(), functionName, arg);
}

void UIButtonMessage::OnUIMessage(std::string_view name, const UIMessageArg& arg) {
  if (!enabled()) return;
  if (name == "OnPress") {
    if ((arg.boolValue && trigger == Trigger::OnPress) || (!arg.boolValue && trigger == Trigger::OnRelease)) Send();
  } else if (name == "OnClick") {
    if (trigger == Trigger::OnClick) Send();
  }
}

}  // namespace gn
