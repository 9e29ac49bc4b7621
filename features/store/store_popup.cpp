/*
 * Runs the tabbed store screen: it fills the chosen tab with rows from the suppliers in its
 * parameters and hands presses back to the callbacks there. Buttons are wired once on awake, while
 * the parameters arrive on build, so handlers look them up at the time of the press. Choosing a
 * tab leads to one fill routine, which either shows rows in fixed grid cells or lets a slot view
 * pull them from a list kept here. A pressed row is known by its object's name, read as an index.
 * Balances are written only while the class-wide open flag is set.
 */
#include "features/card_book/point_reward/point_reward_gauge_host.h"
#include "features/store/store_popup.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/card/inventory_control.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/store/catalogue/special_store_control.h"
#include "features/store/screen/store_slot_view.h"
#include "features/store/store_assist.h"
#include "foundation/string_extension.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// The kinds that fold, of which at most one is open. A further kind needs an entry here and its
// own position in FoldLarge, where whatever is neither artist nor group takes the select index.
constexpr PaymentCategory kLargeKinds[] = {PaymentCategory::SELECT_CARD_SELECTED_ARTIST_LARGE,
                                           PaymentCategory::SELECT_CARD_SELECTED_GROUP_LARGE,
                                           PaymentCategory::SELECT_CARD_SELECTED_CARD_LARGE};

// An object's name read as a number; -1 when it is none.
int32_t NameNumber(const engine::GameObject* go) {
  if (!go) return -1;
  const std::string& name = go->name();
  int32_t value = -1;
  // The whole name has to be the number: "12" gives 12, but "12a", " 12" or a value too large for
  // 32 bits gives -1.
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
  return ec == std::errc() && end == name.data() + name.size() ? value : -1;
}

// Shows the value up to its maximum: 1200 with a maximum of 999 reads 999. The text is set only
// when it differs, so repeated refreshes with the same balance leave it alone.
void WriteCapped(engine::Text* text, int64_t value, int64_t maxValue) {
  if (!text) return;
  const std::string shown = Ext::String::StringExtension::ToCommaSeparatedStringL(std::min(value, maxValue), 3);
  if (text->text() != shown) text->SetText(shown);
}

}  // namespace

// One flag for the whole class, set in OnBuild and cleared in OnClose. Hide leaves it set, so a
// hidden store still takes new balances.
bool StorePopup::isOpenStore = false;
std::string StorePopup::BGM_SHOP = "bgm_shop.a.bytes";

// Run state is not taken over: the parameters, the row list and the fold flags start from their
// member defaults and are set up when the copy is built.
StorePopup::StorePopup(const StorePopup& other)
    : engine::ComponentOf<StorePopup, Popup>(other),
      menus(other.menus),
      headphone(other.headphone),
      rhythmPoint(other.rhythmPoint),
      diamond(other.diamond),
      vintreCoin(other.vintreCoin),
      specialMessageBase(other.specialMessageBase),
      specialMessage(other.specialMessage),
      btnAd(other.btnAd),
      probabilityText(other.probabilityText),
      popupStoreText(other.popupStoreText),
      pointRewardPanel(other.pointRewardPanel),
      maxItemCount(other.maxItemCount),
      scrollSpaceValue(other.scrollSpaceValue),
      itemSpaceValue(other.itemSpaceValue),
      scrollbarSize(other.scrollbarSize),
      pointRewardInset(other.pointRewardInset) {
  isStorePopup = true;
}

void StorePopup::Menu::SetTextTitle(const std::string& text) {
  for (auto& t : textTitleObj)
    if (t) t->SetText(text);
}

// The first object is the look of an unselected tab, the second that of the selected one; just one
// of them is on.
void StorePopup::Menu::ChangeState(bool isSelect) {
  if (stateObjs[0]) stateObjs[0]->SetActive(!isSelect);
  if (stateObjs[1]) stateObjs[1]->SetActive(isSelect);
}

// The cells stand in two rows, so 7 items need ceil(3.5) = 4 columns of width. With a maximum of
// 10, the offset for 7 items is ceil(1.5) = 2 steps; up to 5 items it is fixed at 2. More items
// than the maximum can turn the offset negative: 12 of 10 gives -1 step.
StorePopup::GridLayout StorePopup::GridLayoutFor(int32_t n, int32_t maxItems, float spaceValue, float itemSpace) {
  GridLayout g;
  const float value = n <= 5 ? 2.0f : std::ceil(static_cast<float>(maxItems - n) * 0.5f);
  g.offset = spaceValue * value;
  g.width = itemSpace * std::ceil(static_cast<float>(n) * 0.5f);
  g.elastic = n >= 7;
  return g;
}

