/*
 * Draws the card book's scene view, its recycled list cells, their card slots and the grade badge,
 * and turns taps into events or callbacks for the owner. Data is pulled: a list cell gets its data
 * index, then SetItem makes it ask its listener for the parameters of that index and draw them.
 * Cells and slots are reused, so each draw also has to switch off what the previous content left
 * on. The All and Detail cells share the slot helpers LayOutSlots and MakeSlot, and reach their
 * tap callbacks through a shared function object that can be refilled. Badge images arrive later,
 * so a round counter ties each answer to the draw that asked for it.
 */
#include "features/card_book/card_book_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "app/shell/scene.h"
#include "app/ui/kit/quarn_extension.h"
#include "app/ui/loading_indicator.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/tasks/task.h"
#include "engine/time/time.h"
#include "engine/render/text_generator.h"
#include "engine/ui/selectable.h"
#include "features/account/player/profile.h"
#include "features/settings/help/popup_help_control.h"
#include "features/settings/setting.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/format.h"

namespace gn {
namespace {

// A missing part is skipped, and SetActive is called only when the state really changes, so a
// redraw doesn't switch a part that is already right.
template <class C>
void SetActive(const engine::Ref<C>& part, bool on) {
  if (part && part->gameObject()->activeSelf() != on) part->gameObject()->SetActive(on);
}
void SetActive(const engine::Ref<engine::GameObject>& part, bool on) {
  if (part && part->activeSelf() != on) part->SetActive(on);
}
template <class C>
bool IsOn(const engine::Ref<C>& part) {
  return part && part->gameObject()->activeSelf();
}

void SetAnchored(engine::Component* c, engine::Vector2 at) {
  if (!c) return;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(c->transform())) rt->SetAnchoredPosition(at);
}

// A missing cache or sprite list clears the image instead of keeping the old sprite, so a reused
// image can't show the previous content.
void SetSpriteOf(const engine::Ref<engine::Image>& image, const engine::Ref<SpritesComponent>& sprites, int32_t index) {
  if (!image) return;
  Ext::Quarn3D::UI::SpriteCache* cache = sprites ? sprites->GetSpriteCache(index) : nullptr;
  image->SetSprite(cache ? cache->sprite : nullptr);
}

void Play(const engine::Ref<engine::Animation>& anim) {
  if (anim) QuarnExtension::ForcePlay(anim.get(), true);
}

// The whole name has to be a decimal number: "12" gives 12, while "12a" and an empty name are
// refused. A minus sign is accepted, so the result can be negative. Use out only when the result
// is true, because "12a" still writes 12 to it.
bool ParseIndex(const std::string& name, int32_t& out) {
  const char* end = name.data() + name.size();
  auto [p, ec] = std::from_chars(name.data(), end, out);
  return ec == std::errc() && p == end && !name.empty();
}

// The colour of the gauge's texture at a point of the gauge's rect, read at
// the nearest pixel inside the texture; white when there is nothing to read.
engine::Color SampleGauge(const engine::Texture* texture, float x, float y) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return engine::Color::white();
  // The cast drops the fraction and the clamp keeps the point inside: with a width of 200, x =
  // 200.0 reads column 199 and x = -3 reads column 0.
  const int px = std::clamp(static_cast<int>(x), 0, texture->width() - 1);
  const int py = std::clamp(static_cast<int>(y), 0, texture->height() - 1);
  const engine::Color32 c = texture->GetPixel(px, py);
  // The texture's own alpha is ignored, so the tail caps are drawn opaque even where the sampled
  // pixel is transparent.
  return engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
}

}  // namespace

// ---- the grade badge

CardBookStatusView::CardBookStatusView(const CardBookStatusView& other)
    : engine::ComponentOf<CardBookStatusView, View>(other), grade(other.grade), gradeSprites(other.gradeSprites),
      gauge(other.gauge), gaugeSprites(other.gaugeSprites), tailStart(other.tailStart), tailEnd(other.tailEnd),
      effectList(other.effectList), maxLevel(other.maxLevel), level(other.level),
      unitsPlacePosition(other.unitsPlacePosition) {}

// Hands out one reused object, reset on each call. Fill it and pass it to Refresh before calling
// this again, since a second call wipes what the first caller still refers to.
CardBookStatusView::Param& CardBookStatusView::GetParam() {
  scratch_ = Param{};
  return scratch_;
}

