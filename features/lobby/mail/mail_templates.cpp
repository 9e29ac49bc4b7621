// The mail box's popups as templates: the list with its row template, and the
// contents popup (also the refund notice). Sizes, sprites and the row height
// are set here, in one place.

#include <string>
#include <vector>

#include "app/ui/popup_templates.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/layout.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/ui_builder.h"
#include "features/lobby/mail/message_contents_popup.h"
#include "features/lobby/mail/message_list_popup.h"

namespace gn {
namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

// Builds the mail popups from code. A builder adds the popup component to the root, has the shared
// frame made, widens it, then creates the child objects and stores them in the popup's public
// fields. Those fields are how the popups reach their parts, apart from one button that is found
// by its object name, so names and child order matter here as well as the fields. The contents
// popup skips a part whose field is empty. The row height below serves both the row template and
// the list that spaces the rows.
constexpr float kRowHeight = 104;

// A round badge of one colour with a lighter ring: the mail type and gift
// pictures are told apart by colour.
std::shared_ptr<engine::Sprite> Badge(Color32 fill, int size = 64) {
  // Starting from transparent pixels keeps the corners outside the circle clear.
  std::vector<Color32> px(static_cast<size_t>(size * size), Color32(0, 0, 0, 0));
  // For size 64 the centre is 31.5 and the radius 31, so the leftmost pixel of a middle row, about
  // 31.5 away, stays clear and the circle never touches the texture's edge.
  const float c = (size - 1) / 2.0f, r = size / 2.0f - 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x - c, y - c);
      // The outer four units are the white ring: at size 64 a distance up to 27 takes the fill,
      // above 27 and up to 31 takes white.
      if (d <= r) px[static_cast<size_t>(y * size + x)] = d > r - 4 ? Color32(255, 255, 255, 255) : fill;
    }
  auto tex = std::make_shared<engine::Texture>(size, size, px);
  // The rect spans the whole texture, so the sprite's native size follows the badge size. The
  // contents popup relies on this when it sizes the gift picture.
  return engine::Sprite::Create(tex, engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)));
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size, Color color = Color::white(),
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = align}, "");
  // Labels let touches through, so a tap on a row's title reaches the detail button that fills the
  // row.
  t->SetRaycastTarget(false);
  return t;
}

// Widens the notice frame's panel and moves its title, OK and X to the new edges.
void Widen(Popup& pop, engine::Vector2 size) {
  // The frame must be built before this runs, since contentsBase is dereferenced here. The title,
  // icon and buttons may be absent and are then skipped.
  auto* panel = ui::RectOf(*pop.contentsBase);
  panel->SetSizeDelta(size);
  // Edges are half the size away from the centre: a 980 by 600 panel puts the title at y 260, X at
  // (458, 268) and OK at (340, -250).
  const float top = size.y / 2, bottom = -size.y / 2;
  if (pop.titleBase) ui::RectOf(*pop.titleBase)->SetAnchoredPosition({0, top - 40});
  if (pop.iconBase) ui::RectOf(*pop.iconBase)->SetAnchoredPosition({0, top - 40});
  if (pop.btnX.gameObject) ui::RectOf(*pop.btnX.gameObject)->SetAnchoredPosition({size.x / 2 - 32, top - 32});
  if (pop.btnOk.gameObject) ui::RectOf(*pop.btnOk.gameObject)->SetAnchoredPosition({size.x / 2 - 150, bottom + 50});
}

