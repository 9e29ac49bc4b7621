/*
 * Shows the running events as a horizontal strip of recycled cells. MissionEventPopup fetches the
 * rows, sets the strip's padding and passes it a function that finds a row by index; the list then
 * asks MissionEventSlotView for cells, and each cell fills its one MissionEventItem from the row
 * at its index. Events travel the other way, from item to cell to strip, and gain the index on the
 * way. Cells hold an index and no row, since rows_ is replaced at each refresh and a cell moves
 * from row to row as the strip scrolls.
 */
#include "features/mission/event/mission_event_popup.h"

#include <string>

#include "app/shell/time_control.h"
#include "app/ui/flow_title.h"
#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/mission/event/event_texts.h"
#include "features/mission/event/mission_event_detail_popup.h"
#include "foundation/debug_x.h"

namespace gn {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

// Also the strip's `space`, by which RefreshRows works out the free width; the item inside is 20
// narrower.
constexpr float kCellWidth = 340;      // one cell's width
constexpr float kCellHeight = 440;
constexpr float kScrollerWidth = 1040;  // the strip's visible width
constexpr float kBasePadding = 20;      // left and right, when the cells overflow

void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (text) text->SetText(value);
}

}  // namespace

// ---- an item ----

void MissionEventItem::BindButtons() {
  // Cleared first, so binding again leaves one listener and not two. The listeners capture this
  // item, so they must be bound on the copy in the cell and not on the template.
  if (btnGo) {
    btnGo->onClick().RemoveAllListeners();
    btnGo->onClick().AddListener([this] { DoEvent(EVENT::Item); });
  }
  if (btnHelp) {
    btnHelp->onClick().RemoveAllListeners();
    btnHelp->onClick().AddListener([this] { DoEvent(EVENT::Detail); });
  }
}

// Points the item at another row and starts its clock afresh, since a recycled cell may have shown
// a different event. Everything Update compares against is set here, before the closing call to
// it.
void MissionEventItem::Refresh(const Param& param) {
  hasParam_ = true;
  remainedFormat_ = param.remainedFormat;
  endTime_ = param.endTime;
  // The date the item was filled on; Update asks for a refresh when the calendar date is no longer
  // this one.
  lastTime_ = TimeControl::CurrentTime();
  refreshRaised_ = false;
  // No remaining time gives -1, so the text is written even when the previous event had the same
  // seconds left.
  shownSeconds_ = -1;
  // In the template `title` is the flow's own first text, so with a flow present the title goes
  // through the flow and is not written to that text directly.
  if (FlowTitle* flow = titleFlow.get())
    flow->SetText(param.title);
  else
    SetText(title, param.title);
  if (newMark) newMark->gameObject()->SetActive(param.isNew);
  const bool hasEnd = endTime_ != DateTime::DateNone;
  if (remainText) remainText->gameObject()->SetActive(hasEnd);
  if (endText) endText->gameObject()->SetActive(hasEnd);
  if (hasEnd) SetText(endText, TimeControl::EndTimeFormat(endTime_));
  if (banner && param.bannerPath) {
    // Made once and used again for each later event this item shows.
    if (!bannerTarget_) bannerTarget_ = std::make_shared<RawImageTextureTarget>(banner.get());
    URLsControl::SetCdnTexture(bannerTarget_, param.bannerPath.get(), nullptr, {}, false, false, {});
  }
  // Fills the remaining time now instead of a frame later. If the end has already passed,
  // EVENT::Refresh is raised from within this call, so listeners can run while the cell is still
  // being filled.
  Update();
}