// Keeps a copy of the parameters, so the caller's object may go away afterwards. Null clears the
// copy and leaves the picture as it is; without a grade image the copy is stored but nothing is
// drawn.
void CardBookStatusView::Refresh(const Param* p) {
  if (p) paramBuffer_ = *p;
  else paramBuffer_.reset();
  if (!p || !grade) return;
  const Param& q = *paramBuffer_;
  SetSpriteOf(grade, gradeSprites, q.grade);
  // Both level parts go off first, because a reused badge may come from a card with the other one
  // showing. At most one is switched on again below, and neither when isRGrade is false.
  SetActive(maxLevel, false);
  SetActive(level, false);
  const bool effects = q.isRGrade && q.useEffect && !Setting::IsLowQuality();
  if (q.isRGrade) {
    if (q.isMaxLevel) {
      SetActive(maxLevel, true);
    } else if (level) {
      SetActive(level, true);
      // A negative level is raised to 0 before the cast; -1 would otherwise become 4294967295.
      level->SetValue(static_cast<uint32_t>(std::max(q.level, 0)));
      // Two or more digits sit at the origin, a single digit at unitsPlacePosition: level 9 uses
      // the offset, level 10 doesn't.
      SetAnchored(level.get(), q.level > 9 ? engine::Vector2{0, 0} : unitsPlacePosition);
    }
  }
  for (const auto& effect : effectList) SetActive(effect, effects);
  SetSpriteOf(gauge, gaugeSprites, q.grade);
  SetGauge(q.gauge);
}

// Sets the ring's fill and puts the caps on the two ends of the arc. The caps show strictly
// between 0 and 1: an empty ring has no ends, and in a full one they meet.
void CardBookStatusView::SetGauge(float value) {
  const bool caps = value > 0 && value < 1;
  SetActive(tailStart, caps);
  SetActive(tailEnd, caps);
  if (gauge) gauge->SetFillAmount(value);
  if (!caps) return;
  // The factor turns degrees into radians. The angle starts at the top, so x comes from the sine
  // and y from the cosine: 0.25 gives 90 degrees, which puts the end at (kRadius, 0) on a
  // clockwise gauge and at (-kRadius, 0) otherwise.
  const float angle = value * 360.0f * 0.017453292f;
  const float s = std::sin(angle), c = std::cos(angle);
  const engine::Texture* texture = gauge && gauge->sprite() ? gauge->sprite()->texture().get() : nullptr;
  engine::Vector2 size{};
  if (gauge)
    if (auto* rt = gauge->rectTransform()) size = rt->rect().size();
  const bool clockwise = !gauge || gauge->fillClockwise();
  const engine::Vector2 end{(clockwise ? s : -s) * kRadius, c * kRadius};
  // The arc starts at the top of the ring, which is half the size plus kRadius upwards once
  // measured from the rect's corner. The start cap is only coloured here; the end cap below is
  // moved as well.
  if (tailStart) tailStart->SetColor(SampleGauge(texture, size.x * 0.5f, size.y * 0.5f + kRadius));
  if (tailEnd) {
    SetAnchored(tailEnd.get(), end);
    tailEnd->SetColor(SampleGauge(texture, size.x * 0.5f + end.x, size.y * 0.5f + end.y));
  }
}

// ---- the card slot

void CardCollectionView::Params::Dispose() {
  // The flags go back to false but interactable to true, so a caller that sets nothing gets a slot
  // that isn't blocked by that flag.
  CardView::Params::Dispose();
  isEquip = isMaterial = isNew = isStencil = isValid = false;
  interactable = true;
}

// Copies the wired parts and leaves out own_ and isValid_, so a slot cloned from a prefab doesn't
// inherit the parameters of the card its source last showed.
CardCollectionView::CardCollectionView(const CardCollectionView& other)
    : engine::ComponentOf<CardCollectionView, CardView>(other), button(other.button), mark(other.mark),
      markSprites(other.markSprites), ImageEfftect(other.ImageEfftect), materialAdd(other.materialAdd),
      materialAddStencil(other.materialAddStencil), materialGray(other.materialGray),
      materialGrayStencil(other.materialGrayStencil) {}

// Returns own_ itself, the object OnRefresh draws from, already reset. Calling this for a new card
// therefore discards the flags of the card on show.
CardCollectionView::Params& CardCollectionView::GetParam() {
  own_.Dispose();
  return own_;
}

