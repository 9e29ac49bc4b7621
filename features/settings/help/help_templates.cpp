// The two help popups' templates, built in code: the full-screen help (one
// picture at a time with a next button shown as a picture) and the small help
// popup (title, page counter, the three page layouts, a next button and X).
#include <string>

#include "app/ui/popup_templates.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/settings/help/help_assist.h"
#include "features/settings/help/popup_help_assist.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

// A right-pointing arrow on a round-cornered plate: the next button's picture.
std::shared_ptr<engine::Sprite> ArrowSprite() {
  constexpr int kSize = 32;
  std::vector<engine::Color32> px(kSize * kSize, {40, 90, 200, 255});
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // dy is the row's distance from the middle: 1 for rows 15 and 16, 16 for rows 0 and 31, so
      // the arrow's upper and lower halves mirror each other. A row is white from x = 10 for 14 -
      // dy pixels: 13 pixels at dy 1, a single one at dy 13 (rows 3 and 28), none beyond that.
      const int dy = y < kSize / 2 ? kSize / 2 - y : y - kSize / 2 + 1;
      if (x >= 10 && x < 24 && x - 10 < 14 - dy) px[static_cast<size_t>(y * kSize + x)] = {255, 255, 255, 255};
    }
  auto tex = std::make_shared<engine::Texture>(kSize, kSize, px);
  return engine::Sprite::Create(tex, engine::Rect(0, 0, kSize, kSize), {0.5f, 0.5f}, 100, engine::Vector4(0, 0, 0, 0));
}

// Starts empty; the popup fills in the text later. Raycasts are off so that a label does not take
// a tap meant for a control under it.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size) {
  engine::Text* text = ui::MakeText(parent, std::move(name), place, {.size = size}, "");
  text->SetRaycastTarget(false);
  return text;
}

// The result goes into the popup's btnOk, the field HelpPopup::OnClickOverride compares a tap with
// to turn the page. Each call draws a new arrow sprite.
ButtonCache NextButton(GameObject& parent, const Place& place) {
  return ButtonCache(MakePopupButton(parent, "BtnOk", place, ui::Look::Simple(ArrowSprite())));
}

ButtonCache CloseButton(GameObject& parent, const Place& place) {
  ButtonCache x(MakePopupButton(parent, "BtnX", place, ui::Look::Of(Color(0.8f, 0.3f, 0.3f, 1)), 28, "X"));
  x.label = nullptr;  // the X keeps its mark
  return x;
}

// Fills in the base fields that both popups need and returns the panel for the caller to add its
// widgets to. The blind is made before the contents, so it comes earlier among root's children
// than the panel it lies behind.
GameObject* Panel(GameObject& root, Popup& pop, engine::Vector2 size) {
  ui::SetPlace(root, Place::Fill());
  pop.popupBase = &root;
  pop.blindBase = ui::MakeImage(root, "Blind", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.7f)))->gameObject();
  GameObject* contents =
      ui::MakeImage(root, "Contents", Place::Center(size), ui::Look::Of(Color(0.12f, 0.14f, 0.2f, 1)))->gameObject();
  pop.contentsBase = contents;
  return contents;
}

void BuildFullHelp(GameObject& root) {
  auto* pop = root.AddComponent<FullHelpPopup>();
  GameObject* contents = Panel(root, *pop, {1080, 620});
  GameObject* imageBase = ui::MakeChild(*contents, "ImageBase", Place::Center({1040, 520}, {0, 20}));
  pop->imageBase = imageBase;
  pop->image = ui::MakeRawImage(*imageBase, "Image", Place::Center({1040, 520}), nullptr);
  // The generated pictures are drawn at their own size; the scale fits the
  // panel's picture area.
  pop->imageScale = {1.0f, 1.0f};
  // The picture area spans y -240 to 280 and this button -296 to -224, so they overlap by 16
  // units; the button is made after the picture.
  pop->btnOk = NextButton(*contents, Place::Center({72, 72}, {480, -260}));
  pop->btnX = CloseButton(*contents, Place::Center({52, 52}, {510, 280}));
}

void BuildHelp(GameObject& root) {
  auto* pop = root.AddComponent<HelpPopup>();
  GameObject* contents = Panel(root, *pop, {900, 560});
  GameObject* titleBase = ui::MakeChild(*contents, "TitleBase", Place::Center({760, 56}, {0, 240}));
  pop->titleBase = titleBase;
  pop->title = Label(*titleBase, "Title", Place::Fill(), 32);
  // HelpPopup::OnBuild writes the title through popupTitle, so both fields must point to the same
  // label.
  pop->popupTitle = pop->title;
  pop->pageLabel = Label(*contents, "Page", Place::Center({200, 36}, {0, -240}), 24);

  // The three layouts share one 860 by 420 area, y -210 to 210, between the title (down to 212)
  // and the page label (up to -222). ShowPage leaves one of them active for each page.
  GameObject* one = ui::MakeChild(*contents, "OneImage", Place::Center({860, 420}, {0, 0}));
  pop->oneImage_obj = one;
  pop->oneImage_img = ui::MakeRawImage(*one, "Image", Place::Center({400, 280}, {0, 50}), nullptr);
  pop->oneImage_description = Label(*one, "Description", Place::Center({820, 100}, {0, -150}), 24);

  GameObject* two = ui::MakeChild(*contents, "TwoImage", Place::Center({860, 420}, {0, 0}));
  pop->twoImage_obj = two;
  // At 380 wide, the pictures cover x -390 to -10 and 10 to 390, which leaves 20 units between
  // them.
  pop->twoImageLeft_img = ui::MakeRawImage(*two, "Left", Place::Center({380, 280}, {-200, 50}), nullptr);
  pop->twoImageRight_img = ui::MakeRawImage(*two, "Right", Place::Center({380, 280}, {200, 50}), nullptr);
  pop->twoImage_description = Label(*two, "Description", Place::Center({820, 100}, {0, -150}), 24);

  GameObject* none = ui::MakeChild(*contents, "NoImage", Place::Center({860, 420}, {0, 0}));
  pop->noImage_obj = none;
  pop->noImage_description = Label(*none, "Description", Place::Center({820, 380}), 26);

  pop->btnOk = NextButton(*contents, Place::Center({64, 64}, {390, -230}));
  pop->btnX = CloseButton(*contents, Place::Center({52, 52}, {420, 250}));
}

}  // namespace

void RegisterHelpTemplates() {
  // Templates are registered under basePath plus the popup's name, while the openers pass the bare
  // kPopup. This has to run before the first help popup is opened.
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + HelpAssist::kPopup, &BuildFullHelp);
  engine::Resources::RegisterTemplate(base + PopupHelpAssist::kPopup, &BuildHelp);
}

}  // namespace gn
