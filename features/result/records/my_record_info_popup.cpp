/*
 * Holds the two monthly-record popups, the cells of their lists and the builders of their
 * templates. In the records popup, OnBuild sets what stays fixed while it is open and OnRefresh
 * what paging changes; OnLeft and OnRight move the page index but draw nothing until a refresh
 * follows. Each popup is the data source of its own list, which calls back for the number, size
 * and content of cells. The cells come from a template kept under an inactive object.
 */
#include "features/result/records/my_record_info_popup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/ui/popup_templates.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"
#include "features/result/rankings/music_ranking_popup.h"

namespace gn {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

namespace {

// Accepts null, and calls SetActive only when the state really changes.
void SetShown(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->SetText(value);
}

// Binds a button on a made popup to one of its handlers.
template <class P>
void Bind(P* popup, GameObject* object, void (P::*handler)()) {
  // A missing object, or one without a button, is passed over silently and stays unbound.
  engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  // The listener holds a Ref and checks it at each click, so a click after the popup has gone does
  // nothing.
  engine::Ref<P> self(popup);
  button->onClick().AddListener([self, handler] {
    if (P* p = self.get()) (p->*handler)();
  });
}

}  // namespace

// --- Cells -------------------------------------------------------------------------------

void MyRecordInfoCellView::SetItem(const Param& p) {
  SetText(month, p.monthText);
  SetText(score, p.score);
}

void MyRecordRewardInfoCellView::SetItem(const Param& p) {
  SetText(title, p.title);
  // A reused cell may still show tiles of another row, so surplus ones are hidden: with two params
  // and five tiles, tiles 0 and 1 are refreshed and 2 to 4 hidden. Params beyond the last tile are
  // not shown.
  for (size_t i = 0; i < items.size(); ++i) {
    MyRecordRewardInfoItemView* tile = items[i].get();
    if (!tile) continue;
    SetShown(tile->gameObject(), i < p.itemParams.size());
    if (i < p.itemParams.size()) tile->Refresh(p.itemParams[i]);
  }
}

// --- MyRecordInfoPopup ---------------------------------------------------------------------

void MyRecordInfoPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(album, scoreTitle, scoreValue, year, monthlyAchievementTitle, achievementValue, list, cellTemplate);
  // Each Button bundles a label and an object, so both refs are visited one button at a time.
  for (Button* b : {&leftButton, &rightButton, &worldRecordButton, &rewardButton}) v(b->title, b->obj);
}

void MyRecordInfoPopup::OnAwake() {
  Bind(this, leftButton.obj.get(), &MyRecordInfoPopup::OnLeftArrow);
  Bind(this, rightButton.obj.get(), &MyRecordInfoPopup::OnRightArrow);
  Bind(this, worldRecordButton.obj.get(), &MyRecordInfoPopup::OnWorldRecord);
  Bind(this, rewardButton.obj.get(), &MyRecordInfoPopup::OnReward);
}

void MyRecordInfoPopup::OnBuild() {
  Popup::OnBuild();
  // From here the list asks this popup for its cells. They are filled in OnRefresh, which also
  // reloads the list.
  if (engine::RecyclingScrollList* l = list.get()) l->SetDataSource(this);
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  // Opens on the last year: three years give page index 2. An empty list gives -1, and the range
  // check in OnRefresh then leaves the year text alone.
  pageIndex = lastIndex = static_cast<int32_t>(p->years.size()) - 1;
  if (AlbumItemView* tile = album.get()) tile->Refresh(p->musicParam, false);
  SetText(scoreTitle, p->scoreTitle);
  SetText(scoreValue, p->scoreValue);
  SetText(monthlyAchievementTitle, p->monthlyAchievementText);
  SetText(achievementValue, p->achievementValue);
  worldRecordButton.SetTitle(p->worldRecordText);
  rewardButton.SetTitle(p->rewardText);
}

void MyRecordInfoPopup::OnRefresh() {
  Popup::OnRefresh();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  if (pageIndex >= 0 && pageIndex < static_cast<int32_t>(p->years.size()))
    SetText(year, p->years[static_cast<size_t>(pageIndex)]);
  // Fetched anew at each refresh, because the caller replaces the months after loading another
  // year. This must precede the reload below, as the list's cell count is taken from cells_.
  cells_ = p->recordParam ? p->recordParam() : std::vector<MyRecordInfoCellView::Param>{};
  if (engine::RecyclingScrollList* l = list.get()) {
    l->ReloadData(0);
    l->RefreshActiveCellViews();
  }
  RefreshArrow();
  // monthIndex is the current month, so the jump is made on the last page only; paging back to an
  // earlier year does not look for it.
  if (pageIndex == lastIndex) JumpToDataIndex(p->monthIndex, false);
}