// Brings the caller's parameters into own_. Plain card parameters carry none of this class's
// flags, so own_ is reset before the base part is copied; otherwise the flags of the previous card
// would stay on.
void CardCollectionView::CopyIn(const CardView::Params& p) {
  if (const auto* mine = dynamic_cast<const Params*>(&p)) {
    own_ = *mine;
    return;
  }
  own_.Dispose();
  static_cast<CardView::Params&>(own_) = p;
}

void CardCollectionView::OnRefresh(const CardView::Params* base) {
  CardView::OnRefresh(base);
  const Params& p = own_;
  // The flags are read from own_, while base only tells whether there is a card at all. With a
  // null base the slot is drawn as not valid, whatever own_ still holds.
  isValid_ = base && p.isValid;
  if (photo) {
    photo->SetMaterial(isValid_ ? nullptr : (p.isStencil ? materialGrayStencil : materialGray));
    photo->SetColor(isValid_ ? engine::Color::white() : engine::Color(1, 1, 1, 0.5f));
  }
  if (ImageEfftect) ImageEfftect->SetMaterial(p.isStencil ? materialAddStencil : materialAdd);
  button.SetInteractable(p.interactable && !isValid_);
}

// Draws the card, then one mark at most. The first flag that is set wins, in the order equip,
// material, new: a card that is both equipped and new shows the equip mark. The mark is hidden
// beforehand, so a card with no flag, or with no sprite for its flag, ends up without one.
void CardCollectionView::RefreshWithMark(const Params* p) {
  if (!p) return;
  Refresh(p);
  SetActive(mark, false);
  if (!mark) return;
  int32_t which = -1;
  if (own_.isEquip) which = SPRITE_EQUIP;
  else if (own_.isMaterial) which = SPRITE_MATERIAL;
  else if (own_.isNew) which = SPRITE_NEW;
  if (which < 0 || static_cast<size_t>(which) >= markSprites.size() || !markSprites[static_cast<size_t>(which)]) return;
  mark->SetSprite(markSprites[static_cast<size_t>(which)]);
  SetActive(mark, true);
}

bool CardCollectionView::MarkVisible() const { return IsOn(mark); }
void CardCollectionView::SetMarkVisible(bool on) { SetActive(mark, on); }

// ---- the group list and its cells

CardBookGroupCellView::CardBookGroupCellView(const CardBookGroupCellView& other)
    : engine::ComponentOf<CardBookGroupCellView, engine::RecyclingCellView>(other), button(other.button),
      status(other.status), emblem(other.emblem), majorEmblem(other.majorEmblem), majorFrame(other.majorFrame),
      groupName(other.groupName), newMark(other.newMark), reflection(other.reflection), line(other.line),
      anim(other.anim), waitTime(other.waitTime) {}

CardBookGroupCellView::Param& CardBookGroupCellView::GetParam() {
  if (!paramBuffer) paramBuffer = std::make_unique<Param>();
  else *paramBuffer = Param{};
  return *paramBuffer;
}

// Binds the listener, the callback and the button on the first call only; later calls ignore both
// arguments and just redraw. Binding again for each reuse would add another click listener and run
// the callback several times per tap. dataIndex must be set before the call, because the redraw
// reads it.
void CardBookGroupCellView::SetItem(OnEventListener handler, TapCallback callback) {
  if (!isInstantiate) {
    isInstantiate = true;
    onEventListener = std::move(handler);
    tapCallback = std::move(callback);
    if (engine::Button* b = button.Button()) b->onClick().AddListener([this] { OnTap(); });
  }
  transform()->SetLocalScale({1, 1, 1});
  RefreshCellView();
}

// Asks the listener for the parameters of the current dataIndex. A null answer leaves the cell as
// it was last drawn.
void CardBookGroupCellView::RefreshCellView() {
  if (!onEventListener) return;
  if (Param* p = onEventListener(this, dataIndex)) Refresh(*p);
}

