/*
 * Builds the package popup's object tree and runs it by pulling data on demand. OnBuild copies the
 * card parameters out of the popup's Params, sets the strip's paddings and gives the strip a count
 * and a delegate. The recycling list then asks the strip for cells, and a cell calls back through
 * that delegate with its data index to fetch what its card should show. Presses travel the other
 * way, through callbacks held in the parameters or, for a detail press without a callback, as an
 * event from card to cell to strip. Listeners on the popup and the cards hold a Ref and check it,
 * so a press that outlives its object does nothing.
 */
#include "features/store/popup_store/popup_list_store_popup.h"

#include <algorithm>
#include <optional>

#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/asset/asset_control.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "foundation/format.h"
#include "native/audio/sound_fx.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

// Three cards of 300 fit the strip's 1000 with 100 to spare; a fourth makes it scroll.
// CentredPaddings depends on these sizes through the strip's laid-out width and the slot view's
// space.
constexpr float kStripWidth = 1000;
constexpr float kCellWidth = 300;
constexpr float kCellHeight = 400;
constexpr float kBasePadding = 10;

// Skips a null label, and leaves the text alone when it already has this value so that repeated
// refreshes do not set it again.
void Write(engine::Text* text, const std::string& value) {
  if (text && text->text() != value) text->SetText(value);
}

void PlaySelectSound() { SoundFx::Play(AssetControl::SOUND_SELECT); }

// Does nothing when the object or its Button is missing. The listener is added to those already
// there, so calling it twice for one button would run both.
void OnPress(GameObject* go, std::function<void()> f) {
  auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
  if (button) button->onClick().AddListener(std::move(f));
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    Color color = Color::white()) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color}, "");
  // Labels also lie on top of buttons here, and must not catch the touch meant for the button
  // below.
  t->SetRaycastTarget(false);
  return t;
}

GameObject* Button(GameObject& parent, std::string name, const Place& place, Color color, std::string_view text,
                   int size = 22) {
  return ui::MakeButton(parent, std::move(name), place, ui::Look::Of(color), {.size = size}, text).button->gameObject();
}

// Without a size just the position changes; an object with no RectTransform is left as it is.
void SetAnchored(GameObject* go, engine::Vector2 pos, std::optional<engine::Vector2> size = std::nullopt) {
  auto* rt = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
  if (!rt) return;
  rt->SetAnchoredPosition(pos);
  if (size) rt->SetSizeDelta(*size);
}

