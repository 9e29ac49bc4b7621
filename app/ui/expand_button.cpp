/*
 * Runs a button made of optional parts: a background, an icon, a label, a price tag and a cover
 * for the disabled state. The setters switch parts on or off and give them sprites, and a change
 * of icon or text places the two side by side again. Each frame Update compares the selection
 * state with the last one; a change starts a colour fade on the followers and refreshes the
 * disabled look. Parts may be unbound, so they are checked before use.
 */
#include "app/ui/expand_button.h"

#include <utility>

#include "app/ui/kit/canvas/ui_extension.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/layout.h"

namespace gn {

using Ext::Quarn3D::UI::UIExtension;

namespace {

void SetObjectActive(engine::Component* part, bool on) {
  if (part) part->gameObject()->SetActive(on);
}

// Switches a part off when it is shown now.
void HideIfShown(engine::Component* part) {
  if (part && part->isActiveAndEnabled()) part->gameObject()->SetActive(false);
}

}  // namespace

engine::RectTransform* ExpandButton::CachedRectTransform() {
  // If the transform is not a RectTransform the cast gives null, nothing is cached, and the next
  // call tries again.
  if (!cachedRectTransform) cachedRectTransform = dynamic_cast<engine::RectTransform*>(transform());
  return cachedRectTransform.get();
}

bool ExpandButton::BasicsVisible() const { return basics && basics->isActiveAndEnabled(); }

void ExpandButton::SetBasicsVisible(bool visible) { SetObjectActive(basics.get(), visible); }

void ExpandButton::SetBasicsSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (!basics) return;
  basics->SetSprite(std::move(sprite));
  basics->SetNativeSize();
}

bool ExpandButton::IconVisible() const { return Icon() && icon->gameObject()->activeSelf(); }

void ExpandButton::SetIconVisible(bool visible) {
  if (IsIcon()) SetObjectActive(icon.get(), visible);
}

engine::Color ExpandButton::IconColor() const { return Icon() ? icon->color() : engine::Color::white(); }

void ExpandButton::SetIconColor(engine::Color color) {
  if (Icon() && !(icon->color() == color)) icon->SetColor(color);
}

std::shared_ptr<engine::Sprite> ExpandButton::IconSprite() const { return Icon() ? icon->sprite() : nullptr; }

void ExpandButton::SetIconSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (!Icon()) return;
  icon->SetSprite(std::move(sprite));
  // The new sprite can change the icon's size, so the icon is resized first and placed afterwards.
  UIExtension::MakePixelPerfect(icon.get());
  ResetPosition();
}

engine::Color ExpandButton::TextColor() const { return Label() ? label->color() : engine::Color::white(); }

void ExpandButton::SetTextColor(engine::Color color) {
  if (Label() && !(label->color() == color)) label->SetColor(color);
}

std::string ExpandButton::Text() const { return Label() ? label->text() : std::string(); }

void ExpandButton::SetText(std::string_view value) {
  // An unchanged text returns here and so skips the layout rebuild that ResetPosition may do.
  if (!Label() || label->text() == value) return;
  label->SetText(value);
  ResetPosition();
}

std::string ExpandButton::Price() const {
  return UsePriceTag() && priceLabel ? priceLabel->text() : std::string();
}

void ExpandButton::SetPrice(std::string_view value) {
  if (UsePriceTag() && priceLabel) priceLabel->SetText(value);
}

// None hides both parts but leaves the stored layoutType alone, so showing that same type again
// takes forceUpdate.
void ExpandButton::SetLayoutType(LayoutType type, bool forceUpdate) {
  if (type == LayoutType::None) {
    HideIfShown(icon.get());
    HideIfShown(label.get());
    return;
  }
  if (type == layoutType && !forceUpdate) return;
  layoutType = type;
  switch (type) {
    case LayoutType::Icon:
      SetObjectActive(icon.get(), true);
      SetObjectActive(label.get(), false);
      break;
    case LayoutType::Text:
      SetObjectActive(icon.get(), false);
      SetObjectActive(label.get(), true);
      break;
    case LayoutType::Both:
      SetObjectActive(icon.get(), true);
      SetObjectActive(label.get(), true);
      break;
    default:
      break;
  }
}