// Watches for the moment the row goes stale and otherwise keeps the count-down text. After one
// request it rests until Refresh is called again.
void MissionEventItem::Update() {
  if (!hasParam_ || refreshRaised_) return;
  const DateTime now = TimeControl::CurrentTime();
  const bool hasEnd = endTime_ != DateTime::DateNone;
  // A passed end or a new calendar date asks the list again, once.
  if (now.Date() != lastTime_.Date() || (hasEnd && now >= endTime_)) {
    // Set before the event: a listener may call Refresh on this very item, which clears the flag,
    // and setting it afterwards would silence the item for good.
    refreshRaised_ = true;
    DoEvent(EVENT::Refresh);
    return;
  }
  // An event without an end still gets the date check above, but has no text to count down.
  if (!hasEnd) return;
  const int64_t left = endTime_.Ticks() - now.Ticks();
  // Rounded up: half a second left shows as 1 and 59.2 seconds as 60. As a reached end was dealt
  // with above, the text never shows zero. The detail popup rounds down, so the two can differ by
  // a second.
  const int64_t seconds = (left + kTicksPerSecond - 1) / kTicksPerSecond;
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  ++remainFormats_;
  eventtext::RemainedInto(remainBuffer_, remainedFormat_, seconds);
  SetText(remainText, remainBuffer_);
}

void MissionEventItem::OnDestroy() {
  bannerTarget_.reset();
  View::OnDestroy();
}

// ---- a cell ----

void MissionEventCellView::SetUp(const OnGetParamDelegate& getParam, const OnEventListener& listener) {
  // Runs its course once per cell: GetCellView calls it each time it hands the cell out, and the
  // flag keeps later calls from making a second item. The delegates of the first call stay for
  // good.
  if (isInstantiate_ || !itemTemplate) return;
  isInstantiate_ = true;
  getParam_ = getParam;
  listener_ = listener;
  engine::Transform* parent = transform();
  // The child named "Item" receives the copy if there is one, otherwise the cell itself.
  if (engine::Transform* holder = parent->Find("Item")) parent = holder;
  auto* made = engine::Object::Instantiate(itemTemplate.get(), parent);
  // Gives the copy the template's plain name, without any mark of being a copy.
  made->gameObject()->SetName(itemTemplate->gameObject()->name());
  // The template lies under an inactive parent, but the copy must show whatever the template's own
  // state is.
  made->gameObject()->SetActive(true);
  made->transform()->SetLocalScale({1, 1, 1});
  made->transform()->SetLocalPosition({0, 0, 0});
  item = made;
  // Done on the copy, as the listeners hold the object they were bound on.
  made->BindButtons();
  using E = MissionEventItem::EVENT;
  // dataIndex is read when the event is raised, not when it is bound. Had the index been captured
  // here, a cell recycled from row 0 to row 5 would still report row 0.
  for (E e : {E::Item, E::Detail, E::Refresh})
    made->BindEvent(e, [this, e] {
      if (listener_) listener_(e, dataIndex);
    });
  if (button) {
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([] {});
  }
}

// Asks for the row each time, by the index the cell has now, and does not store the pointer it
// gets.
void MissionEventCellView::RefreshCellView() {
  MissionEventItem* shown = item.get();
  if (!shown || !isInstantiate_) return;
  const MissionEventItem::Param* param = getParam_ ? getParam_(dataIndex) : nullptr;
  // No row at this index: the item is hidden and the cell stays, ready to show it again at the
  // next refresh.
  if (!param) {
    shown->gameObject()->SetActive(false);
    return;
  }
  shown->gameObject()->SetActive(true);
  shown->Refresh(*param);
}

// ---- the strip ----

void MissionEventSlotView::Awake() {
  // Either this or SetSlot may come first, so both call Bind and the first call that finds a
  // scroller does the work.
  View::Awake();
  Bind();
}

void MissionEventSlotView::Bind() {
  // Without a scroller the flag stays down, so a later call can still bind.
  if (bound_ || !scroller) return;
  bound_ = true;
  scroller->SetDataSource(this);
  // The id is kept because OnDestroy needs it to remove just this listener.
  dragId_ = scroller->onBeginDrag().AddListener([this] { OnBeginDrag(); });
}

void MissionEventSlotView::OnDestroy() {
  // The listener captures this strip, so it must not outlive it on the scroller.
  if (bound_ && scroller) scroller->onBeginDrag().RemoveListener(dragId_);
  bound_ = false;
  View::OnDestroy();
}