// A reference added to the popup or to Menu has to be added here too, or the visitor does not see
// it.
void StorePopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  for (Menu& m : menus) {
    v(m.stateObjs[0], m.stateObjs[1], m.ItemBase, m.scroll, m.slots, m.tabButton);
    for (auto& t : m.textTitleObj) v(t);
    for (auto& i : m.Items) v(i);
    for (auto& b : m.Buttons) v(b);
  }
  v(headphone, rhythmPoint, diamond, vintreCoin, specialMessageBase, specialMessage, btnAd, probabilityText,
    popupStoreText, pointRewardPanel, btnProbability, btnPopupStore);
}

void StorePopup::OnAwake() {
  engine::Ref<StorePopup> self(this);
  auto wire = [&self](engine::GameObject* go, std::function<void(StorePopup&, engine::GameObject*)> action) {
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    engine::Ref<engine::GameObject> pressed(go);
    // The listener holds its own copies of the references and asks for the popup at each press, so
    // a press after the popup is gone does nothing. Capturing the outer variables by reference
    // would leave it with dead locals once OnAwake returns.
    button->onClick().AddListener([self, pressed, action] {
      if (StorePopup* p = self.get()) action(*p, pressed.get());
    });
  };
  for (size_t i = 0; i < menus.size(); ++i) {
    Menu& m = menus[i];
    wire(m.tabButton.get(), [](StorePopup& p, engine::GameObject* go) { p.OnMenu(go); });
    // Menus are stored in the order of the TYPE values, so the index is the tab. The listeners
    // copy it, as they outlive the loop.
    const TYPE tab = static_cast<TYPE>(i);
    for (auto& b : m.Buttons)
      wire(b.get(), [tab](StorePopup& p, engine::GameObject* go) { p.OnClickGrid(tab, go); });
    if (tab == TYPE::CardPack)
      for (auto& item : m.Items)
        if (item)
          item->BindEvent(60, [self](int32_t, View::Payload payload) {
            // The pointer form of any_cast gives null for a payload of another type instead of
            // throwing, and the press is then ignored.
            auto** go = std::any_cast<engine::GameObject*>(&payload);
            if (StorePopup* p = self.get(); p && go) p->OnClickCellButton(60, *go);
          });
  }
  wire(btnAd.get(), [](StorePopup& p, engine::GameObject*) {
    if (p.param_ && p.param_->clickedAdCallback) p.param_->clickedAdCallback();
  });
  wire(btnProbability.get(), [](StorePopup& p, engine::GameObject*) {
    if (p.param_ && p.param_->clickedProbabilityCallback) p.param_->clickedProbabilityCallback();
  });
  wire(btnPopupStore.get(), [](StorePopup& p, engine::GameObject*) {
    if (p.param_ && p.param_->clickedPopupStoreCallback) p.param_->clickedPopupStoreCallback();
  });
}

void StorePopup::OnBuild() {
  Popup::OnBuild();
  for (PaymentCategory kind : kLargeKinds) largeButtonState_[kind] = false;
  // Set before RefreshTop below, because the balance writers ignore calls while the flag is off.
  isOpenStore = true;
  // Has to come before SetState, which fills nothing without parameters. When they are absent or
  // of another type, an empty set stands in and the tabs simply have no rows.
  param_ = std::dynamic_pointer_cast<Params>(GetParamShared());
  if (!param_) param_ = std::make_shared<Params>();
  for (size_t i = 0; i < menus.size(); ++i) menus[i].SetTextTitle(param_->menuTitleArray[i]);
  SetState(param_->type);
  RefreshTop();
  if (specialMessage) specialMessage->SetText(param_->specialMessage);
  if (btnAd) btnAd->SetActive(param_->showAd);
  if (probabilityText) probabilityText->SetText(param_->probabilityText);
  if (popupStoreText) popupStoreText->SetText(param_->popupStoreText);
  InventoryControl::OpenGroup();
  // Opened over the music selection in rehearsal mode: the selection goes
  // back to a standard play, its switch with it.
  if (SceneControl::SceneId() == SCENE_TYPE::SelectMusic && GameControl::RehearsalModeState()) {
    GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
    if (auto* selection = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance())) {
      selection->RehearsalToggleSetup();
      selection->RehearsalStandardOn(true);
    }
  }
}

void StorePopup::OnClose() {
  // The parameters are shared and may outlive the popup, so the hook is dropped here; RefreshTop
  // does nothing from then on.
  if (param_) param_->callbackRefreshTop = nullptr;
  isOpenStore = false;
}

