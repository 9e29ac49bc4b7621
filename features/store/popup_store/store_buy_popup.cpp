/*
 * Builds the store's buy confirmation and shows the one item view that fits the purchase.
 * BuildStoreBuy creates a hidden view per kind and stores it under its TYPE value. OnBuild then
 * takes the StoreBuyContents from the popup's extraData, turns it into that view's parameter,
 * shows the view and refreshes it. The contents are kept in contents_, where the gift and detail
 * buttons find their callbacks when clicked. Since OnBuild sets up an existing popup, it also
 * resets what an earlier build may have left behind.
 */
#include "features/store/popup_store/store_buy_popup.h"

#include <any>

#include "app/ui/popup_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;
using TYPE = StoreBuyContents::TYPE;

// A store picture is 256 units square.
constexpr float kPictureScale = 0.3f;

engine::Text* PriceText(GameObject& parent, std::string name, const Place& place) {
  return ui::MakeText(parent, std::move(name), place, {.size = 30, .color = Color(0.95f, 0.55f, 0.2f, 1)}, "");
}

// The currency's picture beside a price (placed when the price is drawn).
engine::Image* PriceIcon(engine::Text& price) {
  // The icon is a child of the price text, so it moves with the price and disappears when the
  // price is hidden.
  engine::Image* icon = ui::MakeImage(*price.gameObject(), "Currency", Place::Center({32, 32}), ui::Look::Of(Color::white()));
  icon->SetRaycastTarget(false);
  icon->gameObject()->SetActive(false);
  return icon;
}

// One item view of the confirmation: picture left, price right.
template <class T>
T* View(GameObject& parent, std::string name) {
  // The view's own object is the background image, so switching that object on or off shows or
  // hides the picture, price and icon together.
  GameObject* go = ui::MakeImage(parent, std::move(name), Place::Center({420, 84}, {0, -36}),
                                 ui::Look::Of(Color(0.2f, 0.22f, 0.32f, 1)))
                       ->gameObject();
  auto* item = go->AddComponent<T>();
  // A 256-unit picture at scale 0.3 measures 76.8 units, about the 76 of this box, and fits the
  // view's height of 84.
  item->rawImageBox = ui::MakeRawImage(*go, "Picture", Place::Anchored({0, 0.5f}, {76, 76}, {48, 0}), nullptr);
  // The row's picture takes its own size once loaded: drawn small enough to
  // stay inside the view, left of the price.
  item->rawImageBox->transform()->SetLocalScale({kPictureScale, kPictureScale, 1});
  // The price right of the picture, room for its currency between them.
  item->textPrice = PriceText(*go, "Price", Place::Anchored({1, 0.5f}, {240, 50}, {-40, 0}));
  item->priceIcon = PriceIcon(*item->textPrice);
  go->SetActive(false);
  return item;
}