// Major and ordinary groups use separate parts, and each branch hides those of the other, since
// the same cell may have shown the other kind before.
void CardBookGroupCellView::Refresh(const Param& p) {
  Emblem* shown = nullptr;
  if (p.isMajor) {
    SetActive(status, false);
    SetActive(emblem, false);
    SetActive(majorFrame, true);
    if (majorEmblem) {
      shown = majorEmblem.get();
      SetActive(majorEmblem, true);
      majorEmblem->UpdateEmblem(p.emblemPath.get(), Emblem::DIRECTION::Center);
    }
  } else {
    SetActive(majorFrame, false);
    SetActive(majorEmblem, false);
    if (status) {
      SetActive(status, true);
      status->Refresh(&p.statusParams);
    }
    if (emblem) {
      shown = emblem.get();
      SetActive(emblem, true);
      emblem->UpdateEmblem(p.emblemPath.get(), Emblem::DIRECTION::LeftTop);
    }
  }
  (void)shown;
  if (groupName) groupName->SetText(p.groupName);
  SetActive(newMark, p.isNew);
  if (line) {
    if (p.isMaxLevel && !Setting::IsLowQuality()) {
      SetActive(line, true);
      Play(line);
    } else {
      QuarnExtension::ForceStop(line.get(), true);
      SetActive(line, false);
    }
  }
  // The flag belongs to the cell, not to the data row. It keeps the reflection from starting again
  // on each redraw, and also when the cell is reused for another updated group.
  if (p.isUpdatedTheme && !isAlreadyUpdated && reflection) {
    isAlreadyUpdated = true;
    Play(reflection);
  }
}

namespace {
// Runs the callback once waitTime seconds of unscaled time have passed, so a changed time scale
// doesn't stretch the delay. Time is counted in whole frames: 0.05 at 0.02 per frame fires after
// the third. The arguments are taken by value because the coroutine outlives the call that starts
// it.
engine::Task WaitAnim(engine::Ref<CardBookGroupCellView> cell, float waitTime,
                      std::function<void(engine::GameObject*)> callback) {
  float curTime = 0;
  while (curTime < waitTime) {
    co_await engine::EndOfFrame{};
    // The cell can be destroyed while the task is suspended, so it is checked after each wait; the
    // callback is then dropped.
    if (!cell) co_return;
    curTime += engine::Time::unscaledDeltaTime();
  }
  if (cell && callback) callback(cell->gameObject());
}
}  // namespace

void CardBookGroupCellView::OnTap() {
  Play(anim);
  LoadingIndicator::Active();
  // Without a delay the callback runs inside the click itself; otherwise a task gets its own copy
  // of it and runs it after the wait.
  if (waitTime <= 0) {
    if (tapCallback) tapCallback(gameObject());
    return;
  }
  CoroutineTaskManager::AddTask(WaitAnim(engine::Ref<CardBookGroupCellView>(this), waitTime, tapCallback));
}

void CardBookGroupView::OnEnable() {
  if (scroller) scroller->SetDataSource(this);
}

// Stores the new count and listener before ReloadData, because the reload asks this object for
// both. Use this when the number of groups changes; Refresh leaves the count alone and only
// redraws the active cells.
void CardBookGroupView::SetItemSetting(int32_t count, CardBookGroupCellView::OnEventListener listener) {
  maxCount = count;
  onEventListener = std::move(listener);
  if (scroller) {
    scroller->SetDataSource(this);
    scroller->ReloadData();
  }
}

void CardBookGroupView::Refresh() {
  if (scroller) scroller->RefreshActiveCellViews();
}

int CardBookGroupView::GetNumberOfCells(engine::RecyclingScrollList&) { return std::max(maxCount, 0); }
float CardBookGroupView::GetCellViewSize(engine::RecyclingScrollList&, int) { return space; }

engine::RecyclingCellView* CardBookGroupView::GetCellView(engine::RecyclingScrollList& list, int dataIndex,
                                                          int cellIndex) {
  if (!cellViewPrefab) return nullptr;
  auto* cell = dynamic_cast<CardBookGroupCellView*>(list.GetCellView(cellViewPrefab.get()));
  if (!cell) return nullptr;
  cell->gameObject()->SetName(std::to_string(dataIndex));
  // The indexes have to be in place before SetItem, which draws at once from dataIndex. The name
  // set above gives the row number to whoever receives the cell's game object on a tap.
  cell->dataIndex = dataIndex;
  cell->cellIndex = cellIndex;
  engine::Ref<CardBookGroupView> self(this);
  // The listener is read through the list at each draw, so a new list setting
  // reaches cells made before it.
  cell->SetItem(
      [self](CardBookGroupCellView* c, int32_t index) -> CardBookGroupCellView::Param* {
        return self && self->onEventListener ? self->onEventListener(c, index) : nullptr;
      },
      [self](engine::GameObject* go) {
        if (self) self->DoEvent(EVENT::Item, go);
      });
  return cell;
}