void StorePopup::Show() {
  // Hidden, the screen is switched off: its poll and its cells' countdowns stop.
  if (contentsBase) contentsBase->SetActive(true);
  Popup::Show();
  // Forgets the last beat, so the timing does not carry on from before the screen was hidden.
  lastTime_ = DateTime::MinValue;
  RefreshTop();
}

void StorePopup::Hide() {
  Popup::Hide();
  if (contentsBase) contentsBase->SetActive(false);
}

bool StorePopup::IsStoreShown() const { return contentsBase && contentsBase->activeInHierarchy(); }

void StorePopup::Update() {
  Popup::Update();
  // These checks come before the beat is asked for, so a closed or hidden store uses up no beat
  // and makes no callback.
  if (!param_ || !IsOpened() || !IsStoreShown()) return;
  if (!StoreBeatDue(lastTime_, TimeControl::CurrentTime())) return;
  if (param_->updateCallback) param_->updateCallback(this);
}

// Looks the kind up without adding it; a kind that has no entry counts as folded.
bool StorePopup::LargeState(PaymentCategory kind) const {
  const auto it = largeButtonState_.find(kind);
  return it != largeButtonState_.end() && it->second;
}

// The pointer stays owned by the row list and must not be kept past the next fill of a recycling
// tab, which clears that list. Grid tabs leave the list as it was, so after a switch to one of
// them it still holds the earlier rows.
const StoreItem::Param* StorePopup::ItemParam(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= itemParams_.size()) return nullptr;
  return itemParams_[static_cast<size_t>(index)].get();
}

void StorePopup::SetState(TYPE type) {
  // Rebuilt with no kind open, to match the fold flags cleared below, and before SetItems asks for
  // the special rows.
  if (type == TYPE::Special) SpecialStoreControl::UpdateDisplayList(PaymentCategory::MAX, false, -1);
  type_ = type;
  for (PaymentCategory kind : kLargeKinds) largeButtonState_[kind] = false;
  for (size_t i = 0; i < menus.size(); ++i) {
    Menu& m = menus[i];
    const bool selected = static_cast<int32_t>(i) == static_cast<int32_t>(type);
    if (m.ItemBase) m.ItemBase->SetActive(selected);
    m.ChangeState(selected);
  }
  SetItems(type, false, false, 0);
}

void StorePopup::SetCurrentItems(bool isAlign, int32_t jumpIndex) {
  // An index of -1 means no jump and becomes (false, 0); an index of 4 becomes (true, 4).
  SetItems(type_, isAlign, jumpIndex != -1, jumpIndex == -1 ? 0 : jumpIndex);
}

void StorePopup::SetItems(TYPE type, bool /*isAlign*/, bool jump, int32_t jumpIndex) {
  // Counted even when there are no parameters and nothing gets filled.
  ++refillCount;
  lastJumpIndex = jump ? jumpIndex : -1;
  SetMessageVisible(false);
  if (specialMessageBase) specialMessageBase->SetActive(false);
  if (!param_) return;
  // A vector of pointers to a derived row type does not convert to a vector of base pointers, so
  // the card pack rows are copied over one by one.
  auto widen = [](auto rows) {
    std::vector<std::shared_ptr<StoreItem::Param>> out(rows.begin(), rows.end());
    return out;
  };
  switch (type) {
    case TYPE::Diamond:
      ListGrid(type, param_->diamondParamsFunc ? param_->diamondParamsFunc() : Rows<StoreItem::Param>{});
      break;
    case TYPE::RhythmPoint:
      ListGrid(type, param_->rhythmPointParamsFunc ? param_->rhythmPointParamsFunc() : Rows<StoreItem::Param>{});
      break;
    case TYPE::Headphone:
      ListGrid(type, param_->headphoneParamsFunc ? param_->headphoneParamsFunc() : Rows<StoreItem::Param>{});
      break;
    case TYPE::CardPack:
      ListGrid(type, param_->cardPackParamsFunc ? widen(param_->cardPackParamsFunc()) : Rows<StoreItem::Param>{});
      break;
    case TYPE::InvenExpand: {
      Menu& m = menu(type);
      auto p = param_->invenExpandParamsFunc ? param_->invenExpandParamsFunc() : nullptr;
      // This tab is a single panel; without a row it keeps what it showed before.
      if (p && !m.Items.empty() && m.Items[0]) m.Items[0]->Refresh(p);
      break;
    }
    case TYPE::Recommend:
    case TYPE::Special:
      ListRecycling(type, jump, jumpIndex);
      break;
  }
}