void BuildRow(GameObject& templates, MessageListPopup& pop) {
  // At 880 the row is a little narrower than the 900 wide list area made in BuildList.
  GameObject* go = ui::MakeChild(templates, "MessageItem", Place::Anchored({0.5f, 1}, {880, kRowHeight}));
  auto* row = go->AddComponent<MessageItem>();
  // The detail button fills the row and is made before the other parts, so in child order they lie
  // over it and the smaller buttons keep their own touches.
  auto detail = ui::MakeButton(*go, "BtnDetail", Place::Fill(6, 6, 4, 4), ui::Look::Of(Color(0.2f, 0.23f, 0.33f, 1)), {}, "");
  row->btnDetail = detail.button;
  row->imageType = ui::MakeImage(*go, "Type", Place::Anchored({0, 0.5f}, {64, 64}, {50, 0}), ui::Look::Of(Color::white()));
  row->imageType->SetRaycastTarget(false);
  // Notice, gift, reward, compensation, other: the type's value picks the picture.
  for (Color32 c : {Color32(90, 160, 240), Color32(240, 120, 170), Color32(250, 190, 60), Color32(110, 200, 120),
                    Color32(170, 140, 230), Color32(150, 150, 160)})
    row->typeSprites.push_back(Badge(c));
  row->title = Label(*go, "Title", Place::Anchored({0, 1}, {440, 40}, {130, -14}), 26, Color::white(),
                     engine::TextAnchor::MiddleLeft);
  row->sender = Label(*go, "Sender", Place::Anchored({0, 0}, {440, 32}, {130, 14}), 20, Color(0.75f, 0.8f, 0.9f, 1),
                      engine::TextAnchor::MiddleLeft);
  row->remainingTime = Label(*go, "RemainingTime", Place::Anchored({1, 1}, {200, 32}, {-270, -26}), 20,
                             Color(1, 0.85f, 0.4f, 1), engine::TextAnchor::MiddleRight);
  // Both time labels have the same anchor, size and offset, so only one of them can be shown at a
  // time without overlap.
  row->expiredTime = Label(*go, "ExpiredTime", Place::Anchored({1, 1}, {200, 32}, {-270, -26}), 20,
                           Color(0.9f, 0.4f, 0.4f, 1), engine::TextAnchor::MiddleRight);
  row->objReceipt = ui::MakeButton(*go, "BtnReceipt", Place::Anchored({1, 0.5f}, {140, 64}, {-90, -6}),
                                   ui::Look::Of(Color(0.2f, 0.6f, 0.35f, 1)), {.size = 34}, "\u2193")
                        .button->gameObject();
  // The delete button takes exactly the place of the receipt button, so these two are alternatives
  // as well. The fields hold the game objects, which can be switched on and off.
  row->objDelete = ui::MakeButton(*go, "BtnDelete", Place::Anchored({1, 0.5f}, {140, 64}, {-90, -6}),
                                  ui::Look::Of(Color(0.55f, 0.3f, 0.3f, 1)), {.size = 30}, "\u00d7")
                       .button->gameObject();
  pop.rowTemplate = row;
}

void BuildList(GameObject& root) {
  auto* pop = root.AddComponent<MessageListPopup>();
  // The frame call fills the popup's fields, contentsBase among them, so Widen and the dereference
  // below have to follow it.
  BuildPopupFrame(root, *pop, false, 1);
  const engine::Vector2 size{980, 600};
  Widen(*pop, size);
  GameObject& contents = *pop->contentsBase;
  if (pop->messageBase) pop->messageBase->SetActive(false);
  // This must equal the template's height, or the rows would overlap or leave gaps.
  pop->itemHeight = kRowHeight;

  // Centred at y 6 with height 400, the list spans -194 to 206, which leaves room for the title at
  // 260 and the bottom buttons at -250.
  GameObject* area = ui::MakeChild(contents, "ListArea", Place::Center({900, 400}, {0, 6}));
  // The content gets no layout of its own, because the recycling list added below places the rows
  // itself.
  ui::ScrollViewParts parts = ui::MakeScrollView(*area, "Scroller", Place::Fill(), true, ui::ContentLayout::None,
                                                 ui::Look::Of(Color(0, 0, 0, 0.25f)));
  auto* list = parts.scroll->gameObject()->AddComponent<engine::RecyclingScrollList>();
  list->SetPadding(0, 0);
  pop->scroller = list;
  pop->textEmpty = Label(*area, "Empty", Place::Fill(), 28, Color(0.8f, 0.82f, 0.9f, 1));
  pop->objUpArrow = ui::MakeText(contents, "UpArrow", Place::Center({48, 48}, {470, 190}), {.size = 30}, "\u25b2")->gameObject();
  pop->objDownArrow =
      ui::MakeText(contents, "DownArrow", Place::Center({48, 48}, {470, -180}), {.size = 30}, "\u25bc")->gameObject();

  GameObject* templates = ui::MakeChild(contents, "Templates", Place::Fill());
  // The inactive parent keeps the template off the screen while the row's own active flag stays
  // set.
  templates->SetActive(false);
  BuildRow(*templates, *pop);

  // This gives -250, the same height at which Widen puts the OK button.
  const float bottom = -size.y / 2 + 50;
  // The notice text and the take-all button share one centre, so showing both would put one over
  // the other.
  pop->textNotice = Label(contents, "Notice", Place::Center({420, 60}, {0, bottom}), 22, Color(0.8f, 0.82f, 0.9f, 1));
  GameObject* receiptBase = ui::MakeChild(contents, "ReceiptBase", Place::Center({260, 72}, {0, bottom}));
  pop->rectTransReceiptBtnBase = ui::RectOf(*receiptBase);
  auto all = ui::MakeButton(*receiptBase, "BtnReceiptAll", Place::Fill(), ui::Look::Of(Color(0.2f, 0.6f, 0.35f, 1)),
                            {.size = 26}, "");
  pop->objReceiptBtn = all.button->gameObject();
  pop->textReceipt = all.label;
  pop->btnAd = ui::MakeButton(contents, "BtnAd", Place::Center({200, 64}, {-size.x / 2 + 140, bottom}),
                              ui::Look::Of(Color(0.85f, 0.5f, 0.15f, 1)), {.size = 22}, "\u25b6 AD")
                   .button->gameObject();
  pop->btnAdOfferwall = ui::MakeButton(contents, "BtnAdOfferwall", Place::Center({200, 64}, {-size.x / 2 + 140, bottom}),
                                       ui::Look::Of(Color(0.6f, 0.35f, 0.8f, 1)), {.size = 22}, "\u2605 FREE")
                            .button->gameObject();
  // Both ad buttons sit at x -350 (-490 + 140) and start hidden, so neither shows until other code
  // turns one on.
  pop->btnAd->SetActive(false);
  pop->btnAdOfferwall->SetActive(false);
}