// ---- the card rows

engine::Vector2 CardBookSlotGrid::PositionOf(int32_t index) const {
  // At least one column, so that the remainder and the division below can't divide by zero. With 4
  // columns, index 6 lands in column 2 of row 1, both counted from 0.
  const int32_t columns = std::max(maxColumn, 1);
  return {startPosition.x + cardInterval.x * static_cast<float>(index % columns),
          startPosition.y + cardInterval.y * static_cast<float>(index / columns)};
}

namespace {
// Switches every slot off, then on (or makes it) for 0 .. count - 1.
template <class Make>
void LayOutSlots(std::vector<engine::Ref<CardCollectionView>>& items, int32_t count, Make make) {
  // Slots are kept for reuse and not destroyed. Going from 5 cards to 3 leaves slots 3 and 4
  // switched off in the list; going back to 5 switches them on again without making new ones.
  for (auto& item : items) SetActive(item, false);
  for (int32_t i = 0; i < count; ++i) {
    if (static_cast<size_t>(i) < items.size() && items[static_cast<size_t>(i)]) SetActive(items[static_cast<size_t>(i)], true);
    else make(i);
  }
}

// Clones the prefab under the cell, places it by its index and binds its tap. The prefab must not
// be null; both SetItem methods check that before they get here.
CardCollectionView* MakeSlot(engine::Component& cell, const engine::Ref<CardCollectionView>& prefab, int32_t index,
                             const CardBookSlotGrid& grid, const std::shared_ptr<std::function<void(CardCollectionView*)>>& callback) {
  engine::GameObject* go = engine::Object::Instantiate(prefab->gameObject(), cell.transform());
  if (!go) return nullptr;
  go->SetName(std::to_string(index));
  go->SetActive(true);
  go->transform()->SetLocalScale({1, 1, 1});
  if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) rt->SetAnchoredPosition(grid.PositionOf(index));
  auto* slot = go->GetComponent<CardCollectionView>();
  if (slot) {
    if (engine::Button* b = slot->button.Button()) {
      b->onClick().RemoveAllListeners();
      engine::Ref<CardCollectionView> ref(slot);
      // The listener points to the cell's function object and not to a copy of the function.
      // SetItem can therefore replace the function for slots already made, and the weak pointer
      // means a slot doesn't keep the object alive once the cell is gone.
      std::weak_ptr<std::function<void(CardCollectionView*)>> weak = callback;
      b->onClick().AddListener([ref, weak] {
        auto cb = weak.lock();
        if (ref && cb && *cb) (*cb)(ref.get());
      });
    }
  }
  return slot;
}
}  // namespace

void CardBookAllCellView::Param::Dispose() {
  groupName.clear();
  cardCount.clear();
  cardParam.clear();
}

CardBookAllCellView::CardBookAllCellView(const CardBookAllCellView& other)
    : engine::ComponentOf<CardBookAllCellView, engine::RecyclingCellView>(other), name(other.name),
      count(other.count), line(other.line), itemPrefab(other.itemPrefab), grid(other.grid) {}

CardBookAllCellView::Param& CardBookAllCellView::GetParam() {
  paramBuffer.Dispose();
  return paramBuffer;
}

void CardBookAllCellView::CreateItem(int32_t index) {
  CardCollectionView* slot = MakeSlot(*this, itemPrefab, index, grid, slotCallback_);
  if (slot) itemList.emplace_back(slot);
}

// The handler is taken on the first call only, but the slot callback is replaced on each one.
// Slots are laid out before the redraw, because RefreshCellView skips those that are off.
void CardBookAllCellView::SetItem(int32_t cardCount, EventCallback handler, SlotCallback callback) {
  if (!itemPrefab) return;
  if (!isInstantiate) {
    isInstantiate = true;
    eventCallback = std::move(handler);
  }
  *slotCallback_ = std::move(callback);
  LayOutSlots(itemList, cardCount, [this](int32_t i) { CreateItem(i); });
  RefreshCellView();
}