// Gives the strip a new row count and row source, then reloads from the start. Both are stored
// before the reload, because the list asks for them to build its cells. A negative count becomes
// 0.
void MissionEventSlotView::SetSlot(int32_t maxCount, MissionEventCellView::OnGetParamDelegate getParam) {
  Bind();
  maxCount_ = maxCount < 0 ? 0 : maxCount;
  getParam_ = std::move(getParam);
  if (!scroller) return;
  scroller->ReloadData(0);
  // The handle gets a fixed 0.15 of the bar, however many cells there are.
  if (engine::ScrollRect* area = scroller->scrollRect())
    if (engine::Scrollbar* bar = area->horizontalScrollbar()) bar->SetSize(0.15f);
}

// Searches only the cells the list has active, so a row scrolled out of view gives null although
// it exists.
MissionEventItem* MissionEventSlotView::ShownItem(int32_t dataIndex) const {
  if (!scroller) return nullptr;
  for (const auto& ref : scroller->activeCells()) {
    auto* cell = dynamic_cast<MissionEventCellView*>(ref.get());
    if (cell && cell->dataIndex == dataIndex) return cell->item.get();
  }
  return nullptr;
}

int MissionEventSlotView::GetNumberOfCells(engine::RecyclingScrollList&) { return maxCount_; }

// All cells have the same width, which the centring in RefreshRows relies on.
float MissionEventSlotView::GetCellViewSize(engine::RecyclingScrollList&, int) { return space; }

engine::RecyclingCellView* MissionEventSlotView::GetCellView(engine::RecyclingScrollList& list, int dataIndex,
                                                             int cellIndex) {
  // The list hands back a recycled cell or a new one made from the template, so everything that
  // depends on the row is set again below.
  auto* cell = dynamic_cast<MissionEventCellView*>(list.GetCellView(cellTemplate.get()));
  if (!cell) return nullptr;
  cell->gameObject()->SetName(std::to_string(dataIndex));
  // Must be set before RefreshCellView, which uses it to look up the row.
  cell->dataIndex = dataIndex;
  cell->cellIndex = cellIndex;
  // Cells keep their first delegates: these forward to the strip's current one.
  cell->SetUp([this](int32_t i) { return getParam_ ? getParam_(i) : nullptr; },
              [this](MissionEventItem::EVENT e, int32_t i) { DoEvent(e, i); });
  cell->RefreshCellView();
  return cell;
}

// A drag only starts the ramp; Update moves it on by the time of each frame.
void MissionEventSlotView::OnBeginDrag() { ramp_.Start(scroller ? scroller->scrollRect() : nullptr); }

void MissionEventSlotView::Update() {
  // The three values are read from the fields on each frame, so a change to them takes effect
  // during a running ramp.
  ramp_.Step(scroller ? scroller->scrollRect() : nullptr, {speed, minRate, maxTime}, engine::Time::deltaTime());
}

// ---- the list ----

void MissionEventPopup::OnBuild() {
  // The paddings and the visible width are read before RefreshRows, which may replace the paddings
  // to centre a short strip.
  Popup::OnBuild();
  if (MissionEventSlotView* strip = slotView.get()) {
    if (engine::RecyclingScrollList* list = strip->scroller.get()) {
      basePaddingLeft_ = list->paddingStart();
      basePaddingRight_ = list->paddingEnd();
      width_ = list->ScrollRectSize();
    }
  }
  RefreshRows();
}

// The back key closes the list the same way as its X button.
void MissionEventPopup::OnBack() { OnX(); }

// Null, with a warning in the log, when the row has no active cell, so callers must test the
// result.
MissionEventItem* MissionEventPopup::Cell(int32_t dataIndex) const {
  MissionEventItem* item = slotView ? slotView->ShownItem(dataIndex) : nullptr;
  if (!item)
    Ext::DebugX::LogWarning("MissionEventPopup: no cell " + std::to_string(dataIndex) + " shown of " +
                            std::to_string(rows_.size()));
  return item;
}

