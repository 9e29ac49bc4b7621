#include "features/card_book/ticket/select_card_templates.h"

#include <string>

#include "app/ui/popup_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/profile.h"
#include "features/card/card_widget_templates.h"
#include "features/card_book/emblem.h"
#include "features/card_book/ticket/select_card_item.h"
#include "features/card_book/ticket/select_card_popup.h"
#include "features/card_book/ticket/special_card_ticket_popup.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

constexpr float kColumnStep = 150;
constexpr float kRowStep = 200;
// The list's frame and the scrolled area inside it, below the title.
constexpr engine::Vector2 kListFrame{760, 600};
constexpr float kListInset = 20, kListTop = 80;
// The vertical places inside the scrolled contents, from their top: the
// first header under the ticket line, the items under the headers. One
// header's room (234 between sections) holds a header and a row of items.
constexpr float kFirstHeaderY = -36, kHeaderHeight = 44, kItemBaseY = -88;
constexpr engine::Vector2 kItemSize{130, 170};
// Four columns centred in the scrolled width.
constexpr float kListWidth = kListFrame.x - 2 * kListInset;
constexpr float kItemLeft = (kListWidth - 3 * kColumnStep - kItemSize.x) / 2;

// A card item: its button on the item's own object (the list reads the
// index from the button's name), the small card, and the lock with its
// countdown over it.
GameObject* BuildCardItem(GameObject& parent) {
  GameObject* item = ui::MakeChild(parent, "Item", Place::Anchored({0, 1}, kItemSize, {kItemLeft, 0}));
  ui::AddImage(*item, ui::Look::Of(Color(1, 1, 1, 0.01f)));
  auto* button = item->AddComponent<engine::Button>();
  auto* view = item->AddComponent<SelectCardItem>();
  view->baseButton = button;
  if (GameObject* card = engine::Resources::Load(CardWidgetTemplateNames::kCardSmall)) {
    GameObject* made = engine::Object::Instantiate(card, item->transform());
    made->SetName("Card");
    made->SetActive(true);
    view->cardView = made->GetComponent<CardSmallView>();
  }
  GameObject* lock = ui::MakeChild(*item, "Lock", Place::Fill());
  ui::AddImage(*lock, ui::Look::Of(Color(0, 0, 0, 0.6f)));
  view->remainText = ui::MakeText(*lock, "Remain", Place::Fill(), {.size = 18}, "");
  lock->SetActive(false);
  view->lockObject = lock;
  item->SetActive(false);
  return item;
}

// An artist header: the artist's name and position, and the ticket line.
GameObject* BuildArtistHeader(GameObject& parent) {
  GameObject* header = ui::MakeChild(parent, "EachArtist", Place::Anchored({0.5f, 1}, {700, kHeaderHeight}));
  ui::AddImage(*header, ui::Look::Of(Color(1, 1, 1, 0.08f)));
  auto* view = header->AddComponent<EachArtist>();
  // A group's name and a member's number on one line in the name's room.
  view->artistName = ui::MakeText(*header, "Name", Place::Anchored({0, 0.5f}, {380, 40}, {200, 0}),
                                  {.size = 22, .alignment = engine::TextAnchor::MiddleLeft}, "");
  view->posName = ui::MakeText(*header, "Position", Place::Anchored({0, 0.5f}, {200, 40}, {500, 0}),
                               {.size = 20, .alignment = engine::TextAnchor::MiddleLeft}, "");
  view->ticketCount = ui::MakeText(*header, "Ticket", Place::Anchored({0.5f, 1}, {700, 36}, {0, 36}), {.size = 20}, "");
  header->SetActive(false);
  return header;
}

