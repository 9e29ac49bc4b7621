/*
 * Builds the picture view and the nickname view in code. Each builder makes the child objects
 * under a holder, wires them into the fields of the component on that holder and returns the
 * component. Parts that mark a state start hidden. The graphics made here have their raycast
 * target off, so they do not catch presses themselves.
 */
#include "features/account/player/profile_view_template.h"

#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/nick_name.h"
#include "features/account/player/profile.h"

namespace gn {
namespace {

namespace ui = engine::ui;
using engine::Color;
using ui::Place;

// A square ring `size` pixels wide with a border of `border`: the tier
// frame keeps its size when the view sets it at its native size.
std::shared_ptr<engine::Sprite> RingSprite(int size, int border, engine::Color32 color) {
  // Starts fully transparent, so the picture shows through the middle. With size 96 and border 4,
  // columns and rows 0 to 3 and 92 to 95 get the colour.
  std::vector<engine::Color32> pixels(static_cast<size_t>(size * size), {0, 0, 0, 0});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (x < border || y < border || x >= size - border || y >= size - border)
        pixels[static_cast<size_t>(y * size + x)] = color;
  auto texture = std::make_shared<engine::Texture>(size, size, pixels);
  // The rectangle covers the whole texture, which makes the sprite's native size equal to `size`.
  return engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)));
}

// The label is a child of the coloured box, so switching the box on or off takes the label along.
// The badge starts inactive and stays unseen until something activates it.
engine::Image* Badge(engine::GameObject& parent, const char* name, Place place, Color color, const char* label) {
  engine::Image* image = ui::MakeImage(parent, name, place, ui::Look::Of(color));
  image->SetRaycastTarget(false);
  engine::Text* text = ui::MakeText(*image->gameObject(), "Label", Place::Fill(), {.size = 16}, label);
  text->SetRaycastTarget(false);
  image->gameObject()->SetActive(false);
  return image;
}

}  // namespace

Profile* BuildProfileView(engine::GameObject& parent, std::string name, engine::Vector2 size,
                          engine::Vector2 position, bool withName) {
  engine::GameObject* holder = ui::MakeChild(parent, std::move(name), Place::Center(size, position));
  auto* view = holder->AddComponent<Profile>();
  // Taken from the width alone, with a fraction cut off: the rings are square, so `size` is
  // expected to be square too.
  const int side = static_cast<int>(size.x);
  // Twelve less than the holder leaves 6 on each side, which the 4 or 6 wide ring fills without
  // covering the picture. A holder of 96 gets a face of 84.
  view->face = ui::MakeRawImage(*holder, "Face", Place::Center({size.x - 12, size.y - 12}), nullptr);
  view->face->SetRaycastTarget(false);
  view->faceTexture = Profile::MakeEmptyFace();
  view->imageWidth = side - 12;
  view->imageHeight = side - 12;
  // The position in this list is the index that UpdateTier takes; the view starts with sprite 0.
  view->tierSprites = {RingSprite(side, 4, {120, 130, 150, 255}), RingSprite(side, 6, {255, 200, 60, 255})};
  view->tier = ui::MakeImage(*holder, "Tier", Place::Center(size), ui::Look::Simple(view->tierSprites[0]));
  view->tier->SetRaycastTarget(false);
  view->tierMajor = Badge(*holder, "Major", Place::Anchored({0, 1}, {40, 24}, {0, 0}), Color(0.3f, 0.45f, 0.9f, 1),
                          "+");
  // In the lower left corner: the picture itself stays in view.
  view->locking = Badge(*holder, "Lock", Place::Anchored({0, 0}, {48, 24}, {2, 2}), Color(0.1f, 0.1f, 0.12f, 0.85f),
                        "LOCK");
  view->newItem = Badge(*holder, "New", Place::Anchored({1, 1}, {48, 24}, {0, 0}), Color(0.9f, 0.25f, 0.3f, 1),
                        "NEW");
  // Without a name the field stays unset, so code that uses profileName must allow for that.
  if (withName) {
    view->profileName = ui::MakeText(*holder, "Name", Place::Anchored({0.5f, 0}, {size.x + 140, 28}, {0, -18}),
                                     {.size = 16}, "");
    view->profileName->SetRaycastTarget(false);
  }
  return view;
}

NickName* BuildNickNameView(engine::GameObject& parent, std::string name, const Place& place, int fontSize) {
  engine::GameObject* holder = ui::MakeChild(parent, std::move(name), place);
  auto* view = holder->AddComponent<NickName>();
  const ui::TextStyle style{.size = fontSize, .alignment = engine::TextAnchor::MiddleLeft};
  // Captures the style by reference, which holds because the helper is not used after this
  // function returns.
  auto text = [&style](engine::GameObject& at, const Place& where) {
    engine::Text* t = ui::MakeText(at, "Text", where, style, "");
    t->SetRaycastTarget(false);
    t->SetSupportRichText(true);
    t->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    return t;
  };
  view->normal = ui::MakeChild(*holder, "Normal", Place::Fill());
  // The plain text goes into the list first and the special one second; keep that order when
  // adding texts.
  view->nickname.emplace_back(text(*view->normal, Place::Fill()));
  view->special = ui::MakeChild(*holder, "Special", Place::Fill());
  // The icon is a little larger than the letters: font size 20 gives a side of 24, and 28 is
  // passed to the Fill of the text beside it.
  const float side = static_cast<float>(fontSize) + 4;
  engine::GameObject* mark = ui::MakeChild(*view->special, "SpecialUser", Place::Anchored({0, 0.5f}, {side, side}));
  auto* special = mark->AddComponent<SpecialUser>();
  const int iconSide = static_cast<int>(side);
  special->defaultIcon = engine::Texture::Filled(iconSide, iconSide, {255, 215, 90, 255});
  special->iconImage = ui::MakeRawImage(*mark, "Icon", Place::Center({side, side}), special->defaultIcon);
  special->iconImage->SetRaycastTarget(false);
  // The effects behind the name: a warm and a cool glow.
  for (const Color glow : {Color(1, 0.8f, 0.3f, 0.3f), Color(0.4f, 0.7f, 1, 0.3f)}) {
    engine::Image* fx = ui::MakeImage(*view->special, "Effect", Place::Fill(), ui::Look::Of(glow));
    fx->SetRaycastTarget(false);
    // Moved to the front of the sibling order to lie behind the icon and the name. The second glow
    // therefore ends up before the first in the tree, while fxList keeps the order of creation.
    fx->transform()->SetSiblingIndex(0);
    fx->gameObject()->SetActive(false);
    special->fxList.emplace_back(fx->gameObject());
  }
  view->specialUser = special;
  view->nickname.emplace_back(text(*view->special, Place::Fill(side + 4)));
  // A new view shows the plain name; the special branch is complete but inactive.
  view->special->SetActive(false);
  return view;
}

}  // namespace gn
