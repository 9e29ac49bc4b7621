/*
 * Builds UI objects in code by stacking small steps: a place becomes the fields of a rect
 * transform, a look or a text style becomes a graphic, and a control is put together from those.
 * The control builders first make a child object with its own image, then the inner children, and
 * wire the control component to them once they exist. Inner parts that should not catch touches
 * have their raycast target switched off, so the touch lands on the control's image. The returned
 * pointers refer to components already placed in the parent's hierarchy.
 */
#include "engine/ui/ui_builder.h"

#include "engine/render/texture_resources.h"
#include "engine/ui/mask.h"

namespace engine::ui {

Place Place::Center(Vector2 size, Vector2 position) {
  Place p;
  p.size = size;
  p.position = position;
  return p;
}

Place Place::Anchored(Vector2 anchor, Vector2 size, Vector2 position) {
  Place p;
  // The pivot is the anchor point too, so the position runs from a point of the parent to the same
  // point of the rect: anchor {0.5, 1} with position {0, -20} puts the top edge 20 below the
  // parent's top.
  p.anchorMin = p.anchorMax = p.pivot = anchor;
  p.size = size;
  p.position = position;
  return p;
}

Place Place::Fill(float left, float right, float top, float bottom) {
  Place p;
  p.anchorMin = {0, 0};
  p.anchorMax = {1, 1};
  // Offsets min (left, bottom) and max (-right, -top) as size delta and position.
  p.size = {-(left + right), -(top + bottom)};
  // With the pivot in the middle, unequal insets shift the centre by half their difference. Left
  // 10 and right 30 in a parent 200 wide give size delta -40 and position -10: a rect 160 wide
  // from -90 to 70, which is 10 in from the left edge at -100 and 30 in from the right edge at
  // 100.
  p.position = {(left - right) / 2, (bottom - top) / 2};
  return p;
}

Look Look::Picture(std::string_view path, ImageType type) {
  return {TextureResources::LoadSprite(path), Color::white(), type};
}

RectTransform* RectOf(GameObject& object) { return ComponentCast<RectTransform>(object.transform()); }

// Writes each field of the place, defaults included, so calling it again on a placed object
// replaces the earlier placement as a whole.
RectTransform* SetPlace(GameObject& object, const Place& place) {
  RectTransform* rt = RectOf(object);
  if (!rt) rt = object.AddComponent<RectTransform>();
  rt->SetAnchorMin(place.anchorMin);
  rt->SetAnchorMax(place.anchorMax);
  rt->SetPivot(place.pivot);
  rt->SetSizeDelta(place.size);
  rt->SetAnchoredPosition(place.position);
  return rt;
}

// A rect transform is added only when the root lacks one, but the canvas and its scaler are added
// on each call, so call it once for a root.
Canvas* MakeCanvasRoot(GameObject& root, int sortingOrder, Vector2 reference) {
  if (!RectOf(root)) root.AddComponent<RectTransform>();
  auto* canvas = root.AddComponent<Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = root.AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(reference);
  scaler->SetScreenMatchMode(ScreenMatchMode::Expand);
  return canvas;
}

GameObject* MakeChild(GameObject& parent, std::string name, const Place& place) {
  GameObject* go = GameObject::Create(std::move(name), parent.transform());
  SetPlace(*go, place);
  return go;
}

Image* AddImage(GameObject& object, const Look& look) {
  auto* image = object.AddComponent<Image>();
  image->SetSprite(look.sprite);
  image->SetType(look.type);
  image->SetColor(look.color);
  return image;
}

Image* MakeImage(GameObject& parent, std::string name, const Place& place, const Look& look) {
  return AddImage(*MakeChild(parent, std::move(name), place), look);
}

RawImage* MakeRawImage(GameObject& parent, std::string name, const Place& place, std::shared_ptr<Texture> texture,
                       Color color) {
  auto* image = MakeChild(parent, std::move(name), place)->AddComponent<RawImage>();
  image->SetTexture(std::move(texture));
  image->SetColor(color);
  return image;
}

Text* AddText(GameObject& object, const TextStyle& style, std::string_view text) {
  auto* t = object.AddComponent<Text>();
  t->SetFont(style.font);
  t->SetFontSize(style.size);
  t->SetColor(style.color);
  t->SetAlignment(style.alignment);
  t->SetText(text);
  return t;
}

Text* MakeText(GameObject& parent, std::string name, const Place& place, const TextStyle& style,
               std::string_view text) {
  return AddText(*MakeChild(parent, std::move(name), place), style, text);
}

namespace {

// A label or a decoration does not take touches: they reach the control.
Text* MakeLabel(GameObject& parent, std::string name, const TextStyle& style, std::string_view text) {
  Text* t = MakeText(parent, std::move(name), Place::Fill(), style, text);
  t->SetRaycastTarget(false);
  return t;
}

}  // namespace

ButtonParts MakeButton(GameObject& parent, std::string name, const Place& place, const Look& look,
                       const TextStyle& labelStyle, std::string_view label) {
  ButtonParts parts;
  GameObject* go = MakeChild(parent, std::move(name), place);
  parts.image = AddImage(*go, look);
  parts.button = go->AddComponent<Button>();
  // The tint goes to the same image that takes the touches; the label on top lets them through.
  parts.button->SetTargetGraphic(parts.image);
  parts.label = MakeLabel(*go, "Text", labelStyle, label);
  return parts;
}

ToggleParts MakeToggle(GameObject& parent, std::string name, const Place& place, const Look& background,
                       const Look& checkmark, const TextStyle& labelStyle, std::string_view label,
                       ToggleGroup* group, bool isOn) {
  ToggleParts parts;
  GameObject* go = MakeChild(parent, std::move(name), place);
  parts.background = AddImage(*go, background);
  parts.checkmark = MakeImage(*go, "Checkmark", Place::Fill(), checkmark);
  parts.checkmark->SetRaycastTarget(false);
  parts.label = MakeLabel(*go, "Label", labelStyle, label);
  parts.toggle = go->AddComponent<Toggle>();
  parts.toggle->SetTargetGraphic(parts.background);
  parts.toggle->SetGraphic(parts.checkmark);
  // The graphic is set before the state, and the state before the group, so the toggle joins its
  // group already on or off.
  parts.toggle->SetIsOnWithoutNotify(isOn);
  if (group) parts.toggle->SetGroup(group);
  return parts;
}

InputFieldParts MakeInputField(GameObject& parent, std::string name, const Place& place, const Look& background,
                               const TextStyle& style, std::string_view placeholder, int characterLimit) {
  InputFieldParts parts;
  GameObject* go = MakeChild(parent, std::move(name), place);
  parts.background = AddImage(*go, background);
  // A copy, so that dimming the hint leaves the typed text's style as it was: alpha 0.8 becomes
  // 0.4 for the placeholder only.
  TextStyle hint = style;
  hint.color.a *= 0.5f;
  parts.placeholder = MakeLabel(*go, "Placeholder", hint, placeholder);
  parts.text = MakeLabel(*go, "Text", style, "");
  parts.field = go->AddComponent<InputField>();
  parts.field->SetTargetGraphic(parts.background);
  parts.field->SetTextComponent(parts.text);
  parts.field->SetPlaceholder(parts.placeholder);
  parts.field->SetCharacterLimit(characterLimit);
  return parts;
}

SliderParts MakeSlider(GameObject& parent, std::string name, const Place& place, const Look& track,
                       const Look& fill, const Look& handle, Vector2 handleSize, float minValue, float maxValue,
                       float value) {
  SliderParts parts;
  GameObject* go = MakeChild(parent, std::move(name), place);
  parts.background = AddImage(*go, track);
  GameObject* fillArea = MakeChild(*go, "Fill Area", Place::Fill());
  parts.fill = MakeImage(*fillArea, "Fill", Place::Fill(), fill);
  parts.fill->SetRaycastTarget(false);
  GameObject* slideArea = MakeChild(*go, "Handle Slide Area", Place::Fill());
  // The slide area fills the slider and the handle is centred on the value's point, so at either
  // end half of the handle reaches past the track: 10 units for a handle 20 wide. Inset the area
  // if the handle has to stay inside; the touch range, taken from the handle's parent, then
  // shrinks with it.
  parts.handle = MakeImage(*slideArea, "Handle", Place::Center(handleSize), handle);
  parts.slider = go->AddComponent<Slider>();
  parts.slider->SetTargetGraphic(parts.handle);
  parts.slider->SetFillRect(RectOf(*parts.fill->gameObject()));
  parts.slider->SetHandleRect(RectOf(*parts.handle->gameObject()));
  // The bounds go in before the value because a new slider runs from 0 to 1: a value of 5 set
  // ahead of a maximum of 10 would be clamped to 1. A change event raised by moving a bound
  // reaches no caller's listener, as the slider has not been returned yet.
  parts.slider->SetMinValue(minValue);
  parts.slider->SetMaxValue(maxValue);
  parts.slider->SetValueWithoutNotify(value);
  return parts;
}

// Only the bar is returned, and nothing here ties it to a scroll view; that is left to the caller.
// The handle starts out filling its area, and keeps its raycast target, unlike a slider's fill.
Scrollbar* MakeScrollbar(GameObject& parent, std::string name, const Place& place, ScrollbarDirection direction,
                         const Look& track, const Look& handle) {
  GameObject* go = MakeChild(parent, std::move(name), place);
  AddImage(*go, track);
  GameObject* area = MakeChild(*go, "Sliding Area", Place::Fill());
  Image* h = MakeImage(*area, "Handle", Place::Fill(), handle);
  auto* bar = go->AddComponent<Scrollbar>();
  bar->SetTargetGraphic(h);
  bar->SetDirection(direction);
  bar->SetHandleRect(RectOf(*h->gameObject()));
  return bar;
}

ScrollViewParts MakeScrollView(GameObject& parent, std::string name, const Place& place, bool vertical,
                               ContentLayout layout, const Look& background) {
  ScrollViewParts parts;
  GameObject* go = MakeChild(parent, std::move(name), place);
  parts.background = AddImage(*go, background);
  GameObject* viewport = MakeChild(*go, "Viewport", Place::Fill());
  viewport->AddComponent<RectMask2D>();
  parts.viewport = RectOf(*viewport);
  Place contentPlace;
  if (vertical) {
    // The anchors stretch the content across the view and pin it to the top edge, so its length
    // starts from nothing. With the pivot on that edge too, growing to 900 units extends it
    // downwards and leaves the first row in place; the horizontal case does the same from the left
    // edge.
    contentPlace.anchorMin = {0, 1};
    contentPlace.anchorMax = {1, 1};
    contentPlace.pivot = {0.5f, 1};
  } else {
    contentPlace.anchorMin = {0, 0};
    contentPlace.anchorMax = {0, 1};
    contentPlace.pivot = {0, 0.5f};
  }
  GameObject* content = MakeChild(*viewport, "Content", contentPlace);
  parts.content = RectOf(*content);
  switch (layout) {
    case ContentLayout::None:
      break;
    case ContentLayout::Vertical:
      parts.layout = content->AddComponent<VerticalLayoutGroup>();
      break;
    case ContentLayout::Horizontal:
      parts.layout = content->AddComponent<HorizontalLayoutGroup>();
      break;
    case ContentLayout::Grid:
      parts.layout = content->AddComponent<GridLayoutGroup>();
      break;
  }
  // The fitter sets just the scroll axis, since the anchors already give the other one. Without a
  // layout there is no fitter either, and whoever fills the content must also set its length.
  if (parts.layout) {
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    (vertical ? fitter->verticalFit : fitter->horizontalFit) = FitMode::PreferredSize;
  }
  parts.scroll = go->AddComponent<ScrollRect>();
  parts.scroll->SetHorizontal(!vertical);
  parts.scroll->SetVertical(vertical);
  parts.scroll->SetViewport(parts.viewport);
  parts.scroll->SetContent(parts.content);
  return parts;
}

}  // namespace engine::ui
