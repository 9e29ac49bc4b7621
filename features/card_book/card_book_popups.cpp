/*
 * Turns the Params object held by each popup into what it shows. The two list popups act as their
 * own data source: OnBuild hands the popup to the list and reloads it, and the list then asks back
 * for row count, row heights and cell views. Callbacks given to a cell hold a ref to the popup and
 * look up its Params again when they run, so they do nothing once either is gone. The grade-up
 * popup steps an index through its lists, and each step starts a task that keeps OK and the back
 * key locked until the animation has stopped.
 */
#include "features/card_book/card_book_popups.h"

#include <string>

#include "app/ui/kit/quarn_extension.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/tasks/task.h"
#include "foundation/cancellable_signal.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

// Accepts null, and touches the object only when its own active flag differs from the wanted one.
void SetActive(engine::Component* c, bool on) {
  if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}

// With no sprite set, or no entry for the index, the image's sprite is cleared rather than left at
// its old value.
void SetSpriteOf(engine::Image* image, SpritesComponent* sprites, int32_t index) {
  if (!image) return;
  Ext::Quarn3D::UI::SpriteCache* cache = sprites ? sprites->GetSpriteCache(index) : nullptr;
  image->SetSprite(cache ? cache->sprite : nullptr);
}

// Integer division truncating toward zero, as the row sizes are counted.
int32_t RowsBelow(int32_t slots, int32_t columns) { return columns > 0 ? (slots - 1) / columns : 0; }

}  // namespace

// ---- all cards

float CardBookAllPopup::RowSize(int32_t slots) const {
  // With the defaults, 9 slots give (9 - 1) / 9 = 0 extra rows and a height of 198, while 10 slots
  // give 1 extra row and 198 + 137 = 335. An empty group still gets 198, because -1 / 9 truncates
  // to 0.
  return static_cast<float>(defaultSpace + cellIntervalY * RowsBelow(slots, maxColumn));
}

void CardBookAllPopup::OnBuild() {
  Popup::OnBuild();
  if (!list) return;
  // The source is set before the reload, which needs it to ask for counts and sizes.
  list->SetDataSource(this);
  list->ReloadData();
}

void CardBookAllPopup::OnRefresh() {
  Popup::OnRefresh();
  if (list) list->RefreshActiveCellViews();
}

int CardBookAllPopup::GetNumberOfCells(engine::RecyclingScrollList&) {
  Params* p = P();
  // The row count comes from allCount, not from the length of cardCountByGroupList. A negative
  // count is taken as no rows.
  return p ? std::max(p->allCount, 0) : 0;
}

float CardBookAllPopup::GetCellViewSize(engine::RecyclingScrollList&, int dataIndex) {
  Params* p = P();
  // A negative index becomes a huge unsigned value, so the single comparison below turns away both
  // ends. A row without an entry counts as 0 slots and gets the base height.
  const auto i = static_cast<size_t>(dataIndex);
  return RowSize(p && i < p->cardCountByGroupList.size() ? p->cardCountByGroupList[i] : 0);
}

engine::RecyclingCellView* CardBookAllPopup::GetCellView(engine::RecyclingScrollList& scroller, int dataIndex,
                                                         int cellIndex) {
  if (!cellViewPrefab) return nullptr;
  auto* cell = dynamic_cast<CardBookAllCellView*>(scroller.GetCellView(cellViewPrefab.get()));
  if (!cell) return nullptr;
  // The view may have served another row before, so its name and both indices are written again on
  // every request.
  cell->gameObject()->SetName(std::to_string(dataIndex));
  cell->dataIndex = dataIndex;
  cell->cellIndex = cellIndex;
  Params* p = P();
  const auto i = static_cast<size_t>(dataIndex);
  // Has to follow the same rule as GetCellViewSize, or the row's height would not fit the slots
  // put into it.
  const int32_t slots = p && i < p->cardCountByGroupList.size() ? p->cardCountByGroupList[i] : 0;
  // The callbacks stay with the cell after this call returns, so they hold this ref and test it
  // each time they run.
  engine::Ref<CardBookAllPopup> self(this);
  cell->SetItem(
      slots,
      [self](CardBookAllCellView* c, int32_t index) -> CardBookAllCellView::Param* {
        // Params are fetched at call time rather than captured. A missing popup, Params or
        // callback gives the cell a null parameter.
        Params* q = self ? self->P() : nullptr;
        return q && q->eventCallback ? q->eventCallback(c, index) : nullptr;
      },
      [self, dataIndex](CardCollectionView* slot) {
        // dataIndex is captured by value and names the group's row. A view reused for another row
        // gets a new closure with that row's index.
        Params* q = self ? self->P() : nullptr;
        if (q && q->onClickEventHandler) q->onClickEventHandler(self.get(), slot, dataIndex);
      });
  return cell;
}