// Uses the cells already placed in the menu, so rows beyond their number are not shown: 12 rows on
// 10 cells show the first 10. The layout is still computed from all 12.
void StorePopup::ListGrid(TYPE type, const std::vector<std::shared_ptr<StoreItem::Param>>& rows) {
  Menu& m = menu(type);
  const int32_t n = static_cast<int32_t>(rows.size());
  for (size_t i = 0; i < m.Items.size(); ++i) {
    StoreItem* item = m.Items[i].get();
    if (!item) continue;
    item->gameObject()->SetActive(false);
    if (static_cast<int32_t>(i) < n) {
      item->gameObject()->SetActive(true);
      item->Refresh(rows[i]);
    }
  }
  // With no rows the cells are all off by now, and the scroll view keeps its last layout.
  if (n == 0) return;
  engine::ScrollRect* scroll = m.scroll.get();
  if (!scroll) return;
  const GridLayout g = GridLayoutFor(n, maxItemCount, scrollSpaceValue, itemSpaceValue);
  if (auto* rt = dynamic_cast<engine::RectTransform*>(scroll->transform()))
    rt->SetAnchoredPosition({g.offset, rt->anchoredPosition().y});
  if (engine::RectTransform* content = scroll->content())
    content->SetSizeDelta({g.width, content->sizeDelta().y});
  scroll->SetHorizontalNormalizedPosition(0);
  scroll->SetMovementType(g.elastic ? engine::MovementType::Elastic : engine::MovementType::Clamped);
}

// Reads the parameters unchecked, relying on the test in SetItems. The row list is filled before
// the slot view is set up, since the view gets its row count and its rows from it.
void StorePopup::ListRecycling(TYPE type, bool jump, int32_t jumpIndex) {
  Menu& m = menu(type);
  StoreCellView::ITEM_TYPE cellType = StoreCellView::ITEM_TYPE::Special;
  itemParams_.clear();
  if (type == TYPE::Recommend) {
    if (pointRewardPanel) {
      // The list starts right of the point-reward panel while rewards are held.
      const bool held = StoreAssist::HasPointRewards();
      pointRewardPanel->SetActive(held);
      if (held) HostPointRewardGauge(pointRewardPanel.get());
      // With a panel 300 wide and an inset value of 20, the mask starts at 320. Without rewards it
      // goes back to 0, which undoes the shift of an earlier fill.
      float inset = 0;
      if (held)
        if (auto* panel = dynamic_cast<engine::RectTransform*>(pointRewardPanel->transform()))
          inset = panel->sizeDelta().x + pointRewardInset;
      if (m.ItemBase)
        if (engine::Transform* mask = m.ItemBase->transform()->Find("Mask"))
          if (auto* rt = dynamic_cast<engine::RectTransform*>(mask))
            rt->SetOffsetMin({inset, rt->offsetMin().y});
    }
    cellType = StoreCellView::ITEM_TYPE::Recommand;
    if (param_->recommendParamsFunc)
      for (auto& p : param_->recommendParamsFunc()) itemParams_.push_back(p);
  } else if (param_->specialParamsFunc) {
    for (auto& p : param_->specialParamsFunc()) itemParams_.push_back(p);
  }
  StoreSlotView* slots = m.slots.get();
  if (!slots) return;
  // This runs on every fill, so the old binding goes first; a second one next to it would make one
  // press act twice.
  slots->RemoveEvent(static_cast<int32_t>(StoreCellView::EVENT::Cell));
  slots->BindEvent(static_cast<int32_t>(StoreCellView::EVENT::Cell),
                   [this](int32_t, View::Payload p) { OnClickCell(std::any_cast<engine::GameObject*>(p)); });
  const std::vector<int32_t> events = type == TYPE::Recommend ? std::vector<int32_t>{10} : std::vector<int32_t>{20, 21, 22, 23};
  // All five are removed, not just this tab's, and then only the tab's own are bound. The numbers
  // are those OnClickCellButton switches on.
  for (int32_t evt : {10, 20, 21, 22, 23}) slots->RemoveEvent(evt);
  for (int32_t evt : events)
    slots->BindEvent(evt, [this](int32_t e, View::Payload p) { OnClickCellButton(e, std::any_cast<engine::GameObject*>(p)); });
  slots->SetSlot(
      cellType, static_cast<int32_t>(itemParams_.size()),
      [this](StoreCellView&, int32_t i) -> std::shared_ptr<StoreItem::Param> {
        return i >= 0 && static_cast<size_t>(i) < itemParams_.size() ? itemParams_[static_cast<size_t>(i)] : nullptr;
      },
      [this](StoreCellView&, int32_t i) {
        return param_ && param_->updateItemCallback ? param_->updateItemCallback(this, i) : std::string_view();
      });
  // Comes last, once the rows and the events are in place, and carries the jump.
  slots->Refresh(jump, jumpIndex);
}