void BuildPopupListStore(GameObject& root) {
  auto* pop = root.AddComponent<PopupListStorePopup>();
  // The frame has to be built first, because the lines below move and fill the parts it puts into
  // pop.
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& contents = *pop->contentsBase.get();
  SetAnchored(&contents, {0, 0}, engine::Vector2{1120, 640});
  SetAnchored(pop->titleBase.get(), {0, 280});
  SetAnchored(pop->iconBase.get(), {-300, 280});
  SetAnchored(pop->btnX.gameObject.get(), {530, 290});
  SetAnchored(pop->btnOk.gameObject.get(), {0, -280});
  pop->messageBase->SetActive(false);

  // The strip and its cell template.
  GameObject* strip = ui::MakeChild(contents, "Strip", Place::Center({kStripWidth, kCellHeight + 20}, {0, 20}));
  ui::ScrollViewParts parts = ui::MakeScrollView(*strip, "Scroller", Place::Fill(), false, ui::ContentLayout::None,
                                                 ui::Look::Of(Color(0, 0, 0, 0)));
  auto* scroller = parts.scroll->gameObject()->AddComponent<engine::RecyclingScrollList>();
  scroller->SetSpacing(0);
  scroller->SetPadding(kBasePadding, kBasePadding);
  auto* slot = strip->AddComponent<PopupListStoreSlotView>();
  slot->scroller = scroller;
  // The strip's cell size must equal the width of the cell template made below, as the list spaces
  // cells by it and the centring counts with it.
  slot->space = kCellWidth;
  pop->listStoreSlotView = slot;

  GameObject* templates = ui::MakeChild(contents, "Templates", Place::Fill());
  GameObject* cellGo = ui::MakeChild(*templates, "PackageCell", Place::Anchored({0, 0.5f}, {kCellWidth, kCellHeight}));
  auto* cell = cellGo->AddComponent<PopupListStoreCellView>();
  cell->button = ui::MakeButton(*cellGo, "CellButton", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0)), {}, "").button;
  // SetSlot finds this holder by the name "Item" and puts the card under it; the two names must
  // agree.
  ui::MakeChild(*cellGo, "Item", Place::Fill());
  GameObject* card = ui::MakeImage(*templates, "PackageCard", Place::Fill(8, 8, 8, 8),
                                   ui::Look::Of(Color(0.2f, 0.22f, 0.32f, 1)))
                         ->gameObject();
  auto* item = card->AddComponent<PopupListStoreItem>();
  item->image = ui::MakeRawImage(*card, "Picture", Place::Anchored({0.5f, 1}, {270, 170}, {0, -95}), nullptr);
  item->title = Label(*card, "Title", Place::Anchored({0.5f, 1}, {270, 36}, {0, -200}), 24);
  item->message = Label(*card, "Message", Place::Anchored({0.5f, 1}, {270, 60}, {0, -250}), 18, Color(0.75f, 0.8f, 0.9f, 1));
  item->countText = Label(*card, "Count", Place::Anchored({0.5f, 0}, {270, 28}, {0, 90}), 18);
  // A line and a half of the text's size high: a line that does not fit is cut, not drawn.
  item->price = Label(*card, "Price", Place::Anchored({0.5f, 0}, {140, 36}, {-75, 40}), 22, Color(0.95f, 0.55f, 0.2f, 1));
  item->btnBuy = Button(*card, "BtnBuy", Place::Anchored({1, 0}, {100, 44}, {-60, 40}), Color(0.75f, 0.4f, 0.1f, 1), "BUY", 18);
  item->btnDetail = Button(*card, "BtnDetail", Place::Anchored({1, 1}, {44, 44}, {-26, -26}), Color(0.3f, 0.45f, 0.8f, 1), "?");
  cell->itemPrefabs = item;
  slot->cellViewPrefab = cell;
  // The cell and card under this parent are patterns for cloning and must not show themselves.
  templates->SetActive(false);

  // The box and the two buttons.
  GameObject* box = Button(contents, "TodayCheckBox", Place::Center({300, 48}, {-360, -270}), Color(0.25f, 0.27f, 0.35f, 1), "");
  pop->todayCheckBox = box;
  pop->todayCheckBoxText = Label(*box, "Label", Place::Fill(), 20);
  GameObject* odds = Button(contents, "BtnProbability", Place::Center({200, 48}, {250, -270}), Color(0.3f, 0.45f, 0.8f, 1), "");
  pop->btnProbability = odds;
  pop->probabilityText = Label(*odds, "Label", Place::Fill(), 20);
  GameObject* deals = Button(contents, "BtnTransactions", Place::Center({200, 48}, {460, -270}), Color(0.3f, 0.45f, 0.8f, 1), "");
  pop->btnTransactions = deals;
  pop->transactionsText = Label(*deals, "Label", Place::Fill(), 20);
}

}  // namespace

// ---- a card

PopupListStoreItem::PopupListStoreItem(const PopupListStoreItem& other)
    : engine::ComponentOf<PopupListStoreItem, View>(other),
      title(other.title),
      message(other.message),
      price(other.price),
      countText(other.countText),
      image(other.image),
      btnBuy(other.btnBuy),
      btnDetail(other.btnDetail) {}

void PopupListStoreItem::Awake() {
  // The listeners hold a Ref rather than this, so that a press after the card has gone finds null.
  engine::Ref<PopupListStoreItem> self(this);
  OnPress(btnBuy.get(), [self] {
    if (auto* item = self.get()) item->OnBuyClick();
  });
  OnPress(btnDetail.get(), [self] {
    if (auto* item = self.get()) item->OnDetailClick();
  });
}

void PopupListStoreItem::Refresh(const Param& p) {
  // Kept whole because the two click handlers read their callbacks from it later, long after the
  // caller's p may be gone.
  param_ = p;
  Write(title.get(), p.title);
  Write(message.get(), p.message);
  if (image && p.productPath) {
    // One target serves the card for its whole life; later refreshes load the next picture into
    // the same one.
    if (!target_) target_ = std::make_shared<RawImageTextureTarget>(image.get());
    URLsControl::SetCdnTexture(target_, p.productPath.get(), nullptr, {}, true, true, {});
  }
  // The symbol and the amount are joined with a space: "$" and "4.99" give "$ 4.99".
  Write(price.get(), Format("{0} {1}", p.priceSymbol, p.price));
  Write(countText.get(), Format(LocaleControl::GetString(63215002), p.buyCount));
}