// ---- a group's detail

float CardBookDetailPopup::RowSize(int32_t memberCount) const {
  // The same count as in the all-cards popup with this popup's own numbers: 6 members give 174, 7
  // give 174 + 142 = 316, and 13 give 174 + 2 * 142 = 458.
  return static_cast<float>(defaultSpace + cellIntervalY * RowsBelow(memberCount, maxColumn));
}

void CardBookDetailPopup::OnBuild() {
  Popup::OnBuild();
  Params* p = P();
  // Without Params of this popup's type the list gets no data source and the widgets keep what
  // they showed.
  if (!p) return;
  if (list) {
    list->SetDataSource(this);
    list->ReloadData();
  }
  if (emblem) emblem->UpdateEmblem(p->emblemPath.get(), Emblem::DIRECTION::Center);
  if (groupName) groupName->SetText(p->groupName);
  // The current grade passes false for the maximum, so an R grade shows its own level number here.
  // The next grade shows the maximum mark when isMaxLevel is set and level + 1 otherwise: at level
  // 4 the pair reads 4 and 5.
  SetGrade(grade, p->isRGrade, p->grade, false, p->level);
  SetGrade(gradeNext, p->isRGrade, p->gradeNext, p->isMaxLevel, p->level + 1);
  // The check keeps the gauge's present sprite when there is no sprite set, since SetSpriteOf
  // would clear it.
  if (gaugeSprites) SetSpriteOf(gauge.get(), gaugeSprites.get(), p->grade);
  SetGauge(p->gauge);
  if (count) count->SetText(p->count);
}

void CardBookDetailPopup::OnRefresh() {
  Popup::OnRefresh();
  if (list) list->RefreshActiveCellViews();
}

// Hides both level marks first and then shows at most one, so a second call with other values
// leaves nothing behind. Without isRGrade the grade sprite is all that remains.
void CardBookDetailPopup::SetGrade(GradeInfo& info, bool isRGrade, int32_t gradeValue, bool isMaxLevel,
                                   int32_t levelValue) {
  SetSpriteOf(info.image.get(), gradeSprites.get(), gradeValue);
  SetActive(info.maxLevel.get(), false);
  SetActive(info.level.get(), false);
  if (!isRGrade) return;
  if (isMaxLevel) {
    SetActive(info.maxLevel.get(), true);
    return;
  }
  if (!info.level) return;
  SetActive(info.level.get(), true);
  // Clamped before the cast, as a level of -1 would otherwise turn into 4294967295.
  info.level->SetValue(static_cast<uint32_t>(std::max(levelValue, 0)));
  // A number of two or more digits sits at the origin, a single digit at unitsPlacePosition: level
  // 9 is moved there, level 10 goes back to 0, 0.
  if (auto* rt = dynamic_cast<engine::RectTransform*>(info.level->transform()))
    rt->SetAnchoredPosition(levelValue > 9 ? engine::Vector2{0, 0} : unitsPlacePosition);
}

// Sets the fill and moves the tail image to where the fill ends. The tail is hidden at 0 or below
// and at 1 or above, where the fill has no inner edge.
void CardBookDetailPopup::SetGauge(float value) {
  const bool on = value > 0 && value < 1;
  SetActive(tail.get(), on);
  if (gauge) gauge->SetFillAmount(value);
  if (!on || !tail) return;
  float width = 0;
  if (gauge)
    if (auto* rt = gauge->rectTransform()) width = rt->rect().width;
  // Distance from the gauge's start to the end of the fill. With a width of 200, a value of 0.25
  // and a tail 20 wide, x is 50 and the tail goes to 50 - 10 = 40. At a value of 0.04, x is 8,
  // less than half the tail, so it stays at 0.
  const float x = width * value;
  float tailWidth = 0;
  if (auto* rt = tail->rectTransform()) {
    tailWidth = rt->rect().width;
    const float half = tailWidth * 0.5f;
    engine::Vector2 at = rt->anchoredPosition();
    at.x = half < x ? x - half : 0;
    rt->SetAnchoredPosition(at);
  }
  // Makes the tail fully opaque and keeps its other colour channels.
  engine::Color c = tail->color();
  c.a = 1;
  tail->SetColor(c);
}

int CardBookDetailPopup::GetNumberOfCells(engine::RecyclingScrollList&) {
  Params* p = P();
  return p ? std::max(p->themeCount, 0) : 0;
}