// The padding in force now, which for a centred strip is not the base padding.
float MissionEventPopup::LeftPadding() const {
  const engine::RecyclingScrollList* list = slotView ? slotView->scroller.get() : nullptr;
  return list ? list->paddingStart() : 0;
}

// Fetches the rows anew and rebuilds the strip from its start. Without a callback the present rows
// stay as they are.
void MissionEventPopup::RefreshRows() {
  auto p = std::dynamic_pointer_cast<Params>(GetParamShared());
  if (!p || !p->callbackGetParams) return;
  // Ends the life of all pointers into the earlier rows; the reload below makes the cells ask
  // again.
  rows_ = p->callbackGetParams();
  // With no event left to show, the popup closes itself and the strip is not touched.
  if (rows_.empty()) {
    OnX();
    return;
  }
  MissionEventSlotView* strip = slotView.get();
  if (!strip || !strip->scroller) return;
  // A short strip is centred: half the free width on each side, rounded down.
  const auto count = static_cast<int64_t>(rows_.size());
  // With a width of 1040 and cells of 340, two events leave 360 free and get 180 on each side,
  // three leave 20 and get 10. Four need 1360, so nothing is free and the base paddings apply.
  const int64_t free = static_cast<int64_t>(width_) - count * static_cast<int64_t>(strip->space);
  if (free < 1)
    strip->scroller->SetPadding(basePaddingLeft_, basePaddingRight_);
  else
    strip->scroller->SetPadding(static_cast<float>(free / 2), static_cast<float>(free / 2));
  // Called after the padding is set, so that the reload lays the cells out with it. The function
  // checks the index against rows_ as it is when called, and gives null for any index outside it.
  strip->SetSlot(static_cast<int32_t>(count), [this](int32_t i) -> const MissionEventItem::Param* {
    return i >= 0 && static_cast<size_t>(i) < rows_.size() ? &rows_[static_cast<size_t>(i)] : nullptr;
  });
}