void PopupListStoreItem::OnBuyClick() {
  PlaySelectSound();
  // The callback gets the card's own stored parameter, so one function can serve several cards and
  // tell them apart by it.
  if (param_.BuyClickCallback) param_.BuyClickCallback(param_);
}

void PopupListStoreItem::OnDetailClick() {
  // A callback in the parameter takes the place of the event. Without one, the event goes to the
  // cell's forwarder, which passes it on to the strip.
  if (param_.DetailClickCallback)
    param_.DetailClickCallback();
  else
    DoEvent(EVENT::Detail, gameObject());
}

PopupListStoreItem::Param& PopupListStoreItem::GetDisposeParam() {
  // Empties the callbacks too, so a press on the card does nothing for buying until the next
  // Refresh. The returned reference is to the card's own parameter, not a copy.
  param_.Dispose();
  return param_;
}

void PopupListStoreItem::OnDestroy() {
  // The picture is taken off the image before the target that loads into it is let go.
  if (image) image->SetTexture(nullptr);
  target_.reset();
  View::OnDestroy();
}

// ---- a cell

void PopupListStoreCellView::SetSlot(OnGetParamDelegate getParam, OnClickListener onClick) {
  if (!itemPrefabs) return;
  // The first call makes the card and stores both delegates. On a recycled cell the arguments are
  // ignored and the call comes down to RefreshCellView.
  if (!isInstantiate_) {
    if (!item) {
      // Falls back to the cell itself when a layout has no holder of that name.
      engine::Transform* holder = transform()->Find("Item");
      if (!holder) holder = transform();
      item = engine::Object::Instantiate(itemPrefabs.get(), holder);
      item->gameObject()->SetName(itemPrefabs->gameObject()->name());
      item->gameObject()->SetActive(true);
      item->transform()->SetLocalScale({1, 1, 1});
      item->transform()->SetLocalPosition({0, 0, 0});
      // Reads onClick_ when the event fires, not when bound, which is why it can be bound before
      // onClick_ is set below. The event is reported with the cell's object, not the card's.
      auto forward = [this](int32_t evt, View::Payload) {
        if (onClick_) onClick_(evt, gameObject());
      };
      item->BindEvent(PopupListStoreItem::EVENT::Detail, forward);
      item->BindEvent(PopupListStoreItem::EVENT::Buy, forward);
    }
    getParam_ = std::move(getParam);
    onClick_ = std::move(onClick);
    isInstantiate_ = true;
  }
  RefreshCellView();
}

void PopupListStoreCellView::RefreshCellView() {
  if (!getParam_ || !item) return;
  std::shared_ptr<Param> p = getParam_(*this, dataIndex);
  // A package with nothing left to buy hides its card, but the cell keeps its place and width in
  // the strip. The card is switched back on below when the cell is reused for another index.
  if (!p || p->itemParams.buyCount < 1) {
    item->gameObject()->SetActive(false);
    return;
  }
  item->gameObject()->SetActive(true);
  item->Refresh(p->itemParams);
  if (button) {
    // The cell's own button takes the touch and does nothing with it.
    button->onClick().RemoveAllListeners();
    // A cell is refreshed many times, so the listeners are cleared first and the count stays at
    // one.
    button->onClick().AddListener([] {});
  }
  // Stored last, so it holds the parameter last shown; a refresh that hides the card leaves it
  // unchanged.
  paramBuffer_ = std::move(p);
}

// ---- the strip

void PopupListStoreSlotView::Awake() { Bind(); }

void PopupListStoreSlotView::Bind() {
  // Reached from both Awake and SetSlot, whichever comes first. The flag keeps the drag listener
  // from being added twice; with no scroller yet the flag stays false and a later call can still
  // bind.
  if (!scroller || bound_) return;
  bound_ = true;
  scroller->SetDataSource(this);
  dragId_ = scroller->onBeginDrag().AddListener([this] { OnBeginDrag(); });
}

void PopupListStoreSlotView::OnDestroy() {
  if (scroller && bound_) {
    scroller->onBeginDrag().RemoveListener(dragId_);
    // Detaches only if the list still points here, so a data source set by someone else in the
    // meantime stays.
    if (scroller->dataSource() == this) scroller->SetDataSource(nullptr);
  }
  View::OnDestroy();
}