void CardBookAllCellView::RefreshCellView() {
  if (!eventCallback) return;
  Param* p = eventCallback(this, dataIndex);
  if (!p) return;
  if (name) name->SetText(p->groupName);
  if (count) count->SetText(p->cardCount);
  for (size_t i = 0; i < itemList.size(); ++i) {
    const auto& slot = itemList[i];
    // A slot without a card is switched off below and then skipped by later redraws, even if a
    // card has arrived for it. SetItem has to run again to bring it back.
    if (!IsOn(slot)) continue;
    if (i < p->cardParam.size() && p->cardParam[i]) {
      slot->Refresh(&*p->cardParam[i]);
      slot->SetMarkVisible(false);
    } else {
      SetActive(slot, false);
    }
  }
}

// The slot list, the parameter buffer, the callback holders and the badge round are left out. They
// belong to one cell: sharing the callback holder, for instance, would let one clone's SetItem
// replace the tap function of another.
CardBookDetailCellView::CardBookDetailCellView(const CardBookDetailCellView& other)
    : engine::ComponentOf<CardBookDetailCellView, engine::RecyclingCellView>(other), theme(other.theme),
      themeUpdatedAni(other.themeUpdatedAni), badge(other.badge), badgeButton(other.badgeButton),
      btnReceipt(other.btnReceipt), line(other.line), itemPrefab(other.itemPrefab), grid(other.grid),
      basePos(other.basePos), baseSize(other.baseSize) {}

// Resets the reused buffer for the next draw, with isLineVisible and isMe starting as true.
// callbackClickBadge is not reset, so an earlier one stays until the caller sets another.
CardBookDetailCellView::Param& CardBookDetailCellView::GetParam() {
  if (!paramBuffer) paramBuffer = std::make_unique<Param>();
  Param& p = *paramBuffer;
  p.themePath.reset();
  p.badgeList.reset();
  p.badgeGoList.reset();
  p.cardParam.clear();
  p.isUpdated = false;
  p.isLineVisible = p.isMe = true;
  return p;
}

void CardBookDetailCellView::CreateItem(int32_t index) {
  CardCollectionView* slot = MakeSlot(*this, itemPrefab, index, grid, slotCallback_);
  if (slot) itemList.emplace_back(slot);
}

void CardBookDetailCellView::SetItem(int32_t memberCount, EventCallback handler, SlotCallback callback,
                                     std::function<void()> receipt) {
  if (!itemPrefab) return;
  if (!isInstantiate) {
    isInstantiate = true;
    eventCallback = std::move(handler);
    if (engine::Button* b = btnReceipt.Button()) {
      b->onClick().RemoveAllListeners();
      std::weak_ptr<std::function<void()>> weak = receiptCallback_;
      b->onClick().AddListener([weak] {
        if (auto cb = weak.lock(); cb && *cb) (*cb)();
      });
    }
    // Bound inside the first-call block, since a second listener on the same badge button would
    // report each tap twice.
    for (size_t k = 0; k < kBadgeCount; ++k)
      if (badgeButton[k]) {
        engine::Ref<engine::Button> ref = badgeButton[k];
        badgeButton[k]->onClick().AddListener([this, ref] {
          if (ref) OnClickBadge(ref->gameObject());
        });
      }
  }
  *slotCallback_ = std::move(callback);
  *receiptCallback_ = std::move(receipt);
  LayOutSlots(itemList, memberCount, [this](int32_t i) { CreateItem(i); });
  RefreshCellView();
}

