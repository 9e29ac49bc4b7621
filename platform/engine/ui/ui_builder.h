#pragma once
// A few calls that make the usual parts of a view or popup in code: a child
// rect placed by anchors, size and position, and the controls on it (image,
// text, button, toggle, input field, slider, scroll view with a laid-out
// content). Each call returns what it made, so a feature keeps Refs to the
// parts its components need. Templates are registered by resource name with
// Resources::RegisterTemplate and use these calls in their builder:
//
//   using namespace engine;
//   Resources::RegisterTemplate("System/Popup_Notice_1Btn", [](GameObject& root) {
//     ui::SetPlace(root, ui::Place::Fill());
//     auto* popup = root.AddComponent<NoticePopup>();
//     ui::MakeImage(root, "Frame", ui::Place::Center({600, 400}), ui::Look::Sliced(frameSprite));
//     popup->title = ui::MakeText(root, "Title", ui::Place::Anchored({0.5f, 1}, {560, 60}, {0, -20}),
//                                 {.size = 32}, "Notice");
//     popup->ok = ui::MakeButton(root, "Ok", ui::Place::Center({200, 72}, {0, -140}),
//                                ui::Look::Of(Color(0.2f, 0.5f, 1, 1)), {}, "OK").button;
//   });
//
// A view's root that is a canvas of its own: ui::MakeCanvasRoot(root).

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/text_generator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine::ui {

// Where a rect sits in its parent (the rect transform's fields).
struct Place {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 size;      // size delta: the size itself when the anchors meet
  Vector2 position;  // anchored position

  // A rect of a size at an offset from the parent's centre.
  static Place Center(Vector2 size, Vector2 position = {});
  // A rect anchored and pivoted at one point of the parent ({0.5, 1}: the
  // middle of the top edge), at an offset from it.
  static Place Anchored(Vector2 anchor, Vector2 size, Vector2 position = {});
  // The parent's whole rect, less the insets.
  static Place Fill(float left = 0, float right = 0, float top = 0, float bottom = 0);
};

// What an image shows: a sprite (simple, sliced or filled), tinted, or a
// plain colour without a sprite.
struct Look {
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  ImageType type = ImageType::Simple;

  static Look Of(Color color) { return {nullptr, color, ImageType::Simple}; }
  static Look Simple(std::shared_ptr<Sprite> sprite, Color color = Color::white()) {
    return {std::move(sprite), color, ImageType::Simple};
  }
  static Look Sliced(std::shared_ptr<Sprite> sprite, Color color = Color::white()) {
    return {std::move(sprite), color, ImageType::Sliced};
  }
  // A picture of the package by resource path (TextureResources::LoadSprite).
  static Look Picture(std::string_view path, ImageType type = ImageType::Simple);
};

struct TextStyle {
  std::string font = "Fonts/NotoSansCJKjp-Regular";
  int size = 28;
  Color color = Color::white();
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

// The root's rect transform (added when missing) set to the place.
RectTransform* SetPlace(GameObject& object, const Place& place);
// The object's rect transform; none when it has a plain transform.
RectTransform* RectOf(GameObject& object);

// A root canvas that fills the screen, scaled by expanding a 1136 × 640
// reference (the whole reference area stays in view).
Canvas* MakeCanvasRoot(GameObject& root, int sortingOrder = 0, Vector2 reference = {1136, 640});

// A child with a rect transform at the place.
GameObject* MakeChild(GameObject& parent, std::string name, const Place& place);

Image* AddImage(GameObject& object, const Look& look);
Image* MakeImage(GameObject& parent, std::string name, const Place& place, const Look& look);

RawImage* MakeRawImage(GameObject& parent, std::string name, const Place& place, std::shared_ptr<Texture> texture,
                       Color color = Color::white());

Text* AddText(GameObject& object, const TextStyle& style, std::string_view text);
Text* MakeText(GameObject& parent, std::string name, const Place& place, const TextStyle& style,
               std::string_view text);

struct ButtonParts {
  Button* button = nullptr;
  Image* image = nullptr;  // the button's own image: it takes the touches and shows the tint
  Text* label = nullptr;   // the child "Text", filling the button
};
ButtonParts MakeButton(GameObject& parent, std::string name, const Place& place, const Look& look,
                       const TextStyle& labelStyle, std::string_view label);

struct ToggleParts {
  Toggle* toggle = nullptr;
  Image* background = nullptr;  // the toggle's own image
  Image* checkmark = nullptr;   // the child "Checkmark", shown while on
  Text* label = nullptr;        // the child "Label", filling the toggle
};
// A toggle in a group when one is given (the group is usually on the parent).
ToggleParts MakeToggle(GameObject& parent, std::string name, const Place& place, const Look& background,
                       const Look& checkmark, const TextStyle& labelStyle, std::string_view label,
                       ToggleGroup* group = nullptr, bool isOn = false);

struct InputFieldParts {
  InputField* field = nullptr;
  Image* background = nullptr;
  Text* text = nullptr;         // the child "Text"
  Text* placeholder = nullptr;  // the child "Placeholder" (the style's colour at half alpha)
};
InputFieldParts MakeInputField(GameObject& parent, std::string name, const Place& place, const Look& background,
                               const TextStyle& style, std::string_view placeholder, int characterLimit = 0);

struct SliderParts {
  Slider* slider = nullptr;
  Image* background = nullptr;  // the slider's own image: the track
  Image* fill = nullptr;        // "Fill Area/Fill"
  Image* handle = nullptr;      // "Handle Slide Area/Handle", of handleSize
};
SliderParts MakeSlider(GameObject& parent, std::string name, const Place& place, const Look& track,
                       const Look& fill, const Look& handle, Vector2 handleSize, float minValue = 0,
                       float maxValue = 1, float value = 0);

// A scroll bar with its handle ("Sliding Area/Handle"); hand it to a scroll view.
Scrollbar* MakeScrollbar(GameObject& parent, std::string name, const Place& place, ScrollbarDirection direction,
                         const Look& track, const Look& handle);

enum class ContentLayout { None, Vertical, Horizontal, Grid };

struct ScrollViewParts {
  ScrollRect* scroll = nullptr;
  Image* background = nullptr;        // the scroll view's own image: it takes the drags
  RectTransform* viewport = nullptr;  // "Viewport", filling the view, clipping with a rect mask
  RectTransform* content = nullptr;   // "Viewport/Content"
  LayoutGroup* layout = nullptr;      // on the content; none for ContentLayout::None
  // The layout as a grid (cell size, spacing, constraint); none for other layouts.
  GridLayoutGroup* grid() const { return dynamic_cast<GridLayoutGroup*>(layout); }
};
// A scroll view along one axis (vertical: content anchored to the top, as
// wide as the view; horizontal: anchored to the left, as tall as the view).
// With a layout, a content-size fitter sizes the content along the scroll
// axis to its children. A recycling list places its cells itself: make the
// view with ContentLayout::None and add a RecyclingScrollList to
// parts.scroll's object.
ScrollViewParts MakeScrollView(GameObject& parent, std::string name, const Place& place, bool vertical,
                               ContentLayout layout, const Look& background);

}  // namespace engine::ui
