/*
 * Builds the object tree of the card choice popup and registers the builder under the popup's
 * resource path. BuildPopup makes the common frame and then three sections, the theme list, the
 * chosen card and the portrait, and stores their parts in the fields of the popup and its
 * chosen-card view. The theme cell and, inside it, the card are inactive patterns that live in the
 * tree itself. When the builder ends, only the list section is showing. The card widget templates
 * have to be registered before the builder runs, or the placeholder pictures and large cards are
 * left out.
 */
#include "features/card_book/point_reward/point_reward_templates.h"

#include <memory>
#include <string>

#include "app/ui/popup_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/material.h"
#include "engine/scene/resources.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_widget_templates.h"
#include "features/card_book/point_reward/point_reward_card_select_popup.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

// The popup's contents are 1000 by 600, and a cell's 900 leaves 100 of that width for margins.
constexpr engine::Vector2 kContents{1000, 600};
constexpr float kCellWidth = 900;
const Color kPanel(0.12f, 0.13f, 0.19f, 1);
const Color kCell(1, 1, 1, 0.06f);
const Color kBlue(0.2f, 0.55f, 0.95f, 1);
const Color kGrey(0.45f, 0.48f, 0.55f, 1);

// Makes a picture with no texture that is switched off, so nothing is drawn until a texture
// arrives and it is enabled. It ignores raycasts, so a tap on it reaches the button beneath.
engine::RawImage* Picture(GameObject& parent, std::string name, const Place& place) {
  engine::RawImage* image = ui::MakeRawImage(parent, std::move(name), place, nullptr);
  image->SetRaycastTarget(false);
  image->SetEnabled(false);
  return image;
}

// The label starts empty; the caller sets it through the returned parts or hands it to the popup.
ui::ButtonParts Button(GameObject& parent, std::string name, const Place& place, Color color, int size = 24) {
  return ui::MakeButton(parent, std::move(name), place, ui::Look::Of(color), {.size = size}, "");
}

// One offered card: photo, collection frame, effect and mark over a button.
GameObject* BuildCard(GameObject& parent) {
  const engine::Vector2 size = CardPointRewardView::BasicSize;
  GameObject* root = ui::MakeChild(parent, "Card", Place::Anchored({0, 1}, size));
  // An almost invisible image that gives the card an area to tap. The pictures above it take no
  // raycasts, so without it the button would have nothing to be hit on.
  ui::AddImage(*root, ui::Look::Of(Color(1, 1, 1, 0.01f)));
  auto* button = root->AddComponent<engine::Button>();
  auto* card = root->AddComponent<CardPointRewardView>();
  card->Button = button;
  // The small card's placeholder pictures until the card's own arrive.
  if (GameObject* small = engine::Resources::Load(CardWidgetTemplateNames::kCardSmall))
    if (auto* look = small->GetComponent<CardSmallView>()) {
      card->photoTexture = look->photoTexture;
      card->tierTexture = look->tierTexture;
    }
  // The three pictures share the card's full size and centre, so they lie exactly over each other.
  card->photo = Picture(*root, "Photo", Place::Center(size));
  card->tier = Picture(*root, "Tier", Place::Center(size));
  card->effectImage = Picture(*root, "Effect", Place::Center(size));
  card->materialAdd = std::make_shared<engine::Material>("UI/Additive");
  card->materialAddStencil = std::make_shared<engine::Material>("UI/Additive Stencil");
  card->materialGray = std::make_shared<engine::Material>("UI/Gray");
  card->materialGrayStencil = std::make_shared<engine::Material>("UI/Gray Stencil");
  // The card is a pattern inside the live tree; left active it would show up as an empty card.
  root->SetActive(false);
  return root;
}

// One theme: the group's name and the theme's name picture over its cards.
GameObject* BuildCell(GameObject& parent) {
  // The cell is 180 high: the name row takes 34 from 4 below the top, and the cards take 130 from
  // 42 below it, which ends at 172.
  GameObject* root = ui::MakeChild(parent, "Cell", Place::Anchored({0, 1}, {kCellWidth, 180}));
  ui::AddImage(*root, ui::Look::Of(kCell));
  auto* cell = root->AddComponent<PointRewardDetailCellview>();
  cell->layoutElement = root->AddComponent<engine::LayoutElement>();
  cell->artistNameText = ui::MakeText(*root, "ArtistName", Place::Anchored({0, 1}, {300, 34}, {20, -4}),
                                      {.size = 22, .alignment = engine::TextAnchor::MiddleLeft}, "");
  cell->themeName = Picture(*root, "ThemeName", Place::Anchored({1, 1}, {240, 34}, {-20, -4}));
  GameObject* cards = ui::MakeChild(*root, "Cards", Place::Anchored({0, 1}, {kCellWidth - 40, 130}, {20, -42}));
  cell->cardParent = cards;
  cell->cardPrefab = BuildCard(*cards);
  // Seven columns of 122 need 854, which fits the 860 of the Cards box. A wider step or another
  // column needs a wider box too.
  cell->columnCount = 7;
  cell->cardStep = {122, 140};
  root->SetActive(false);
  return root;
}