void BuildContents(GameObject& root) {
  auto* pop = root.AddComponent<MessageContentsPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  const engine::Vector2 size{820, 600};
  Widen(*pop, size);
  GameObject& contents = *pop->contentsBase;
  // The body replaces the notice's message lines.
  if (pop->messageBase) pop->messageBase->SetActive(false);

  // The body spans -176 to 204, clear of the take button, whose top edge is at -214.
  GameObject* area = ui::MakeChild(contents, "BodyArea", Place::Center({740, 380}, {0, 14}));
  // The content's layout group is added by hand below, because the popup needs a reference to it
  // for its sums.
  ui::ScrollViewParts parts = ui::MakeScrollView(*area, "Scroller", Place::Fill(), true, ui::ContentLayout::None,
                                                 ui::Look::Of(Color(0, 0, 0, 0.2f)));
  pop->bodyScroll = parts.scroll;
  engine::RectTransform* items = parts.content;
  pop->itemsRectTransform = items;
  auto* layout = items->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  // ResizeTask adds this padding and spacing to the content's height, so a change here carries
  // through without touching the popup.
  layout->padding = {16, 16, 16, 16};
  layout->spacing = 12;
  layout->childAlignment = engine::TextAnchor::UpperCenter;
  pop->layoutGroup = layout;

  // The vertical layout stacks children in the order they are made: picture, gift, body. The
  // frame's 600 by 300 is a starting size that a loaded picture replaces.
  GameObject* pictureFrame = ui::MakeChild(*items->gameObject(), "Picture", Place::Anchored({0.5f, 1}, {600, 300}));
  pop->pictureParent = pictureFrame;
  pop->picture = ui::MakeRawImage(*pictureFrame, "Image", Place::Center({600, 300}), nullptr);
  // OnAwake looks this button up by the name "BtnImage" under the picture frame, so renaming or
  // moving it would cut off taps on the picture. It is transparent and covers the frame.
  auto press = ui::MakeButton(*pictureFrame, "BtnImage", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0)), {}, "");
  (void)press;
  GameObject* giftFrame = ui::MakeChild(*items->gameObject(), "Gift", Place::Anchored({0.5f, 1}, {128, 128}));
  pop->imageGiftParent = giftFrame;
  // The sprites pushed next are indexed by GiftSpriteIndex, 0 to 4, so their order is fixed: a
  // pack of 30 takes the last colour.
  pop->imageGift = ui::MakeImage(*giftFrame, "Image", Place::Center({128, 128}), ui::Look::Of(Color::white()));
  // Rhythm points, headphones, then premium packs of other sizes, of 10 and of 30.
  for (Color32 c : {Color32(250, 190, 60), Color32(90, 200, 240), Color32(200, 120, 240), Color32(230, 80, 160),
                    Color32(255, 90, 60)})
    pop->giftSprites.push_back(Badge(c, 128));
  // The width of 700 fits the 740 wide area less 16 of padding on each side. The height of 40 only
  // lasts until ResizeTask sets the text's preferred height.
  pop->body = ui::MakeText(*items->gameObject(), "Body", Place::Anchored({0.5f, 1}, {700, 40}),
                           {.size = 24, .alignment = engine::TextAnchor::UpperLeft}, "");
  pop->body->SetRaycastTarget(false);

  GameObject* receiptArea = ui::MakeChild(contents, "ReceiptArea", Place::Center({240, 72}, {-150, -size.y / 2 + 50}));
  // The area and the button in it are switched separately: OnBuild turns the button on or off per
  // mail, and ReceiptComplete hides the whole area.
  pop->objReceiptBtnArea = receiptArea;
  auto take = ui::MakeButton(*receiptArea, "BtnReceipt", Place::Fill(), ui::Look::Of(Color(0.2f, 0.6f, 0.35f, 1)),
                             {.size = 26}, "");
  pop->objReceiptBtn = take.button->gameObject();
  pop->imageReceiptIcon = take.image;
  pop->textReceipt = take.label;
}

}  // namespace

// Must run before a popup is requested under one of these names. The builders are local to this
// file, so this is their way out.
void RegisterMailTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + MessageListPopup::kName, &BuildList);
  engine::Resources::RegisterTemplate(base + MessageContentsPopup::kName, &BuildContents);
  // The refund notice gets the same objects as a mail. What differs is the parameters it is opened
  // with.
  engine::Resources::RegisterTemplate(base + "Custom/Popup_Refund", &BuildContents);
}

}  // namespace gn