void BuildStoreBuy(GameObject& root) {
  auto* pop = root.AddComponent<StoreBuyConfirmPopup>();
  // The frame must exist before the next line, which uses its contents unchecked. It is built with
  // a single button; the gift button is added separately at the end.
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& contents = *pop->contentsBase.get();
  // Each slot is the number of its TYPE, which OnBuild uses as the index. TYPE::Popup gets no
  // view, so its slot stays null and every loop over the views has to allow for that.
  pop->views[static_cast<size_t>(TYPE::Diamond)] = View<DiamondStoreItem>(contents, "DiamondItem");
  pop->views[static_cast<size_t>(TYPE::RhythmPoint)] = View<StoreItem>(contents, "RhythmPointItem");
  pop->views[static_cast<size_t>(TYPE::Headphone)] = View<StoreItem>(contents, "HeadphoneItem");
  auto* card = View<CardPackStoreItem>(contents, "CardPackItem");
  card->cardPack = ui::MakeRawImage(*card->gameObject(), "Icon", Place::Anchored({1, 1}, {48, 48}, {-30, -30}), nullptr);
  card->cardPack->transform()->SetLocalScale({kPictureScale, kPictureScale, 1});
  pop->views[static_cast<size_t>(TYPE::CardPack)] = card;
  auto* expand = View<InvenExpandStoreItem>(contents, "InvenExpandItem");
  // The sizes now and after on the top line, the price under them.
  expand->currentQuantity = ui::MakeText(*expand->gameObject(), "Current", Place::Anchored({1, 1}, {130, 36}, {-150, -2}),
                                         {.size = 20}, "");
  expand->increasedQuantity = ui::MakeText(*expand->gameObject(), "Increased",
                                           Place::Anchored({1, 1}, {130, 36}, {-10, -2}), {.size = 20}, "");
  // The shared layout puts the price at mid-height, where it would collide with the two sizes on
  // the top line, so here it moves to the bottom edge.
  ui::SetPlace(*expand->textPrice->gameObject(), Place::Anchored({1, 0}, {270, 46}, {-10, 2}));
  expand->objPrice = expand->textPrice->gameObject();
  pop->views[static_cast<size_t>(TYPE::InvenExpand)] = expand;
  pop->views[static_cast<size_t>(TYPE::Recommend)] = View<RecommendStoreItem>(contents, "RecommendItem");
  pop->views[static_cast<size_t>(TYPE::Special)] = View<SpecialStoreItem>(contents, "SpecialItem");
  // A second price pair (a special row paid in two currencies), under the
  // first one inside the special view.
  StoreItem& specialView = *pop->views[static_cast<size_t>(TYPE::Special)];
  // As a child of the special view it can be seen only while that view is shown. It sits 20 units
  // below the middle; OnBuild raises the first price to 18 above when both are drawn.
  pop->secondPrice = ui::MakeText(*specialView.gameObject(), "SecondPrice",
                                  Place::Anchored({1, 0.5f}, {240, 34}, {-40, -20}),
                                  {.size = 24, .color = Color(0.95f, 0.55f, 0.2f, 1)}, "");
  pop->secondPriceIcon = PriceIcon(*pop->secondPrice);
  pop->secondPrice->gameObject()->SetActive(false);
  ButtonCache gift(MakePopupButton(contents, "BtnGift", Place::Center({220, 72}, {-132, -120}),
                                   ui::Look::Of(Color(0.75f, 0.4f, 0.1f, 1))));
  pop->giftLabel = gift.label;
  pop->btnGift = gift.gameObject.get();
}

}  // namespace

// The members are listed by hand, so one that is added to this class but not to the list starts at
// its default in a copy. contents_ is not listed; OnBuild sets it for each popup.
StoreBuyConfirmPopup::StoreBuyConfirmPopup(const StoreBuyConfirmPopup& other)
    : engine::ComponentOf<StoreBuyConfirmPopup, StoreBuyPopup>(other),
      views(other.views),
      btnGift(other.btnGift),
      secondPrice(other.secondPrice),
      secondPriceIcon(other.secondPriceIcon) {}

void StoreBuyConfirmPopup::OnAwake() {
  // The gift button leaves the confirmation open.
  auto* button = btnGift ? btnGift->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  // The listener holds a Ref instead of this and checks it on every click, so a click after the
  // popup is gone does nothing.
  engine::Ref<StoreBuyConfirmPopup> self(this);
  button->onClick().AddListener([self] {
    StoreBuyConfirmPopup* p = self.get();
    // The contents are read at click time. That is why one listener added in OnAwake is enough,
    // even though OnBuild sets contents_ later.
    if (p && p->contents_ && p->contents_->giftClickedCallback) p->contents_->giftClickedCallback(p);
  });
}