// None is ignored and the current look stays. The enum's number is the index into basicsSprites,
// so the order of the sprites has to follow ButtonType.
void ExpandButton::SetButtonType(ButtonType type, bool forceUpdate) {
  if (type == ButtonType::None || (type == buttonType && !forceUpdate)) return;
  buttonType = type;
  if (basics && basicsSprites)
    UIExtension::TrySetSprite(basics.get(), basicsSprites->GetSpriteCache(static_cast<int32_t>(type)));
  if (selectEffect) selectEffect->gameObject()->SetActive(type == ButtonType::Cyan);
}

// A button without a type shows no price. Hiding keeps the stored priceType, so bringing the same
// one back takes forceUpdate.
void ExpandButton::SetPriceType(PriceType type, bool forceUpdate) {
  if (buttonType == ButtonType::None || type == PriceType::None) {
    HideIfShown(priceBase.get());
    return;
  }
  if (type == priceType && !forceUpdate) return;
  priceType = type;
  if (priceBase) {
    priceBase->gameObject()->SetActive(true);
    priceBase->SetColor(priceBaseColor.ToColor());
  }
  if (priceIcon && priceIconSprites) {
    UIExtension::TrySetSprite(priceIcon.get(), priceIconSprites->GetSpriteCache(static_cast<int32_t>(type)));
    priceIcon->SetNativeSize();
  }
}

// Places icon and label as a pair, and only when alignment is on, the layout shows both and both
// are bound; otherwise positions stay as they are.
void ExpandButton::ResetPosition() {
  if (!isAlignment || layoutType != LayoutType::Both || !icon || !label) return;
  auto* labelRect = label->rectTransform();
  auto* iconRect = icon->rectTransform();
  if (!labelRect || !iconRect) return;
  // A label sized to its text gets its new size before the two are placed.
  if (label->GetComponent<engine::ContentSizeFitter>()) engine::ForceRebuildLayoutImmediate(labelRect);
  // The alignment type decides which part goes on the left; the other goes on the right.
  engine::RectTransform* first = alignmentType == AlignmentType::IconAndLabel ? iconRect : labelRect;
  engine::RectTransform* second = first == iconRect ? labelRect : iconRect;
  // The first part hangs from the parent's left edge and the second from its right, both with
  // centred pivots, so posA and posB are offsets of the parts' centres from those edges. Only x is
  // written; y is kept.
  first->SetAnchorMin({0, 0.5f});
  first->SetAnchorMax({0, 0.5f});
  second->SetAnchorMin({1, 0.5f});
  second->SetAnchorMax({1, 0.5f});
  first->SetPivot({0.5f, 0.5f});
  second->SetPivot({0.5f, 0.5f});
  const UIExtension::CenterPositionAB at = UIExtension::CalculateCenterLeftRight(first, second, padding);
  first->SetAnchoredPosition({at.posA, first->anchoredPosition().y});
  second->SetAnchoredPosition({at.posB, second->anchoredPosition().y});
}

// Yields just three states, and Disabled wins over a press in progress.
ExpandButton::SelectionState ExpandButton::CurrentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  return isPressed() ? SelectionState::Pressed : SelectionState::Normal;
}

void ExpandButton::DoStateTransition(SelectionState state, bool instant) {
  const engine::ColorBlock& c = colors();
  engine::Color color = engine::Color::black();
  switch (state) {
    case SelectionState::Normal: color = c.normalColor; break;
    case SelectionState::Highlighted: color = c.highlightedColor; break;
    case SelectionState::Pressed: color = c.pressedColor; break;
    // Selected shares the normal colour, so a selected button does not stand out.
    case SelectionState::Selected: color = c.normalColor; break;
    case SelectionState::Disabled: color = c.disabledColor; break;
  }
  // An inactive button changes nothing here; OnEnable applies the state once it is shown.
  if (!gameObject()->activeInHierarchy()) return;
  // Other transition modes are the base button's own.
  if (transition() != engine::Transition::ColorTint) return;
  StartColorTween(color * c.colorMultiplier, instant);
  CheckInteractable();
}