namespace {

void BuildItemTemplate(GameObject& templates) {
  GameObject* root = ui::MakeImage(templates, "Event", Place::Center({kCellWidth - 20, kCellHeight}),
                                   ui::Look::Of(Color(0.18f, 0.17f, 0.28f, 1)))
                         ->gameObject();
  auto* item = root->AddComponent<MissionEventItem>();
  item->banner = ui::MakeRawImage(*root, "Banner", Place::Center({300, 170}, {0, 60}), nullptr, Color::white());
  // The title in the room left of the new mark; a longer one scrolls there.
  GameObject* titleRoom = ui::MakeChild(*root, "Title", Place::Center({274, 44}, {-19, 190}));
  auto* flow = titleRoom->AddComponent<FlowTitle>();
  // The copies hang from the room's left edge, where the marquee measures from.
  flow->firstText = ui::MakeText(*titleRoom, "First", Place::Anchored({0, 0.5f}, {274, 44}), {.size = 24}, "");
  flow->secondText = ui::MakeText(*titleRoom, "Second", Place::Anchored({0, 0.5f}, {274, 44}), {.size = 24}, "");
  MakeMarquee(*flow, 274);
  flow->isCenterText = true;
  item->title = flow->firstText;
  item->titleFlow = flow;
  item->remainText = ui::MakeText(*root, "Remain", Place::Center({300, 36}, {0, -58}), {.size = 22}, "");
  item->endText = ui::MakeText(*root, "End", Place::Center({300, 32}, {0, -98}), {.size = 18}, "");
  item->newMark =
      ui::MakeImage(*root, "New", Place::Center({36, 36}, {140, 195}), ui::Look::Of(Color(0.95f, 0.25f, 0.3f, 1)));
  item->btnGo = ui::MakeButton(*root, "Go", Place::Center({200, 60}, {-50, -165}),
                               ui::Look::Of(Color(0.2f, 0.55f, 0.95f, 1)), {.size = 24}, "GO")
                    .button;
  item->btnHelp = ui::MakeButton(*root, "Help", Place::Center({60, 60}, {115, -165}),
                                 ui::Look::Of(Color(0.3f, 0.5f, 0.9f, 1)), {.size = 24}, "?")
                      .button;
}

// Builds the popup with its strip and, under a hidden object, the templates for cells and items.
// The strip refers to the cell template and the cell to the item template, so one copy of a cell
// carries all it needs.
void BuildListPopup(GameObject& root) {
  auto* pop = root.AddComponent<MissionEventPopup>();
  ui::SetPlace(root, Place::Fill());
  pop->popupBase = &root;
  pop->blindBase = ui::MakeImage(root, "Blind", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.6f)))->gameObject();
  GameObject* contents =
      ui::MakeImage(root, "Contents", Place::Center({1100, 580}), ui::Look::Of(Color(0.1f, 0.1f, 0.16f, 1)))->gameObject();
  pop->contentsBase = contents;
  GameObject* titleBase = ui::MakeChild(*contents, "TitleBase", Place::Center({800, 50}, {-100, 252}));
  pop->titleBase = titleBase;
  pop->title = ui::MakeText(*titleBase, "Title", Place::Fill(), {.size = 30, .alignment = engine::TextAnchor::MiddleLeft}, "");
  pop->btnX = ButtonCache(MakePopupButton(*contents, "BtnX", Place::Center({52, 52}, {510, 252}),
                                          ui::Look::Of(Color(0.8f, 0.3f, 0.3f, 1)), 26, "X"));

  // The strip: a horizontal recycling list with its scroll bar under it.
  ui::ScrollViewParts parts = ui::MakeScrollView(*contents, "Strip", Place::Center({kScrollerWidth, kCellHeight}, {0, -30}),
                                                 false, ui::ContentLayout::None, ui::Look::Of(Color(0, 0, 0, 0)));
  GameObject& stripObject = *parts.scroll->gameObject();
  auto* list = stripObject.AddComponent<engine::RecyclingScrollList>();
  // OnBuild reads these values back as the base paddings.
  list->SetPadding(kBasePadding, kBasePadding);
  parts.scroll->SetHorizontalScrollbar(ui::MakeScrollbar(
      *contents, "Scrollbar", Place::Center({kScrollerWidth - 40, 10}, {0, -262}), engine::ScrollbarDirection::LeftToRight,
      ui::Look::Of(Color(1, 1, 1, 0.08f)), ui::Look::Of(Color(1, 1, 1, 0.35f))));
  // Sits on the same object as the list it feeds.
  auto* strip = stripObject.AddComponent<MissionEventSlotView>();
  strip->scroller = list;
  strip->space = kCellWidth;
  pop->slotView = strip;

  GameObject* templates = ui::MakeChild(*contents, "Templates", Place::Fill());
  // Keeps the templates below it from showing or updating; their copies are placed elsewhere.
  templates->SetActive(false);
  GameObject* cellObject = ui::MakeChild(*templates, "Cell", Place::Anchored({0, 0.5f}, {kCellWidth, kCellHeight}));
  auto* cell = cellObject->AddComponent<MissionEventCellView>();
  cell->button = cellObject->AddComponent<engine::Button>();
  // The item's place: the cell is pivoted on its left edge, its "Item" on its centre.
  ui::MakeChild(*cellObject, "Item", Place::Fill());
  BuildItemTemplate(*templates);
  // Found by the name BuildItemTemplate gives it and used without a test, so the two names must
  // agree and that call has to come first.
  cell->itemTemplate = templates->transform()->Find("Event")->gameObject()->GetComponent<MissionEventItem>();
  strip->cellTemplate = cell;
}

}  // namespace

// Registers both event popups, so a caller needs this one call for the list and the detail popup.
void RegisterMissionEventTemplates() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(MissionEventPopup::kResource),
                                      BuildListPopup);
  RegisterMissionEventDetailTemplate();
}

}  // namespace gn