// The card list: the frame with the title and X over a clipped vertical
// scroll view. The scroll view's contents are the popup's contents base, so
// the headers made under it and the item base scroll together and the
// contents height the popup sets is the scrolled height.
void BuildCardListPopup(GameObject& root) {
  auto* pop = root.AddComponent<SelectCardPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& frame = *pop->contentsBase.get();
  ui::RectOf(frame)->SetSizeDelta(kListFrame);
  const float titleY = kListFrame.y / 2 - kListTop / 2;
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, titleY});
  ui::RectOf(*pop->iconBase)->SetAnchoredPosition({0, titleY});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({kListFrame.x / 2 - 40, titleY});
  pop->btnOk.gameObject->SetActive(false);
  pop->btnOk = ButtonCache();
  pop->messageBase->SetActive(false);
  pop->background = frame.GetComponent<engine::Image>();
  ui::ScrollViewParts scroll =
      ui::MakeScrollView(frame, "Scroll", Place::Fill(kListInset, kListInset, kListTop, kListInset), true,
                         ui::ContentLayout::None, ui::Look::Of(Color(0, 0, 0, 0.2f)));
  GameObject& contents = *scroll.content->gameObject();
  scroll.content->SetSizeDelta({0, kListFrame.y - kListTop - kListInset});
  pop->contentsBase = &contents;
  GameObject* items = ui::MakeChild(contents, "ItemBase", Place::Anchored({0, 1}, {kListWidth, 10}, {0, kItemBaseY}));
  pop->itemBase = items;
  pop->itemType = BuildCardItem(*items);
  pop->eachArtist = BuildArtistHeader(contents);
  pop->itemColumnCount = 4;
  pop->itemInterval = {kColumnStep, kRowStep};
  // Room for the first header and a partly filled last row; full rows and
  // further headers add theirs.
  pop->defaultContentsHeight = -kItemBaseY + kItemSize.y + 10;
  pop->defaultItemBasePosY = kItemBaseY;
  pop->defaultArtistBasePosY = kFirstHeaderY;
}

void BuildCardDetailPopup(GameObject& root) {
  auto* pop = root.AddComponent<SelectCardDetailPopup>();
  BuildPopupFrame(root, *pop, true, 1);
  // The title over the card and the back and take buttons under it, none
  // of them covered by the card.
  ui::RectOf(*pop->contentsBase)->SetSizeDelta({640, 560});
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, 245});
  ui::RectOf(*pop->iconBase)->SetAnchoredPosition({0, 245});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({280, 245});
  ui::RectOf(*pop->btnOk.gameObject)->SetAnchoredPosition({130, -215});
  ui::RectOf(*pop->btnCancel.gameObject)->SetAnchoredPosition({-130, -215});
  // The frame's contents base is the "Contents" child the opener fills;
  // it holds the large card as "Card/CardLarge".
  pop->messageBase->SetActive(false);
  GameObject* holder = ui::MakeChild(*pop->contentsBase, "Card", Place::Center({360, 330}, {0, 20}));
  if (GameObject* card = engine::Resources::Load(CardWidgetTemplateNames::kCardLarge)) {
    GameObject* made = engine::Object::Instantiate(card, holder->transform());
    made->SetName("CardLarge");
    made->SetActive(true);
  }
}

// The ticket confirmation: the group's emblem and name over the held count,
// the message with the tickets spent, Cancel and OK.
void BuildTicketPopup(GameObject& root) {
  auto* pop = root.AddComponent<SpecialCardTicketPopup>();
  BuildPopupFrame(root, *pop, true, 1);
  GameObject& contents = *pop->contentsBase.get();
  ui::RectOf(contents)->SetSizeDelta({640, 520});
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, 210});
  ui::RectOf(*pop->iconBase)->SetAnchoredPosition({0, 210});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({290, 225});
  ui::RectOf(*pop->btnOk.gameObject)->SetAnchoredPosition({130, -205});
  ui::RectOf(*pop->btnCancel.gameObject)->SetAnchoredPosition({-130, -205});
  GameObject* group = ui::MakeChild(contents, "Profile", Place::Center({120, 120}, {0, 110}));
  auto* profile = group->AddComponent<Profile>();
  // The loaded emblem is sized as the face, clear of the texts under it
  // (a face stretched over its parent would grow by the emblem's size).
  profile->face = ui::MakeRawImage(*group, "Face", Place::Center({120, 120}), nullptr);
  profile->imageWidth = profile->imageHeight = 120;
  profile->profileName = ui::MakeText(contents, "GroupName", Place::Center({560, 44}, {0, 24}), {.size = 26}, "");
  pop->profile = profile;
  pop->ticketCount = ui::MakeText(contents, "TicketCount", Place::Center({560, 40}, {0, -20}), {.size = 22}, "");
  ui::RectOf(*pop->messageBase)->SetAnchoredPosition({0, -122});
}

}  // namespace

void RegisterSelectCardTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + std::string(SelectCardPopup::kName), &BuildCardListPopup);
  engine::Resources::RegisterTemplate(base + std::string(SelectCardDetailPopup::kName), &BuildCardDetailPopup);
  engine::Resources::RegisterTemplate(base + std::string(SpecialCardTicketPopup::kName), &BuildTicketPopup);
}

}  // namespace gn