// Fades the followers' tints, not the target graphic, though without a target graphic nothing
// starts. Pressed types other than Normal do not fade.
void ExpandButton::StartColorTween(engine::Color targetColor, bool instant) {
  if (!targetGraphic()) return;
  if (pressedType != PressedType::Normal) return;
  // Entry i of fades_ belongs to follower i, so the two lists are kept the same length.
  fades_.resize(followers.size());
  for (size_t i = 0; i < followers.size(); ++i) {
    engine::Graphic* g = followers[i].get();
    if (!g) continue;
    // Starting from the current tint lets a fade that interrupts another carry on without a jump.
    fades_[i] = {g->tint(), targetColor, 0, instant ? 0 : colors().fadeDuration};
    // A duration of 0 is applied at once; StepFades then skips the entry because 0 elapsed already
    // reaches 0.
    if (fades_[i].duration <= 0) g->SetTint(targetColor);
  }
}

void ExpandButton::StepFades() {
  for (size_t i = 0; i < fades_.size() && i < followers.size(); ++i) {
    Fade& f = fades_[i];
    engine::Graphic* g = followers[i].get();
    if (!g || f.elapsed >= f.duration) continue;
    // Unscaled time keeps fades running while game time is slowed or stopped. A 0.1 s fade at 0.04
    // s a frame takes three steps.
    f.elapsed += engine::Time::unscaledDeltaTime();
    g->SetTint(engine::Color::Lerp(f.from, f.to, f.elapsed / f.duration));
  }
}

void ExpandButton::CheckInteractable() {
  const bool now = IsInteractable();
  // Acts only when interactability flips, so sprite or colour changes made in between are not
  // overwritten by every state change.
  if (now == isEnabled) return;
  isEnabled = now;
  const float alpha = isEnabled ? 1.0f : 0.3f;
  // Cover swaps the background for the disabled part, greys the content and hides the price text;
  // the other types only dim the background and followers to an alpha of 0.3.
  if (disabledType == DisabledType::Cover) {
    SetObjectActive(basics.get(), isEnabled);
    SetObjectActive(disabled.get(), !isEnabled);
    const engine::Color content = isEnabled ? labelNormalColor.ToColor() : kDisabledGrey.ToColor();
    // Only the layout with both parts recolours the icon; an icon shown alone keeps its colour.
    if (layoutType == LayoutType::Both && icon) icon->SetColor(content);
    if ((layoutType == LayoutType::Both || layoutType == LayoutType::Text) && label) label->SetColor(content);
    if (priceType != PriceType::None) {
      if (priceBase) UIExtension::SetAlpha(priceBase.get(), alpha);
      if (priceIcon) UIExtension::SetAlpha(priceIcon.get(), alpha);
      SetObjectActive(priceLabel.get(), isEnabled);
    }
    return;
  }
  if (basics) UIExtension::SetAlpha(basics.get(), alpha);
  for (auto& follower : followers)
    if (follower) UIExtension::SetAlpha(follower.get(), alpha);
}

void ExpandButton::OnEnable() {
  lastState_ = CurrentSelectionState();
  // Instant, so a button that appears already disabled does not fade into that look.
  DoStateTransition(lastState_, true);
}

void ExpandButton::Update() {
  engine::Button::Update();
  const SelectionState state = CurrentSelectionState();
  // The state is polled, and comparing it with the last one starts a fade once per change instead
  // of restarting it every frame.
  if (state != lastState_) {
    lastState_ = state;
    DoStateTransition(state, false);
  }
  // Runs after the state check, so a fade begun this frame also takes its first step in it.
  StepFades();
}

void ExpandButton::VisitRefs(engine::RefVisitor& v) {
  engine::Button::VisitRefs(v);
  v(cachedRectTransform, basics, basicsSprites, icon, label, pressed, disabled, priceBase, priceIcon,
    priceIconSprites, priceLabel, selectEffect);
  v(followers);
}

}  // namespace gn