void MyRecordInfoPopup::RefreshArrow() {
  // With three years, page 0 hides the left arrow, page 2 hides the right one and page 1 shows
  // both.
  SetShown(leftButton.obj.get(), pageIndex != 0);
  SetShown(rightButton.obj.get(), pageIndex < lastIndex);
}

void MyRecordInfoPopup::JumpToDataIndex(int32_t dataIndex, bool isTween) {
  engine::RecyclingScrollList* l = list.get();
  if (!l) return;
  // Late months, from index 7 (August) on, go to the farthest scroll position, which is the
  // content length less the visible length. Twelve cells of 52 make 624; with no padding and 470
  // visible, the position is 154.
  if (dataIndex > 6) {
    // The end of the list.
    l->SetScrollPosition(space * 12 + l->paddingStart() + l->paddingEnd() - l->ScrollRectSize());
    return;
  }
  const int32_t count = GetNumberOfCells(*l);
  // A negative index stands for the last cell and one past the end falls back to the first: with
  // six cells, -1 gives 5, 4 stays 4 and 6 gives 0.
  int32_t index = 0;
  if (dataIndex < 0) index = count - 1;
  else if (dataIndex < count) index = dataIndex;
  l->JumpToDataIndex(index, l->snapJumpToOffset, l->snapCellCenterOffset, true, l->snapTweenType,
                     isTween ? l->snapTweenTime : 0);
}

// The clamp holds the index within the years, so a left step on page 0 stays there. Without years
// lastIndex is -1, and std::max lifts the upper bound to 0 because std::clamp requires that it not
// be below the lower one.
void MyRecordInfoPopup::OnLeft() { pageIndex = std::clamp(pageIndex - 1, 0, std::max(lastIndex, 0)); }
void MyRecordInfoPopup::OnRight() { pageIndex = std::clamp(pageIndex + 1, 0, std::max(lastIndex, 0)); }

int MyRecordInfoPopup::GetNumberOfCells(engine::RecyclingScrollList&) {
  // Bounded by cells_ as well as monthCount, so the list is not told of months that have no data.
  return std::min(monthCount, static_cast<int32_t>(cells_.size()));
}
float MyRecordInfoPopup::GetCellViewSize(engine::RecyclingScrollList&, int) { return space; }

engine::RecyclingCellView* MyRecordInfoPopup::GetCellView(engine::RecyclingScrollList& l, int dataIndex, int cellIndex) {
  // The list may hand out a cell used before, so its name, both indices and its texts are all set
  // again below.
  auto* cell = dynamic_cast<MyRecordInfoCellView*>(l.GetCellView(cellTemplate.get()));
  // An index outside the data returns the cell as it was handed out, with no texts set.
  if (!cell || dataIndex < 0 || static_cast<size_t>(dataIndex) >= cells_.size()) return cell;
  cell->gameObject()->SetName(std::to_string(dataIndex));
  cell->dataIndex = dataIndex;
  cell->cellIndex = cellIndex;
  cell->SetItem(cells_[static_cast<size_t>(dataIndex)]);
  return cell;
}

// --- MyRecordRewardInfoPopup -----------------------------------------------------------------

void MyRecordRewardInfoPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(list, cellTemplate, period, achievementTitle, rewardTitle, monthlyAchievementTitle, achievementValue, allCloseButton);
}

void MyRecordRewardInfoPopup::OnAwake() {
  if (engine::Button* b = allCloseButton.get()) Bind(this, b->gameObject(), &MyRecordRewardInfoPopup::AllClose);
}

void MyRecordRewardInfoPopup::OnBuild() {
  Popup::OnBuild();
  if (engine::RecyclingScrollList* l = list.get()) {
    l->SetDataSource(this);
    // The reward rows arrive complete with the params, so the list is loaded once here, and
    // OnRefresh only redraws the cells in view.
    l->ReloadData(0);
  }
}

void MyRecordRewardInfoPopup::OnRefresh() {
  Popup::OnRefresh();
  if (engine::RecyclingScrollList* l = list.get()) l->RefreshActiveCellViews();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  SetText(rewardTitle, p->rewardText);
  SetText(achievementTitle, p->achievementText);
  SetText(period, p->period);
  SetText(monthlyAchievementTitle, p->monthlyAchievementText);
  SetText(achievementValue, p->achievementValue);
}