void PopupListStoreSlotView::SetSlot(int32_t maxCount, PopupListStoreCellView::OnGetParamDelegate getParam) {
  Bind();
  // The count and the delegate are both in place before the reload, since the list reads them
  // through this data source. A negative count is taken as zero.
  maxCount_ = std::max(0, maxCount);
  getParam_ = std::move(getParam);
  if (scroller) scroller->ReloadData(0);
}

void PopupListStoreSlotView::Refresh() {
  if (scroller) scroller->RefreshActiveCellViews();
}

int PopupListStoreSlotView::GetNumberOfCells(engine::RecyclingScrollList&) { return maxCount_; }
// All cells have the same width, whatever their index and whether or not their card is hidden.
float PopupListStoreSlotView::GetCellViewSize(engine::RecyclingScrollList&, int) { return space; }

engine::RecyclingCellView* PopupListStoreSlotView::GetCellView(engine::RecyclingScrollList& list, int dataIndex,
                                                                int cellIndex) {
  // Asks the list for a cell made from this template; one of another type ends in null.
  auto* cell = dynamic_cast<PopupListStoreCellView*>(list.GetCellView(cellViewPrefab.get()));
  if (!cell) return nullptr;
  cell->gameObject()->SetName(std::to_string(dataIndex));
  // The index has to be set before SetSlot, which refreshes at once and fetches the parameter by
  // it. A recycled cell would otherwise show its former package.
  cell->dataIndex = dataIndex;
  cell->cellIndex = cellIndex;
  // Cells keep their first delegates: these forward to the strip's current one.
  cell->SetSlot([this](PopupListStoreCellView& c, int32_t i) { return getParam_ ? getParam_(c, i) : nullptr; },
                [this](int32_t evt, engine::GameObject* go) { DoEvent(evt, go); });
  return cell;
}

void PopupListStoreSlotView::OnBeginDrag() { ramp_.Start(scroller ? scroller->scrollRect() : nullptr); }

void PopupListStoreSlotView::StopRamp() {
  // Passes the same three tuning values as Update, so the ramp works with one set throughout.
  ramp_.Stop(scroller ? scroller->scrollRect() : nullptr, {speed, minRate, maxTime});
}

void PopupListStoreSlotView::Update() {
  // Runs each frame with the frame's time; a missing scroller is handed on as null.
  ramp_.Step(scroller ? scroller->scrollRect() : nullptr, {speed, minRate, maxTime}, engine::Time::deltaTime());
}

// ---- the popup

PopupListStorePopup::PopupListStorePopup(const PopupListStorePopup& other)
    : engine::ComponentOf<PopupListStorePopup, Popup>(other),
      todayCheckBox(other.todayCheckBox),
      todayCheckBoxText(other.todayCheckBoxText),
      listStoreSlotView(other.listStoreSlotView),
      probabilityText(other.probabilityText),
      transactionsText(other.transactionsText),
      btnProbability(other.btnProbability),
      btnTransactions(other.btnTransactions) {}

void PopupListStorePopup::OnAwake() {
  // As on the cards, the listeners hold a Ref. They are added once here and look up the current
  // parameter when pressed, so they also serve a popup reopened with new parameters.
  engine::Ref<PopupListStorePopup> self(this);
  OnPress(todayCheckBox.get(), [self] {
    if (auto* p = self.get()) p->OnTodayCloseToggle();
  });
  OnPress(btnProbability.get(), [self] {
    if (auto* p = self.get()) p->OnClickProbability(p->btnProbability.get());
  });
  OnPress(btnTransactions.get(), [self] {
    if (auto* p = self.get()) p->OnClickTransactions(p->btnTransactions.get());
  });
}

std::pair<float, float> PopupListStorePopup::CentredPaddings(float width, float space, size_t count, float baseLeft,
                                                             float baseRight) {
  // Worked in whole numbers, with fractions of width and space cut off. For a width of 1000 and a
  // space of 300, two cards leave 400 and three leave 100, while four give -200.
  const int64_t free = static_cast<int64_t>(width) - static_cast<int64_t>(count) * static_cast<int64_t>(space);
  // Those cases give paddings of 200 and 50 on both sides, and the laid-out pair for four cards.
  // An exact fit (0 left) also takes the laid-out pair, and an odd rest loses one: 101 gives 50
  // and 50.
  if (free >= 1) return {static_cast<float>(free / 2), static_cast<float>(free / 2)};
  return {baseLeft, baseRight};
}