void CardBookDetailCellView::RefreshCellView() {
  if (!eventCallback) return;
  Param* got = eventCallback(this, dataIndex);
  if (!got) return;
  // The handler may return this cell's own buffer from GetParam, which needs no copy. Anything
  // else is copied in, because OnClickBadge reads paramBuffer long after this draw.
  if (got != paramBuffer.get()) {
    if (!paramBuffer) paramBuffer = std::make_unique<Param>();
    *paramBuffer = *got;
  }
  const Param& p = *paramBuffer;
  if (theme) {
    if (!themeTarget_) themeTarget_ = std::make_shared<RawImageTextureTarget>(theme.get());
    SetActive(theme, true);
    URLsControl::SetCdnTexture(themeTarget_, p.themePath.get(), nullptr, {}, true, true, {});
  }
  // Each draw gets a new number, even one without badges, so answers to earlier requests no longer
  // match. If draw 5 starts while images of draw 4 are still loading, their callbacks carry 4,
  // find 5 and stop.
  const int32_t round = ++*badgeRound_;
  if (!p.badgeList || p.badgeList->empty()) {
    for (auto& b : badge) SetActive(b, false);
  } else {
    const size_t entries = std::min(p.badgeList->size(), kBadgeCount);
    // Counts the badges that are settled; the layout runs when all are. With 3 entries and no
    // image for the second, the loop counts 1 and the two answers bring it to 3. The success flag
    // is ignored, so a failed answer counts too.
    auto answered = std::make_shared<size_t>(0);
    std::weak_ptr<int32_t> roundOf = badgeRound_;
    engine::Ref<CardBookDetailCellView> self(this);
    for (size_t j = 0; j < entries; ++j) {
      if (!badge[j]) {
        ++*answered;
        continue;
      }
      SetActive(badge[j], true);
      if (p.badgeGoList && j < p.badgeGoList->size() && badgeButton[j])
        badgeButton[j]->SetInteractable((*p.badgeGoList)[j]);
      if (!badgeTargets_[j]) badgeTargets_[j] = std::make_shared<RawImageTextureTarget>(badge[j].get());
      URLsControl::SetCdnTexture(
          badgeTargets_[j], (*p.badgeList)[j].get(), nullptr,
          [self, roundOf, round, answered, entries](bool, const WWWFile::TexturePtr&) {
            auto live = roundOf.lock();
            if (!self || !live || *live != round) return;
            if (++*answered == entries) self->RepositionBadge(static_cast<int32_t>(entries));
          },
          true, true, {});
    }
    for (size_t j = entries; j < kBadgeCount; ++j) SetActive(badge[j], false);
    // Needed when the last step towards the total was a missing image, or when all images are
    // missing, since no callback would then start the layout. Running the layout twice does no
    // harm, as it works from the first badge, which it doesn't move.
    if (*answered == entries) RepositionBadge(static_cast<int32_t>(entries));
  }
  if (p.isUpdated) Play(themeUpdatedAni);
  for (size_t i = 0; i < itemList.size(); ++i) {
    const auto& slot = itemList[i];
    if (!IsOn(slot)) continue;
    if (i < p.cardParam.size() && p.cardParam[i]) slot->RefreshWithMark(&*p.cardParam[i]);
    else SetActive(slot, false);
  }
  SetActive(line, p.isLineVisible);
}

// Lays the badges out in two columns from the first one, using its position and size. With the
// first at (0, 0) and a size of 40 by 40, the next three go to (40, 0), (0, -40) and (40, -40).
void CardBookDetailCellView::RepositionBadge(int32_t count) {
  if (!badge[0]) return;
  auto* first = badge[0]->rectTransform();
  if (!first) return;
  basePos = first->anchoredPosition();
  baseSize = first->sizeDelta();
  for (int32_t k = 1; k < count && static_cast<size_t>(k) < kBadgeCount; ++k) {
    if (!badge[static_cast<size_t>(k)]) continue;
    const float x = (k % 2 == 1) ? basePos.x + baseSize.x : basePos.x;
    const float y = k > 1 ? basePos.y - baseSize.y : basePos.y;
    SetAnchored(badge[static_cast<size_t>(k)].get(), {x, y});
  }
}

// The badge's index is its button's object name, so those names must stay plain numbers; any other
// name makes the tap do nothing. The callback comes from the parameters of the last draw.
void CardBookDetailCellView::OnClickBadge(engine::GameObject* button) {
  if (!button || !paramBuffer) return;
  int32_t index = 0;
  if (!ParseIndex(button->name(), index)) return;
  if (paramBuffer->callbackClickBadge) paramBuffer->callbackClickBadge(index);
}

void CardBookDetailCellView::OnDestroy() {
  if (theme) theme->SetTexture(nullptr);
  for (auto& b : badge)
    if (b) b->SetTexture(nullptr);
  themeTarget_.reset();
  for (auto& t : badgeTargets_) t.reset();
}

// ---- the scene view