int MyRecordRewardInfoPopup::GetNumberOfCells(engine::RecyclingScrollList&) {
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return 0;
  // The count and the cells are set separately by the caller, so the count is held to what is
  // there: 7 with five cells gives 5, and a negative count gives 0.
  return std::clamp(p->rewardCount, 0, static_cast<int32_t>(p->rewardParam.size()));
}
float MyRecordRewardInfoPopup::GetCellViewSize(engine::RecyclingScrollList&, int) { return space; }

engine::RecyclingCellView* MyRecordRewardInfoPopup::GetCellView(engine::RecyclingScrollList& l, int dataIndex,
                                                                 int cellIndex) {
  auto* cell = dynamic_cast<MyRecordRewardInfoCellView*>(l.GetCellView(cellTemplate.get()));
  const auto* p = dynamic_cast<const Params*>(GetParam());
  // Checks against the cells themselves, not rewardCount, since they are what is indexed below.
  if (!cell || !p || dataIndex < 0 || static_cast<size_t>(dataIndex) >= p->rewardParam.size()) return cell;
  cell->gameObject()->SetName(std::to_string(dataIndex));
  cell->dataIndex = dataIndex;
  cell->cellIndex = cellIndex;
  cell->SetItem(p->rewardParam[static_cast<size_t>(dataIndex)]);
  return cell;
}

// --- The templates ---------------------------------------------------------------------------

namespace {

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .alignment = align}, "");
  // Labels take no pointer hits, so they do not block a control beneath them.
  t->SetRaycastTarget(false);
  // A line taller than its box is still drawn.
  t->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  return t;
}

MyRecordInfoPopup::Button MakeButton(GameObject& parent, std::string name, const Place& place, Color colour,
                                     const char* text = "") {
  GameObject* b = MakePopupButton(parent, std::move(name), place, ui::Look::Of(colour), 22, text);
  MyRecordInfoPopup::Button out;
  out.obj = b;
  // Relies on the child names MakePopupButton gives its parts. If the path is not found, title
  // stays unset while the button itself still works.
  if (engine::Transform* label = b->transform()->Find("Base/Text")) out.title = label->gameObject()->GetComponent<engine::Text>();
  return out;
}

engine::RecyclingScrollList* MakeList(GameObject& parent, const Place& place) {
  ui::ScrollViewParts scroll =
      ui::MakeScrollView(parent, "List", place, true, ui::ContentLayout::None, ui::Look::Of(Color(0, 0, 0, 0.2f)));
  auto* l = scroll.scroll->gameObject()->AddComponent<engine::RecyclingScrollList>();
  // A jump puts the month at the top of the view.
  l->snapJumpToOffset = 0;
  l->snapCellCenterOffset = 0;
  l->snapTweenType = engine::TweenType::EaseOutQuad;
  l->snapTweenTime = 0.2f;
  return l;
}

void BuildInfo(GameObject& root) {
  auto* pop = root.AddComponent<MyRecordInfoPopup>();
  // Has to run first, as contentsBase is dereferenced on the next line and all the parts below
  // hang from it.
  BuildRecordPopupFrame(root, *pop, {980, 620});
  GameObject& c = *pop->contentsBase;
  pop->album = MakeAlbumTile(c, Place::Anchored({0, 1}, {180, 250}, {40, -100}), 0.8f);
  pop->scoreTitle = Label(c, "ScoreTitle", Place::Anchored({0, 1}, {260, 28}, {30, -330}), 18);
  pop->scoreValue = Label(c, "ScoreValue", Place::Anchored({0, 1}, {260, 32}, {30, -360}), 24);
  pop->monthlyAchievementTitle = Label(c, "MonthlyAchievementTitle", Place::Anchored({0, 1}, {260, 28}, {30, -400}), 18);
  pop->achievementValue = Label(c, "AchievementValue", Place::Anchored({0, 1}, {260, 32}, {30, -430}), 22);
  pop->year = Label(c, "Year", Place::Anchored({1, 1}, {560, 40}, {-80, -80}), 28);
  pop->leftButton = MakeButton(c, "Left", Place::Anchored({1, 1}, {56, 44}, {-560, -78}), Color(0.3f, 0.4f, 0.6f, 1), "<");
  pop->rightButton = MakeButton(c, "Right", Place::Anchored({1, 1}, {56, 44}, {-90, -78}), Color(0.3f, 0.4f, 0.6f, 1), ">");
  pop->worldRecordButton = MakeButton(c, "WorldRecord", Place::Anchored({0, 0}, {220, 56}, {50, 110}), Color(0.25f, 0.5f, 0.8f, 1));
  pop->rewardButton = MakeButton(c, "Reward", Place::Anchored({0, 0}, {220, 56}, {50, 40}), Color(0.55f, 0.4f, 0.75f, 1));
  pop->list = MakeList(c, Place::Anchored({1, 1}, {560, 470}, {-80, -120}));
  // The size reported to the list for each cell, 2 more than the template cell's height of 50.
  // JumpToDataIndex computes the end of the list from it too, so change it together with that
  // height.
  pop->space = 52;
  GameObject* templates = ui::MakeChild(c, "Templates", Place::Fill());
  GameObject* cellObject = ui::MakeChild(*templates, "Cell", Place::Anchored({0.5f, 1}, {560, 50}));
  auto* cell = cellObject->AddComponent<MyRecordInfoCellView>();
  ui::MakeImage(*cellObject, "Back", Place::Fill(0, 0, 1, 1), ui::Look::Of(Color(0.2f, 0.23f, 0.32f, 1)))->SetRaycastTarget(false);
  cell->month = Label(*cellObject, "Month", Place::Anchored({0, 0.5f}, {160, 40}, {40, 0}), 22);
  cell->score = Label(*cellObject, "Score", Place::Anchored({1, 0.5f}, {300, 40}, {-40, 0}), 22,
                      engine::TextAnchor::MiddleRight);
  // The inactive parent keeps the template cell itself out of sight; the list reaches it through
  // cellTemplate.
  templates->SetActive(false);
  pop->cellTemplate = cell;
}

