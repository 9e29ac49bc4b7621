/*
 * Fills a recycling list with small card cells and draws the sort panel beside it. SetData stores
 * the cell count and the handler, then reloads the list, which calls back into GetCellView; each
 * cell there builds its card once and afterwards only redraws it. The cell asks the handler for
 * the card at its data index, and a click travels through click_ to the Item event. The sort panel
 * stands apart and only switches its objects and texts.
 */
#include "features/card/inven_card_view.h"

#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace gn {
namespace {

void SetOn(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
// Skips the call when the text is unchanged, so a repeated refresh does not touch the widget.
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (t && t->text() != s) t->SetText(s);
}
void NameByIndex(engine::GameObject& go, int32_t index) {
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, "%d", index);
  if (go.name() != std::string_view(buf, static_cast<size_t>(n))) go.SetName(std::string(buf, static_cast<size_t>(n)));
}

}  // namespace

// On the first call item is the template; it is copied under this cell, and item then points to
// the copy. Later calls find isInstantiate set and redraw, so a recycled cell keeps its card
// object and its click listener.
void InvenCardCellView::SetItem(const Handler* handler, bool showLight, const Click* callback) {
  if (!item) return;
  isShowLight = showLight;
  if (isInstantiate) {
    RefreshCellView();
    return;
  }
  engine::GameObject* made = engine::Object::Instantiate(item.get(), transform());
  made->SetName(item->name());
  made->SetActive(true);
  made->transform()->SetLocalScale(itemScale);
  made->transform()->SetSiblingIndex(0);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(made->transform())) rect->SetAnchoredPosition({0, 0});
  CardSmallView* view = made->GetComponent<CardSmallView>();
  if (!view) return;
  view_ = view;
  item = made;
  isInstantiate = true;
  // Only the address is kept. It points to the list view's own member, so a handler replaced by
  // SetData is used without binding the cells again, but the list view must outlive its cells.
  onEventListener_ = handler;
  RefreshCellView();
  if (button) {
    button->onClick().RemoveAllListeners();
    // The click reports the cell's object, not the card inside it; GetCellView names that object
    // after its data index.
    engine::Ref<engine::GameObject> self(gameObject());
    button->onClick().AddListener([self, callback] {
      if (self && callback && *callback) (*callback)(self.get());
    });
  }
}

void InvenCardCellView::RefreshCellView() {
  CardSmallView* view = view_.get();
  if (!view || !onEventListener_ || !*onEventListener_) return;
  const CardSmallView::Params* p = (*onEventListener_)(*view, dataIndex);
  view->RefreshWithMark(p);
  // The light needs a card, one marked as material, and the list's light flag. The button's tint
  // follows the same condition, so unlit cells do not react visibly to a press.
  const bool light = p && p->isMaterialCard && isShowLight;
  if (button) button->SetTransition(light ? engine::Transition::ColorTint : engine::Transition::None);
  SetLightVisible(light);
}

bool InvenCardCellView::LightVisible() const { return lightImage && lightImage->gameObject()->activeSelf(); }
void InvenCardCellView::SetLightVisible(bool on) {
  if (lightImage) SetOn(lightImage->gameObject(), on);
}

std::string InvenCardView::Count() const { return count ? count->text() : std::string(); }
void InvenCardView::SetCount(const std::string& text) { SetText(count, text); }

void InvenCardView::Awake() {
  // SetData calls this too, in case it comes before the engine's own Awake; bound_ keeps the
  // binding to a single time.
  if (bound_ || !scroller) return;
  bound_ = true;
  scroller->SetDataSource(this);
  engine::Ref<InvenCardView> self(this);
  click_ = [self](engine::GameObject* go) {
    if (InvenCardView* v = self.get()) v->DoEvent(EVENT::Item, go);
  };
}

void InvenCardView::SetData(int32_t countOfCells, bool showLight, Handler listener) {
  // Everything is stored before ReloadData, because the list reads the count and the handler
  // through the callbacks below.
  maxCount = countOfCells;
  isShowLight = showLight;
  onEventListener_ = std::move(listener);
  Awake();
  if (scroller) scroller->ReloadData(0);
}

void InvenCardView::Refresh(bool showLight) {
  isShowLight = showLight;
  if (!scroller) return;
  // Cells draw from their own copy of the flag, so it is handed to the active ones before they are
  // redrawn; the others get it in GetCellView.
  for (const auto& cell : scroller->activeCells())
    if (auto* c = dynamic_cast<InvenCardCellView*>(cell.get())) c->isShowLight = showLight;
  scroller->RefreshActiveCellViews();
}