// Fills an empty root. The frame comes first, because it creates the contents, title, message and
// buttons that the next lines reach through the popup's fields.
void BuildPopup(GameObject& root) {
  auto* pop = root.AddComponent<PointRewardCardSelectPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& contents = *pop->contentsBase.get();
  ui::RectOf(contents)->SetSizeDelta(kContents);
  // This popup has no ok button. The frame's one is hidden before its cache is emptied, since the
  // cache is the only way to reach it here.
  pop->btnOk.gameObject->SetActive(false);
  pop->btnOk = ButtonCache();
  pop->messageBase->SetActive(false);
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, 262});
  // The offset mirrors that of the back button made further down: 462 and -462 at the same height
  // of 262.
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({462, 262});
  pop->hideButtonObj.emplace_back(pop->btnX.gameObject.get());

  // The list of the offered themes and the later button.
  GameObject* list = ui::MakeChild(contents, "CardList", Place::Fill(0, 0, 70, 0));
  pop->cardListObj = list;
  auto scroll = ui::MakeScrollView(*list, "Scroll", Place::Fill(40, 40, 0, 90), true, ui::ContentLayout::None,
                                   ui::Look::Of(Color(0, 0, 0, 0.2f)));
  // The scroll content is both the parent for the cells and the home of the pattern cell, so its
  // children include one that is not a real theme.
  pop->detailParent = scroll.content->gameObject();
  pop->itemPrefab = BuildCell(*scroll.content->gameObject());
  auto later = Button(*list, "BtnLater", Place::Anchored({0.5f, 0}, {260, 64}, {0, 14}), kGrey);
  // Despite its name the field holds the button's label, not the button.
  pop->btnLater = later.label;

  // The chosen card large with take, detail and back.
  GameObject* chosen = ui::MakeChild(contents, "CardSelect", Place::Fill(0, 0, 70, 0));
  pop->cardSelectObj = chosen;
  auto* view = chosen->AddComponent<PointRewardCardSeletView>();
  pop->cardSelectView = view;
  // Works on a copy, so the position and scale set below do not touch the shared template. If the
  // template is not registered, the section is built without a card and cardLargeView stays unset,
  // so code using it has to allow for that.
  if (GameObject* large = engine::Resources::Load(CardWidgetTemplateNames::kCardLarge)) {
    GameObject* made = engine::Object::Instantiate(large, chosen->transform());
    made->SetName("CardLarge");
    made->SetActive(true);
    ui::RectOf(*made)->SetAnchoredPosition({-160, 0});
    made->transform()->SetLocalScale({1.45f, 1.45f, 1});
    view->cardLargeView = made->GetComponent<CardLargeView>();
  }
  // The three buttons stand in a column at 90, 0 and -90, right of the card, which sits 160 left
  // of the centre.
  auto use = Button(*chosen, "BtnUse", Place::Center({260, 72}, {260, 90}), kBlue, 26);
  auto detail = Button(*chosen, "BtnDetail", Place::Center({260, 64}, {260, 0}), kGrey);
  auto back = Button(*chosen, "BtnBack", Place::Center({260, 64}, {260, -90}), kGrey);
  view->btnUse = use.button;
  view->btnDetail = detail.button;
  view->btnCancel = back.button;
  pop->btnUseText = use.label;
  // These two labels are plain signs that need no translation, so they are set here. The labels of
  // the use and later buttons stay empty and are handed to the popup.
  detail.label->SetText("i");
  back.label->SetText("<");

  // The on-screen back of the list and the chosen card, top left.
  auto btnBack = Button(contents, "BtnBack", Place::Center({52, 52}, {-462, 262}), kGrey, 28);
  btnBack.label->SetText("<");
  pop->btnBack = btnBack.button;
  pop->hideButtonObj.emplace_back(btnBack.button->gameObject());

  // The full-screen portrait with its title; a tap anywhere returns.
  GameObject* portrait = ui::MakeImage(root, "Portrait", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.92f)))->gameObject();
  pop->cardPortaitView = portrait;
  // Its listeners, like the other buttons', are added by the popup on each build.
  portrait->AddComponent<engine::Button>();

  pop->portraitTitle = ui::MakeText(*portrait, "Title", Place::Anchored({0.5f, 1}, {800, 50}, {0, -20}), {.size = 30}, "");
  // A second copy of the large card, so that the portrait's scale of 1.6 does not disturb the
  // chosen card's 1.45. It is stored in the chosen-card view, not in the popup.
  if (GameObject* large = engine::Resources::Load(CardWidgetTemplateNames::kCardLarge)) {
    GameObject* made = engine::Object::Instantiate(large, portrait->transform());
    made->SetName("PortraitCard");
    made->SetActive(true);
    ui::RectOf(*made)->SetAnchoredPosition({0, -20});
    made->transform()->SetLocalScale({1.6f, 1.6f, 1});
    view->portraitCardLargeView = made->GetComponent<CardLargeView>();
  }
  // Both sections are hidden once they are complete, which leaves the list as the first thing
  // shown.
  chosen->SetActive(false);
  portrait->SetActive(false);
}

}  // namespace

// Hands over the builder function, not a finished tree. The key is the popup base path joined with
// the popup's own name, so renaming either moves the template.
void RegisterPointRewardTemplates() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(PointRewardCardSelectPopup::kName),
                                      &BuildPopup);
}

}  // namespace gn