void StoreBuyConfirmPopup::OnBuild() {
  StoreBuyPopup::OnBuild();
  const auto* p = GetParam();
  // The pointer form of any_cast returns null instead of throwing when extraData is empty or holds
  // another type. The type must match exactly: a StoreBuyContents stored by value, or in another
  // kind of pointer, is not found.
  const auto* held = p ? std::any_cast<std::shared_ptr<StoreBuyContents>>(&p->extraData) : nullptr;
  // Without contents a default object stands in: its type NONE selects no view and its isGift
  // hides the gift button.
  contents_ = held ? *held : std::make_shared<StoreBuyContents>();
  // All views go off first, so at most one is on after the selection below.
  for (auto& view : views)
    if (view) view->gameObject()->SetActive(false);
  const StoreBuyContents& c = *contents_;
  const int32_t kind = static_cast<int32_t>(c.type);
  std::shared_ptr<StoreItem::Param> param;
  switch (c.type) {
    // Each case only creates the parameter type its view expects and fills the fields peculiar to
    // it. The fields common to all kinds follow after the switch, through the base pointer.
    case TYPE::CardPack: {
      auto q = std::make_shared<CardPackStoreItem::Param>();
      q->iconPath = c.iconPath;
      q->isNormal = c.isNormal;
      q->isReflection = c.isReflection;
      param = q;
      break;
    }
    case TYPE::InvenExpand: {
      auto q = std::make_shared<InvenExpandStoreItem::Param>();
      q->isPriceMax = c.isPriceMax;
      // The price goes in here unformatted; the common price set after the switch may have the
      // currency symbol in front.
      q->priceMax = c.price;
      q->currentQuantity = c.currentQuantity;
      q->IncreasedQuantity = c.increasedQuantity;
      param = q;
      break;
    }
    case TYPE::Recommend: {
      auto q = std::make_shared<RecommendStoreItem::Param>();
      q->igonre = true;
      param = q;
      break;
    }
    case TYPE::Special: {
      auto q = std::make_shared<SpecialStoreItem::Param>();
      q->igonre = true;
      param = q;
      break;
    }
    default:
      param = std::make_shared<StoreItem::Param>();
      break;
  }
  param->productPath = c.productPath;
  // The symbol "USD" and the price "4.99" give "USD 4.99". If either is empty the price is used as
  // it is, so an empty price never leaves a symbol standing alone.
  param->price = c.price.empty() || c.priceSymbol.empty() ? c.price : c.priceSymbol + " " + c.price;
  param->currency = c.currency;
  if (engine::Text* second = secondPrice.get()) {
    // With a second price the first moves up to make room for it.
    const bool shown = c.type == TYPE::Special && c.isSecondPrice && !c.secondPrice.empty();
    // Set on every build, so a second price from an earlier purchase does not stay visible.
    second->gameObject()->SetActive(shown);
    // The height is written in both cases: 18 with a second price, 0 without, which brings the
    // first price back to the middle. Its horizontal position is kept.
    if (StoreItem* view = views[static_cast<size_t>(TYPE::Special)].get(); view && view->textPrice)
      if (auto* rt = dynamic_cast<engine::RectTransform*>(view->textPrice->transform()))
        rt->SetAnchoredPosition({rt->anchoredPosition().x, shown ? 18.0f : 0.0f});
    if (shown) {
      // Unlike the first price, this one gets no symbol in front; its currency is shown by the
      // icon alone.
      second->SetText(c.secondPrice);
      StoreItem::PlaceCurrencyIcon(secondPriceIcon.get(), second, c.secondCurrency);
    }
  }
  // The range is checked before the index is used. NONE is -1 and fails it, while Popup is 6 and
  // finds an empty slot; both leave the popup without an item view.
  if (kind >= 0 && kind < kViewCount && views[static_cast<size_t>(kind)]) {
    StoreItem* view = views[static_cast<size_t>(kind)].get();
    view->gameObject()->SetActive(true);
    view->Refresh(param);
    // The detail button of the recommended and special views.
    const int32_t detail = c.type == TYPE::Recommend ? 10 : c.type == TYPE::Special ? 20 : -1;
    // Recommend uses event 10 and Special event 20; the other kinds have -1 and bind nothing.
    if (detail >= 0) {
      // The handler of an earlier build is removed before the new one is bound, so that one click
      // does not run two.
      view->RemoveEvent(detail);
      engine::Ref<StoreBuyConfirmPopup> self(this);
      view->BindEvent(detail, [self] {
        StoreBuyConfirmPopup* pop = self.get();
        if (pop && pop->contents_ && pop->contents_->detailClickedCallback) pop->contents_->detailClickedCallback(pop);
      });
    }
  }
  // Set in both directions, so a purchase that cannot be given also hides a button shown before.
  if (btnGift) btnGift->SetActive(c.isGift);
  // OK makes room for the gift button and returns to the middle without it; its height is kept.
  if (engine::GameObject* ok = btnOk.gameObject.get())
    if (auto* rt = dynamic_cast<engine::RectTransform*>(ok->transform()))
      rt->SetAnchoredPosition({c.isGift ? kOkBesideGiftX : 0.0f, rt->anchoredPosition().y});
}

// Returns the first active view; OnBuild leaves no more than one. The result is null before the
// first build and for kinds that have no view.
StoreItem* StoreBuyConfirmPopup::ShownView() const {
  for (const auto& view : views)
    if (view && view->gameObject()->activeSelf()) return view.get();
  return nullptr;
}

// Reads the button's own flag, so it can be true while a parent object is hidden.
bool StoreBuyConfirmPopup::GiftShown() const { return btnGift && btnGift->activeSelf(); }

// Must run before the confirmation is opened, as the popup is created from the builder registered
// under this name.
void RegisterStoreBuyTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + "Custom/Popup_Store_Buy", &BuildStoreBuy);
}

}  // namespace gn