int InvenCardView::GetNumberOfCells(engine::RecyclingScrollList&) { return maxCount; }
float InvenCardView::GetCellViewSize(engine::RecyclingScrollList&, int) { return space; }

engine::RecyclingCellView* InvenCardView::GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) {
  engine::RecyclingCellView* cell = list.GetCellView(cellViewPrefab.get());
  auto* card = dynamic_cast<InvenCardCellView*>(cell);
  if (!card) return cell;
  NameByIndex(*card->gameObject(), dataIndex);
  // Set before SetItem, which draws at once and looks the card up by this index.
  card->dataIndex = dataIndex;
  card->cellIndex = cellIndex;
  card->transform()->SetLocalScale({0.8f, 0.8f, 1});
  card->SetItem(&onEventListener_, isShowLight, &click_);
  return cell;
}

void InvenSortView::SortButtonInfo::SetText(const std::string& text) {
  for (auto& t : texts)
    if (t) t->SetText(text);
}
std::string InvenSortView::SortButtonInfo::GetText() const {
  return texts.empty() || !texts.front() ? std::string() : texts.front()->text();
}
void InvenSortView::SwitchButtonInfo::SetText(const std::string& text) {
  for (auto& t : texts)
    if (t) t->SetText(text);
}

void InvenSortView::Init(int32_t type, const std::array<std::string, 3>& typeNames,
                         const std::array<std::string, 3>& switchNames) {
  for (size_t i = 0; i < 3 && i < sortButtonsInfo.size(); ++i) sortButtonsInfo[i].SetText(typeNames[i]);
  for (size_t i = 0; i < 3 && i < switchButtonsInfo.size(); ++i) switchButtonsInfo[i].SetText(switchNames[i]);
  // Comes after the names are set, since Close copies the chosen button's text into the closed
  // label.
  Close(type);
}

void InvenSortView::Open(int32_t type, const std::array<bool, 3>& isSwitch) {
  isOpened = true;
  if (sortIcon) SetOn(sortIcon->gameObject(), true);
  if (sortText) SetOn(sortText->gameObject(), false);
  SetOn(opened.get(), true);
  SetButtonState(ButtonCategory::SORT, type);
  for (int32_t i = 0; i < 3; ++i) SetButtonState(ButtonCategory::SWITCH, i, isSwitch[static_cast<size_t>(i)]);
}

void InvenSortView::Close(int32_t type) {
  isOpened = false;
  if (sortIcon) SetOn(sortIcon->gameObject(), false);
  if (sortText) SetOn(sortText->gameObject(), true);
  SetOn(opened.get(), false);
  // A type outside the button list leaves the label as it was.
  if (type >= 0 && static_cast<size_t>(type) < sortButtonsInfo.size())
    SetText(sortText, sortButtonsInfo[static_cast<size_t>(type)].GetText());
}

void InvenSortView::Refresh(int32_t index, bool isSwitch) { SetButtonState(ButtonCategory::SWITCH, index, isSwitch); }

void InvenSortView::SetButtonState(ButtonCategory category, int32_t index, bool value) {
  // The sort buttons exclude each other: the one whose type equals index is selected, all others
  // are cleared, and value is not read. For type 1 of 0, 1 and 2, only the middle one shows its
  // selected object. A switch is set alone, and the other switches keep their state.
  if (category == ButtonCategory::SORT) {
    for (auto& b : sortButtonsInfo) {
      const bool selected = static_cast<int32_t>(b.mType) == index;
      SetOn(b.normalObj.get(), !selected);
      SetOn(b.selectedObj.get(), selected);
    }
    return;
  }
  for (auto& b : switchButtonsInfo) {
    if (static_cast<int32_t>(b.mSwitchType) != index) continue;
    SetOn(b.onObj.get(), value);
    SetOn(b.offObj.get(), !value);
    return;
  }
}

void InvenSortView::VisitRefs(engine::RefVisitor& v) {
  v(sortIcon, sortText, opened);
  for (auto& b : sortButtonsInfo) v(b.normalObj, b.selectedObj, b.texts);
  for (auto& b : switchButtonsInfo) v(b.offObj, b.onObj, b.texts);
}

}  // namespace gn