void CardBookView::VisitRefs(engine::RefVisitor& v) {
  // The references are listed by hand, so a new reference field has to be added here for the
  // visitor to reach it. Button caches hold their references inside and go through their own
  // helper.
  SceneView::VisitRefs(v);
  v(anim, header, othersBase, othersProfile, othersNickname, bestBase, bestStatus, bestHeader, bestGroupName,
    collectionBase, collectionHeader, collectionCount, groupView, shadow, helpButton);
  for (ButtonCache* b : {&btnAllCard, &btnBack, &btnInventory}) Ext::Quarn3D::UI::VisitCacheRefs(v, *b);
}

void CardBookView::Awake() {
  // The help button stays off until Show, where PopupHelpControl is called with kHelpCode to deal
  // with it.
  SetActive(helpButton, false);
}

namespace {
void HideNode(engine::Component* c) {
  if (c) QuarnExtension::HideTransform(c->transform());
}
void HideNode(engine::GameObject* go) {
  if (go) QuarnExtension::HideTransform(go->transform());
}
void ShowNode(engine::Component* c) {
  if (c) QuarnExtension::ShowTransform(c->transform());
}
void ShowNode(engine::GameObject* go) {
  if (go) QuarnExtension::ShowTransform(go->transform());
}
void SwitchButton(ButtonCache& b, bool on) {
  if (b.gameObject && b.gameObject->activeSelf() != on) b.gameObject->SetActive(on);
}
}  // namespace

// Uses two ways of hiding: most nodes go through their transform, while the shadow and two of the
// buttons are deactivated. Show reverses the same list, so a part added to one has to be added to
// the other.
void CardBookView::Hide() {
  QuarnExtension::HideTransform(transform());
  HideNode(bestBase.get());
  HideNode(collectionBase.get());
  HideNode(btnInventory.gameObject.get());
  HideNode(othersBase.get());
  HideNode(header.get());
  HideNode(groupView.get());
  SetActive(shadow, false);
  SwitchButton(btnAllCard, false);
  SwitchButton(btnBack, false);
}

void CardBookView::Show() {
  QuarnExtension::ShowTransform(transform());
  ShowNode(bestBase.get());
  ShowNode(collectionBase.get());
  ShowNode(btnInventory.gameObject.get());
  ShowNode(othersBase.get());
  ShowNode(header.get());
  ShowNode(groupView.get());
  SetActive(shadow, true);
  SwitchButton(btnAllCard, true);
  SwitchButton(btnBack, true);
  PopupHelpControl::HelpButtonActive(kHelpCode, helpButton.get());
}

void CardBookView::SetOthers(const std::shared_ptr<WWWFile::DownloadPath>& path, const std::string& text,
                             const std::string& nickname) {
  // Disabled because the book on show belongs to another player. Show doesn't enable it again.
  btnInventory.SetInteractable(false);
  if (othersProfile) othersProfile->UpdateFace(path);
  // Another player's name is shown as it was typed: its markup is escaped,
  // and the locale text is the only pattern.
  if (othersNickname) othersNickname->SetText(Format(text, engine::EscapeRichText(nickname)));
}

void CardBookView::SetBest(const std::string& headerText, const std::string& name, const CardBookStatusView::Param& p) {
  if (bestHeader) bestHeader->SetText(headerText);
  if (bestGroupName) bestGroupName->SetText(name);
  // Passing the address of the caller's object is enough, since the badge copies the parameters
  // before it draws.
  if (bestStatus) bestStatus->Refresh(&p);
}

void CardBookView::SetCollection(const std::string& headerText, const std::string& text, int32_t count,
                                 int32_t maxCount) {
  if (collectionHeader) collectionHeader->SetText(headerText);
  // The text is a pattern that receives the owned count first and the maximum second, so a
  // translated text has to keep to that order of arguments.
  if (collectionCount) collectionCount->SetText(Format(text, count, maxCount));
}

// The handlers from here on only forward the tap with its game object; what it leads to is decided
// by whoever listens to the view's events.
void CardBookView::OnInventory(engine::GameObject* go) { DoEvent(EVENT::Inventory, go); }
void CardBookView::OnClickAllCard(engine::GameObject* go) { DoEvent(EVENT::AllCard, go); }
void CardBookView::OnBestGroup(engine::GameObject* go) { DoEvent(EVENT::BestCardBook, go); }
void CardBookView::OnClickHelp(engine::GameObject* go) { DoEvent(EVENT::Help, go); }
void CardBookView::OnBack(engine::GameObject* go) { DoEvent(SYSTEM_EVENT::Back, go); }

}  // namespace gn