float CardBookDetailPopup::GetCellViewSize(engine::RecyclingScrollList&, int) {
  Params* p = P();
  // Rows share one height because each theme row has memberCount slots, so the index is not
  // needed.
  return RowSize(p ? p->memberCount : 0);
}

engine::RecyclingCellView* CardBookDetailPopup::GetCellView(engine::RecyclingScrollList& scroller, int dataIndex,
                                                            int cellIndex) {
  if (!cellViewPrefab) return nullptr;
  auto* cell = dynamic_cast<CardBookDetailCellView*>(scroller.GetCellView(cellViewPrefab.get()));
  if (!cell) return nullptr;
  cell->gameObject()->SetName(std::to_string(dataIndex));
  cell->dataIndex = dataIndex;
  cell->cellIndex = cellIndex;
  Params* p = P();
  // Held by the three callbacks below for the same reason as in the all-cards popup. Here the
  // click handler is given the slot but not the row index.
  engine::Ref<CardBookDetailPopup> self(this);
  cell->SetItem(
      p ? p->memberCount : 0,
      [self](CardBookDetailCellView* c, int32_t index) -> CardBookDetailCellView::Param* {
        Params* q = self ? self->P() : nullptr;
        return q && q->eventCallback ? q->eventCallback(c, index) : nullptr;
      },
      [self](CardCollectionView* slot) {
        Params* q = self ? self->P() : nullptr;
        if (q && q->onClickEventHandler) q->onClickEventHandler(self.get(), slot);
      },
      [self] {
        Params* q = self ? self->P() : nullptr;
        if (q && q->onClickReciptCallback) q->onClickReciptCallback(self.get());
      });
  return cell;
}

// ---- grade-ups one after another

namespace {
// Locks OK and the back key, starts the animation from code and unlocks both once it no longer
// plays. The ref and the signal are taken by value, so the coroutine owns them across its waits.
engine::Task GradeupGate(engine::Ref<CardBookGradeupPopup> popup, std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  CardBookGradeupPopup* pop = popup.get();
  if (!pop) co_return;
  pop->SetBtnOkEnable(false);
  if (Popup::Params* p = pop->GetParam()) p->backBtnLock = true;
  if (pop->anim) QuarnExtension::ForcePlay(pop->anim.get(), true);
  // At least one frame passes before isPlaying is asked for the first time. Without an animation
  // the lock therefore lasts for this one wait.
  co_await engine::EndOfFrame{};
  while (true) {
    // The popup may have gone during the wait. The signal reports cancelled when the ref is empty,
    // so this test must come before the pointer is fetched and used.
    if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
    pop = popup.get();
    if (pop->anim && pop->anim->isPlaying()) {
      co_await engine::EndOfFrame{};
      continue;
    }
    break;
  }
  pop->SetBtnOkEnable(true);
  // Fetched again instead of kept from before the waits, as the Params may have changed meanwhile.
  if (Popup::Params* p = pop->GetParam()) p->backBtnLock = false;
}
}  // namespace

void CardBookGradeupPopup::OnBuild() {
  Popup::OnBuild();
  // Must precede SetupStatus, which reads the index; a popup built again starts from the first
  // entry.
  index = 0;
  SetupStatus();
}

// Shows the entry at the index and starts a new gate for it. The two lists are checked separately,
// so if one is shorter, its image keeps the previous entry's picture.
void CardBookGradeupPopup::SetupStatus() {
  auto* p = dynamic_cast<Params*>(GetParam());
  if (!p) return;
  const auto i = static_cast<size_t>(index);
  if (emblem && i < p->emblemPathList.size()) emblem->UpdateEmblem(p->emblemPathList[i].get(), Emblem::DIRECTION::Center);
  if (i < p->gradeList.size()) SetSpriteOf(grade.get(), gradeSprites.get(), p->gradeList[i]);
  engine::Ref<CardBookGradeupPopup> self(this);
  auto signal = Ext::Async::CancellableSignal::Create([self] { return !self; });
  CoroutineTaskManager::AddTask(GradeupGate(self, signal));
}

// Returns false while it moves on to a further entry and true when there is none. With 3 emblems,
// two clicks show entries 1 and 2 and return false, and the third returns true. With no Params or
// an empty list, 0 >= -1 holds and the first click returns true.
bool CardBookGradeupPopup::OnClickOverride(engine::GameObject*) {
  auto* p = dynamic_cast<Params*>(GetParam());
  const int32_t count = p ? static_cast<int32_t>(p->emblemPathList.size()) : 0;
  if (index >= count - 1) return true;
  ++index;
  SetupStatus();
  return false;
}

}  // namespace gn