void BuildReward(GameObject& root) {
  auto* pop = root.AddComponent<MyRecordRewardInfoPopup>();
  BuildRecordPopupFrame(root, *pop, {980, 620});
  GameObject& c = *pop->contentsBase;
  pop->period = Label(c, "Period", Place::Anchored({0.5f, 1}, {800, 30}, {0, -80}), 20);
  pop->monthlyAchievementTitle = Label(c, "MonthlyAchievementTitle", Place::Anchored({0, 1}, {260, 28}, {30, -130}), 18);
  pop->achievementValue = Label(c, "AchievementValue", Place::Anchored({0, 1}, {260, 32}, {30, -160}), 22);
  pop->achievementTitle = Label(c, "AchievementTitle", Place::Anchored({0, 1}, {260, 28}, {30, -210}), 18);
  pop->rewardTitle = Label(c, "RewardTitle", Place::Anchored({1, 1}, {620, 28}, {-40, -110}), 20);
  GameObject* close = MakePopupButton(c, "AllClose", Place::Anchored({1, 1}, {110, 44}, {-90, -36}),
                                      ui::Look::Of(Color(0.3f, 0.4f, 0.6f, 1)), 20, "ALL X");
  pop->allCloseButton = close->GetComponent<engine::Button>();
  pop->list = MakeList(c, Place::Anchored({1, 1}, {620, 430}, {-40, -145}));
  // Again slightly more than the template cell's height, here 116.
  pop->space = 120;
  GameObject* templates = ui::MakeChild(c, "Templates", Place::Fill());
  GameObject* cellObject = ui::MakeChild(*templates, "Cell", Place::Anchored({0.5f, 1}, {620, 116}));
  auto* cell = cellObject->AddComponent<MyRecordRewardInfoCellView>();
  ui::MakeImage(*cellObject, "Back", Place::Fill(0, 0, 2, 2), ui::Look::Of(Color(0.2f, 0.23f, 0.32f, 1)))->SetRaycastTarget(false);
  cell->title = Label(*cellObject, "Title", Place::Anchored({0.5f, 1}, {600, 30}, {0, -4}), 20);
  // Five tiles match the five icon slots of a reward row. Their x offsets are 60, 170, 280, 390
  // and 500, which leaves 10 between tiles 100 wide.
  for (int i = 0; i < 5; ++i)
    cell->items.emplace_back(BuildRewardTile(*cellObject, "Item" + std::to_string(i),
                                             Place::Anchored({0, 0}, {100, 80}, {60.0f + 110 * i, 44})));
  templates->SetActive(false);
  pop->cellTemplate = cell;
}

}  // namespace

// Each template is registered under the popup base path plus the kResource name that the assists
// pass to OpenPopup, so the two have to stay in step.
void RegisterMyRecordTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + std::string(MyRecordInfoPopup::kResource), &BuildInfo);
  engine::Resources::RegisterTemplate(base + std::string(MyRecordRewardInfoPopup::kResource), &BuildReward);
}

void RegisterRankingAndRecordTemplates() {
  RegisterMusicRankingTemplates();
  RegisterWorldRecordTemplates();
  RegisterMyRecordTemplates();
}

}  // namespace gn