void StorePopup::RefreshTop() {
  if (param_ && param_->callbackRefreshTop) param_->callbackRefreshTop(this);
}

void StorePopup::RefreshHeadPhone(int64_t value, int64_t maxValue) {
  if (isOpenStore) WriteCapped(headphone.get(), value, maxValue);
}
void StorePopup::RefreshRhythmPoint(int64_t value, int64_t maxValue) {
  if (isOpenStore) WriteCapped(rhythmPoint.get(), value, maxValue);
}
void StorePopup::RefreshDiamond(int64_t value, int64_t maxValue) {
  if (isOpenStore) WriteCapped(diamond.get(), value, maxValue);
}
void StorePopup::RefreshVintreCoin(int64_t value, int64_t maxValue) {
  if (isOpenStore) WriteCapped(vintreCoin.get(), value, maxValue);
}

void StorePopup::OnMenu(engine::GameObject* go) {
  // The tab buttons are named by tab index; any other name falls outside the range and is dropped
  // before the cast to TYPE. Pressing the current tab fills it again and folds the large kinds.
  const int32_t tab = NameNumber(go);
  if (tab < 0 || tab >= kTabCount) return;
  if (PlaySound) PlaySound(SelectSound);
  SetState(static_cast<TYPE>(tab));
}

void StorePopup::OnClickCell(engine::GameObject* go) {
  if (!param_ || !param_->itemClickedCallback) return;
  const auto* cell = go ? go->GetComponent<StoreCellView>() : nullptr;
  // Recommended and special rows share one cell class, so the tab is told by the item inside.
  // Whatever is no special item, a missing cell included, counts as recommended.
  const TYPE tab = cell && cell->Item() && dynamic_cast<SpecialStoreItem*>(cell->Item()) ? TYPE::Special : TYPE::Recommend;
  param_->itemClickedCallback(this, NameNumber(go), tab);
}

void StorePopup::OnClickGrid(TYPE tab, engine::GameObject* go) {
  // The index can be -1 when the name is no number; it is passed on as it is, so the callback has
  // to check it.
  if (param_ && param_->itemClickedCallback) param_->itemClickedCallback(this, NameNumber(go), tab);
}

void StorePopup::OnClickCellButton(int32_t evt, engine::GameObject* go) {
  if (!param_) return;
  const int32_t index = NameNumber(go);
  auto detail = [&](TYPE t) {
    if (param_->itemDetailClickedCallback) param_->itemDetailClickedCallback(this, index, t);
  };
  // Events 10, 20 and 60 ask for the details of a recommended, special or card pack row. Event 21
  // reports the row just as a click on a special cell does, 22 is the use button, and 23 is
  // handled here without a callback.
  switch (evt) {
    case 10: detail(TYPE::Recommend); break;
    case 20: detail(TYPE::Special); break;
    case 21:
      if (param_->itemClickedCallback) param_->itemClickedCallback(this, index, TYPE::Special);
      break;
    case 22:
      if (param_->itemUseClickedCallback) param_->itemUseClickedCallback(this, index, param_.get());
      break;
    case 23: FoldLarge(go); break;
    case 60: detail(TYPE::CardPack); break;
    default: break;
  }
}

void StorePopup::FoldLarge(engine::GameObject* go) {
  const auto* cell = go ? go->GetComponent<StoreCellView>() : nullptr;
  const auto* item = cell ? dynamic_cast<const SpecialStoreItem*>(cell->Item()) : nullptr;
  if (!item) return;
  const PaymentCategory kind = item->Category();
  // Read before the flags are cleared. With the artist kind open, pressing it again gives false
  // and all are folded; pressing the group kind gives true and the artist kind closes.
  const bool open = !LargeState(kind);
  for (PaymentCategory k : kLargeKinds) largeButtonState_[k] = false;
  largeButtonState_[kind] = open;
  int32_t position = kind == PaymentCategory::SELECT_CARD_SELECTED_ARTIST_LARGE  ? StoreAssist::largeArtistIndex
                     : kind == PaymentCategory::SELECT_CARD_SELECTED_GROUP_LARGE ? StoreAssist::largeGroupIndex
                                                                                 : StoreAssist::largeSelectIndex;
  // A negative position becomes the start of the list, as the jump below is always made.
  position = std::max(position, 0);
  // The display list has to be rebuilt before SetItems, which fetches the special rows anew.
  SpecialStoreControl::UpdateDisplayList(PaymentCategory::MAX, open, static_cast<int32_t>(kind));
  SetItems(TYPE::Special, false, true, position);
}

}  // namespace gn