void PopupListStorePopup::OnBuild() {
  Popup::OnBuild();
  engine::RecyclingScrollList* list = listStoreSlotView ? listStoreSlotView->scroller.get() : nullptr;
  if (list && !basesTaken_) {
    // The laid-out values, taken once: a recycled popup keeps its first ones.
    BasePadding_Left = static_cast<int32_t>(list->paddingStart());
    BasePadding_Right = static_cast<int32_t>(list->paddingEnd());
    if (auto* rt = dynamic_cast<engine::RectTransform*>(listStoreSlotView->transform()))
      ScrollerWidth = rt->sizeDelta().x;
    // ScrollViewPosCorrect overwrites the list's paddings. Reading them again at a later opening
    // would take a centred value such as 200 for the laid-out one.
    basesTaken_ = true;
  }
  const auto* p = dynamic_cast<const Params*>(GetParam());
  // Parameters of another type, or none, give an empty strip, and the today box is hidden below.
  itemParams_ = p ? p->itemParam : std::vector<PopupListStoreItem::Param>{};
  if (todayCheckBox) todayCheckBox->SetActive(p && p->todayCheckBoxActive);
  if (p && p->todayCheckBoxActive) Write(todayCheckBoxText.get(), p->todayCheckBoxLabel);
  ScrollViewPosCorrect();
  RefreshListStoreItem();
  // An empty text leaves the label as it was instead of blanking it.
  if (p && !p->probabilityText.empty()) Write(probabilityText.get(), p->probabilityText);
  if (p && !p->transactionsText.empty()) Write(transactionsText.get(), p->transactionsText);
  // Shown just for the enUS built-in language; set at each build, since a popup may be reused
  // after the language changes.
  if (btnTransactions) btnTransactions->SetActive(LocaleControl::LanguageBuiltInType() == Language::enUS);
}

void PopupListStorePopup::ScrollViewPosCorrect() {
  // With no cards the paddings stay as they are; there is nothing to centre.
  if (itemParams_.empty() || !listStoreSlotView || !listStoreSlotView->scroller) return;
  const auto [left, right] =
      CentredPaddings(ScrollerWidth, listStoreSlotView->space, itemParams_.size(),
                      static_cast<float>(BasePadding_Left), static_cast<float>(BasePadding_Right));
  listStoreSlotView->scroller->SetPadding(left, right);
}

void PopupListStorePopup::RefreshListStoreItem() {
  if (!listStoreSlotView) return;
  // The delegate lives on in the strip, so it holds a Ref and not this.
  engine::Ref<PopupListStorePopup> self(this);
  listStoreSlotView->SetSlot(static_cast<int32_t>(itemParams_.size()),
                             [self](PopupListStoreCellView&, int32_t i) -> std::shared_ptr<PopupListStoreCellView::Param> {
                               auto* pop = self.get();
                               // The list may ask with an index from before a change, so the
                               // bounds are tested at each call; null makes the cell hide its
                               // card.
                               if (!pop || i < 0 || static_cast<size_t>(i) >= pop->itemParams_.size()) return nullptr;
                               auto out = std::make_shared<PopupListStoreCellView::Param>();
                               // Copied out of the popup's current list at the time of the call,
                               // so a cell's parameter stays valid when itemParams_ is replaced.
                               out->itemParams = pop->itemParams_[static_cast<size_t>(i)];
                               return out;
                             });
  listStoreSlotView->Refresh();
}

void PopupListStorePopup::Refresh() {
  // Works from the itemParams_ copied in OnBuild; changes made to the Params since then are not
  // picked up here.
  RefreshListStoreItem();
  ScrollViewPosCorrect();
  Popup::Refresh();
}

void PopupListStorePopup::OnTodayCloseToggle() {
  PlaySelectSound();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  // The callback runs before Close. One press both reports the choice and shuts the popup, so the
  // box never shows a ticked state here.
  if (p && p->closeToggle) p->closeToggle();
  Close();
}

void PopupListStorePopup::OnClickProbability(engine::GameObject*) {
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (p && p->clickedProbabilityCallback) p->clickedProbabilityCallback();
}

void PopupListStorePopup::OnClickTransactions(engine::GameObject*) {
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (p && p->clickedTransactionsCallback) p->clickedTransactionsCallback();
}

void RegisterPopupListStoreTemplate() {
  // kName is a plain character pointer, so the std::string on the left is what makes the + a
  // string join.
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + PopupListStorePopup::kName, &BuildPopupListStore);
}

}  // namespace gn
