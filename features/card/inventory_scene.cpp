/*
 * Runs the card inventory screen as a chain of states. OnOpen starts Help, which leads through
 * LoadingData, Wait and WaitDone to Default; Main, Equip and Intensify are the card states, and
 * OnBack steps out of them. User events and bus broadcasts change the inventory or a stored switch
 * and then enter a state again, which rebuilds the card list from InventoryControl and hands it to
 * the view. The view pulls its rows through callbacks into this scene, so the lists here must
 * match the count last given to it. Delayed callbacks hold a copy of alive_ and check it before
 * they touch the scene, because the scene can close while they wait.
 */
#include "features/card/inventory_scene.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/shell/scene_control.h"
#include "app/ui/fade.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "engine/device/preferences.h"
#include "features/account/player/user_control.h"
#include "features/card/card_view_data.h"
#include "features/card/group_item.h"
#include "features/card/inventory_view.h"
#include "features/card/theme_control.h"
#include "features/card/theme_type_control.h"
#include "features/lobby/notice/server_notice_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/change_group/change_group_templates.h"
#include "features/select_music/change_group/select_sub_group_popup.h"
#include "features/select_music/change_group/sub_group_view.h"
#include "features/settings/help/help_assist.h"
#include "foundation/broadcast_keys.h"
#include "foundation/format.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// Text ids, turned into words by LocaleControl::GetString when the view is filled, so the strings
// follow the locale in force at that time.
constexpr int32_t kSortLowGradeText = 50203004, kSortHighGradeText = 50203003, kSortNewestText = 50203002;
constexpr int32_t kSwitchGroupText = 50203001, kSwitchMaterialText = 21700009, kSwitchLockText = 50203005;
constexpr int32_t kNoneText = 50303004, kStoreText = 50104001, kSellBundleText = 50603002;
constexpr int32_t kGroupCountText = 50802001, kCardCountText = 50801001, kSubGroupOkText = 21703000;
constexpr int32_t kGradeHeader = 50103002, kGradeEmpty = 50103001, kThemeHeader = 50103004, kThemeEmpty = 50103003;
constexpr int32_t kAutoEquipText = 127223104, kSubGroupText = 21703001;
// Indexed by theme level minus one: level 1 takes the first entry and level 3 the last.
constexpr int32_t kThemeTexts[] = {10600101, 10600102, 10600103};
// Indexed by the numeric value of PositionType, 0 to 2, so the order here has to follow that enum.
constexpr int32_t kSummaryTexts[] = {51003001, 51003002, 51003003};
// The topic of the inventory's full-screen help and where its first showing
// is remembered.

bool SwitchOn(const char* key) { return UserControl::Prefs::GetInt(key, 0) == 1; }
// Written as 1 or 0. SwitchOn counts only an exact 1 as on, so a switch that was never stored
// reads as off.
void SetSwitch(const char* key, bool v) { UserControl::Prefs::SetInt(key, v ? 1 : 0); }

// The order of a stored sort type; none for a value outside the three.
using Compare = int32_t (*)(const InventoryControl::CardItem&, const InventoryControl::CardItem&);
// The case numbers are the values OnSortSelect stores from SORT_TYPE, so they also live in the
// player's saved preferences. Renumbering them would change the order a player has already chosen.
Compare CompareOf(int32_t sortType) {
  switch (sortType) {
    case 0: return &InventoryControl::CompareWithLowGrade;
    case 1: return &InventoryControl::CompareWithHighGrade;
    case 2: return &InventoryControl::CompareWithNewest;
    default: return nullptr;
  }
}

// A null comparison leaves the list in inventory order. The sort is stable, so cards that compare
// equal keep their inventory order too and do not swap places between two rebuilds.
void SortList(std::vector<InventoryControl::CardPtr>& list, Compare cmp) {
  if (!cmp) return;
  std::stable_sort(list.begin(), list.end(),
                   [cmp](const InventoryControl::CardPtr& a, const InventoryControl::CardPtr& b) { return cmp(*a, *b) < 0; });
}

// The full help of the inventory, once per device: the help assist shows
// its pictures and keeps the mark.
void OpenCardHelp(std::function<void()> callback) {
  HelpAssist::Open(HelpControl::STATE::Card, std::move(callback));
}

}  // namespace

// With nothing stored the type is 0, the low grade order.
int32_t InventoryScene::SortType() { return UserControl::Prefs::GetInt(kSortTypeKey, 0); }
void InventoryScene::SetSortType(int32_t v) { UserControl::Prefs::SetInt(kSortTypeKey, v); }
bool InventoryScene::IsSortGroup() { return SwitchOn(kSortGroupKey); }
void InventoryScene::SetIsSortGroup(bool v) { SetSwitch(kSortGroupKey, v); }
bool InventoryScene::IsSortIntensify() { return SwitchOn(kSortIntensifyKey); }
void InventoryScene::SetIsSortIntensify(bool v) { SetSwitch(kSortIntensifyKey, v); }
bool InventoryScene::IsSortMaterial() { return SwitchOn(kSortMaterialKey); }
void InventoryScene::SetIsSortMaterial(bool v) { SetSwitch(kSortMaterialKey, v); }
bool InventoryScene::IsSortLock() { return SwitchOn(kSortLockKey); }
void InventoryScene::SetIsSortLock(bool v) { SetSwitch(kSortLockKey, v); }

InventoryView* InventoryScene::GetView() const { return sceneView.get(); }

// The flag starts false and turns true only in OnOpen, so destroying a scene that was never opened
// does not try to remove receivers it never added.
InventoryScene::InventoryScene() : alive_(std::make_shared<bool>(false)) {}

namespace {
// Paired by position with the array from Receivers(): key i is added and removed with receiver i.
// A key inserted here needs its handler at the same place there, or broadcasts reach the wrong
// method.
constexpr std::string_view kListenedKeys[] = {
    BroadcastKey::kInventoryCardGet,    BroadcastKey::kInventoryCardSell,    BroadcastKey::kInventoryCardCount,
    BroadcastKey::kInventoryCardEquip,  BroadcastKey::kInventoryCardUnequip, BroadcastKey::kInventoryThemeExchangeRefresh,
};
}  // namespace

// OnClose has already cleared the flag on a normal exit, so the removal runs only for a scene that
// is still open. Clearing it afterwards makes late callbacks, which own a share of the flag,
// return without using the dead scene.
InventoryScene::~InventoryScene() {
  // A scene dropped without closing leaves no receiver on the bus.
  if (*alive_) {
    const auto receivers = Receivers();
    for (size_t i = 0; i < receivers.size(); ++i) StringArrayTunnel::Remove(kListenedKeys[i], receivers[i]);
  }
  *alive_ = false;
}

// The receivers of the six keys, in the keys' order (plain function and
// object pairs, equal on every call).
std::array<StringArrayTunnel::Receiver, 6> InventoryScene::Receivers() {
  using R = StringArrayTunnel::Receiver;
  // Removal works because a fresh array compares equal to the one used for adding; a capturing
  // lambda here would lose that property.
  return {R::Of<&InventoryScene::OnUpdateCardGet>(this),     R::Of<&InventoryScene::OnUpdateCardSell>(this),
          R::Of<&InventoryScene::OnUpdateCardCount>(this),   R::Of<&InventoryScene::OnUpdateCardEquip>(this),
          R::Of<&InventoryScene::OnUpdateCardUnequip>(this), R::Of<&InventoryScene::OnUpdateThemeExchange>(this)};
}

// The flag is raised first because the callbacks set up below test it. The view must be fetched
// before BindView, which does nothing without one, and SetStateHelp comes near the end because it
// starts the state chain on a prepared screen.
void InventoryScene::OnOpen() {
  *alive_ = true;
  Capabilities()["topView"] = "";
  BgmPlayer::PlaySingle(AssetControl::BGM_INVENTORY, true, 0.7f, true, true);
  const auto receivers = Receivers();
  for (size_t i = 0; i < receivers.size(); ++i) StringArrayTunnel::Add(kListenedKeys[i], receivers[i]);
  // The view can stay null when the component is absent. Later methods therefore test sceneView or
  // the pointer taken from it before drawing.
  if (SceneViewComponent) sceneView = SceneViewComponent->GetComponent<InventoryView>();
  BindView();
  InventoryView* view = sceneView.get();
  if (view) {
    // The switch texts are given in the order group, material, lock. The sort panel is addressed
    // by those positions later: Refresh(0), Refresh(1) and Refresh(2).
    if (InvenSortView* sort = view->SortView())
      sort->Init(SortType(),
                 {LocaleControl::GetString(kSortLowGradeText), LocaleControl::GetString(kSortHighGradeText),
                  LocaleControl::GetString(kSortNewestText)},
                 {LocaleControl::GetString(kSwitchGroupText), LocaleControl::GetString(kSwitchMaterialText),
                  LocaleControl::GetString(kSwitchLockText)});
    if (InvenCardNoneView* none = view->NoneView()) none->Refresh(LocaleControl::GetString(kNoneText));
    view->BtnStore()->SetText(LocaleControl::GetString(kStoreText));
    if (auto* sell = view->BtnSellBundle()) sell->SetText(LocaleControl::GetString(kSellBundleText));
    if (InvenGroupView* group = view->GroupView()) {
      std::shared_ptr<bool> alive = alive_;
      // The group view reports here when a page jump has finished. That report is what changes the
      // selected group, both for the arrows and for a jump made in the view itself.
      group->PageJumpComplete = [this, alive](int32_t page) {
        if (*alive) OnUpdateGroupCount(page);
      };
    }
  }
  // The lists start empty; Refresh fills them in the LoadingData state.
  displayCardList.clear();
  materialCardList.clear();
  lockCardList.clear();
  materialCardItemList.clear();
  isEnterImmediately = false;
  LoadingIndicator::Complete();
  Fade::Close();
  // The view stays hidden through help, loading and preload, and SetStateWaitDone shows it once
  // the textures have been answered for.
  if (view) view->Hide();
  SetStateHelp();
  GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
}

// The flag falls first, so a help, preload or popup callback that arrives during or after the
// teardown finds the scene closed. The destructor then sees false and leaves the receivers alone,
// as they are removed here.
void InventoryScene::OnClose() {
  *alive_ = false;
  themeExchange.reset();
  SceneControl::SetIsUpdateGC(true);
  HelpAssist::Close();
  UnbindView();
  const auto receivers = Receivers();
  for (size_t i = 0; i < receivers.size(); ++i) StringArrayTunnel::Remove(kListenedKeys[i], receivers[i]);
}

// The handlers capture the bare scene pointer without checking alive_, so UnbindView has to remove
// them before the scene goes away.
void InventoryScene::BindView() {
  InventoryView* view = sceneView.get();
  if (!view) return;
  // Tearing the screen down clears the material marks; this binding stays
  // when the scene closes.
  view->BindEvent(InventoryView::EVENT::Destroy, [this] { ClearMaterialCardItem(); });
  if (InvenGroupView* group = view->GroupView()) {
    using E = InvenGroupView::EVENT;
    group->BindEvent(E::SelectSubGroup, [this] { OnSelectSubGroup(); });
    group->BindEvent(E::Left, [this] { OnGroupArrow(true); });
    group->BindEvent(E::Right, [this] { OnGroupArrow(false); });
    group->BindEvent(E::CardHelp, [] {});
  }
  BindCardActions();
  if (InvenSortView* sort = view->SortView()) {
    using E = InvenSortView::EVENT;
    sort->BindEvent(E::Open, [this] { OnSortOpen(); });
    sort->BindEvent(E::Close, [this] { OnSortClose(); });
    sort->BindEvent(E::LowGrade, [this] { OnSortSelect(SORT_TYPE::LowGrade); });
    sort->BindEvent(E::HighGrade, [this] { OnSortSelect(SORT_TYPE::HighGrade); });
    sort->BindEvent(E::Newest, [this] { OnSortSelect(SORT_TYPE::Newest); });
    sort->BindEvent(E::Group, [this] { OnSortGroup(); });
    sort->BindEvent(E::Material, [this] { OnSortMaterial(); });
    sort->BindEvent(E::Lock, [this] { OnSortLock(); });
  }
}

// The view may outlive the scene, so the handlers that hold the scene pointer are taken off it
// here.
void InventoryScene::UnbindView() {
  InventoryView* view = sceneView.get();
  if (!view) return;
  UnbindCardActions();
  view->RemoveEvent(InventoryView::EVENT::Store);
  view->RemoveEvent(InventoryView::EVENT::SellBundle);
  // The Destroy handler must not reach a controller that is gone: it clears
  // the marks through the inventory itself.
  view->RemoveEvent(InventoryView::EVENT::Destroy);
  // The replacement captures nothing and works on the inventory's own cards, so it can run after
  // the scene is destroyed.
  view->BindEvent(InventoryView::EVENT::Destroy, [] {
    for (const CardPtr& card : InventoryControl::Cards()) card->isMaterial = false;
  });
  if (InvenGroupView* group = view->GroupView()) {
    // Walks the enum from 0 to its last value. An event added after CardHelp would be skipped and
    // keep its handler, so the bound here must move with the enum; the sort view loop below
    // depends on Lock in the same way.
    for (int32_t e = 0; e <= static_cast<int32_t>(InvenGroupView::EVENT::CardHelp); ++e)
      group->RemoveEvent(static_cast<InvenGroupView::EVENT>(e));
    group->PageJumpComplete = nullptr;
  }
  if (InvenCardView* cards = view->CardView()) cards->RemoveEvent(InvenCardView::EVENT::Item);
  if (InvenSortView* sort = view->SortView())
    for (int32_t e = 0; e <= static_cast<int32_t>(InvenSortView::EVENT::Lock); ++e)
      sort->RemoveEvent(static_cast<InvenSortView::EVENT>(e));
}

// Two passes are needed: the first reaches picked cards that may have left the inventory since
// they were picked, the second reaches marked cards that are not in the picked list.
void InventoryScene::ClearMaterialCardItem() {
  for (const CardPtr& card : materialCardItemList) card->isMaterial = false;
  materialCardItemList.clear();
  for (const CardPtr& card : InventoryControl::Cards()) card->isMaterial = false;
}

// ---- the opening states

void InventoryScene::SetStateHelp() {
  SetState(STATE::Help);
  // The copy keeps the flag itself in existence for as long as the help holds the callback, even
  // if the scene is destroyed meanwhile.
  std::shared_ptr<bool> alive = alive_;
  OpenCardHelp([this, alive] {
    if (*alive) SetStateLoadingData();
  });
}

// The group list is brought up to date before Refresh reads its size. The counter is reset before
// the task is added, so entering this state again waits the full time.
void InventoryScene::SetStateLoadingData() {
  SetState(STATE::LoadingData);
  if (InventoryControl::IsOpened()) InventoryControl::UpdateDisplayGroupList(true);
  Refresh();
  loadingFrames_ = 0;
  AddStateTask(SceneTask::Of<&InventoryScene::LoadingDataTask>(this));
}

void InventoryScene::LoadingDataTask() {
  // The first call raises the counter to 1 and waits; the second reaches 2 and moves on. The pause
  // gives the scroll lists time to lay out, since GatherPreloadPaths reads their visible range.
  if (++loadingFrames_ >= 2) SetStateWait();
}

// Collects the textures needed for the first picture: the decks near the shown one, the small card
// images in range, the theme backgrounds and the frames. Without an open inventory or a view, the
// parts that depend on them are left out.
std::vector<const WWWFile::DownloadPath*> InventoryScene::GatherPreloadPaths() const {
  InventoryControl::PathList held;
  InventoryView* view = sceneView.get();
  const bool opened = InventoryControl::IsOpened();
  // The group before the shown one and the shown one. The walk takes at most
  // one step per cell: a list that has not laid out yet reports -1.
  if (opened && view && view->GroupView() && view->GroupView()->Scroller()) {
    const auto& groups = InventoryControl::DisplayGroupList();
    const auto c = static_cast<int32_t>(groups.size());
    const int32_t cells = view->GroupView()->Scroller()->NumberOfCells();
    if (c > 0 && cells > 0) {
      int32_t s = view->GroupView()->Scroller()->StartDataIndex();
      // An index of -1 from a list without layout falls back to the first group.
      if (s < 0 || s >= c) s = 0;
      // The group before the first is the last one. With 5 groups and 5 cells, a start of 2 gives
      // index 1 and end 3, so groups 1 and 2 are taken; a start of 0 gives index 4 and end 1, so 4
      // and then 0 are taken.
      int32_t index = s - 1 < 0 ? c - 1 : s - 1;
      const int32_t end = s + 1 < c ? s + 1 : 0;
      for (int32_t step = 0; step < cells; ++step) {
        if (index >= 0 && index < c && groups[static_cast<size_t>(index)])
          groups[static_cast<size_t>(index)]->ExtractPath(held);
        index = (index + 1) % cells;
        if (index == end) break;
      }
    }
  }
  if (view && view->CardView() && view->CardView()->Scroller() && !displayCardList.empty()) {
    engine::RecyclingScrollList* list = view->CardView()->Scroller();
    const int32_t cells = list->NumberOfCells();
    const auto n = static_cast<int32_t>(displayCardList.size());
    if (cells > 0) {
      int32_t index = list->StartDataIndex();
      if (index < 0 || index >= cells) index = 0;
      int32_t last = list->EndDataIndex();
      // An unusable end becomes equal to the start. The walk below tests for the end only after
      // stepping, so it then goes once round the cells: with 12 cells, start 0 and end -1 visit 0
      // to 11.
      if (last < 0 || last >= cells) last = index;
      for (int32_t step = 0; step < cells; ++step) {
        // The list can have more cells than there are cards, so the index is checked against the
        // card count before use.
        if (index < n) displayCardList[static_cast<size_t>(index)]->ExtractSmallImagePath(held);
        index = (index + 1) % cells;
        if (index == last) break;
      }
    }
  }
  for (const auto& type : ThemeTypeControl::List()) {
    if (!type) continue;
    if (auto bg = type->BackgroundImagePath()) held.push_back(bg);
    if (const auto& anim = type->BackgroundAnimImagePath())
      for (const auto& p : *anim) held.push_back(p);
  }
  for (const auto& p : InventoryControl::FramePath()) held.push_back(p);
  // The catalogues keep these paths alive; only the pointers are handed on.
  std::vector<const WWWFile::DownloadPath*> out;
  out.reserve(held.size());
  // Empty entries are dropped here, so the code above can push a path without testing it.
  for (const auto& p : held)
    if (p) out.push_back(p.get());
  return out;
}

void InventoryScene::SetStateWait() {
  SetState(STATE::Wait);
  // Gathered on entering this state and not earlier, because the visible ranges are read from the
  // scroll lists at this moment.
  const auto paths = GatherPreloadPaths();
  LoadingIndicator::Active();
  std::shared_ptr<bool> alive = alive_;
  MusicDownload::PreloadTexture(paths, [this, alive] {
    // The check stands before Complete, so a scene that has closed leaves the loading indicator as
    // it is.
    if (!*alive) return;
    LoadingIndicator::Complete();
    SetStateWaitDone();
  });
}

// WaitDone lasts only for this call: the view is shown, Default is entered at once, and the server
// notice starts over the finished screen.
void InventoryScene::SetStateWaitDone() {
  SetState(STATE::WaitDone);
  if (InventoryView* view = sceneView.get()) view->Show();
  SetStateDefault(true);
  ServerNoticeControl::StartServerNotice();
}

// ---- the default state

int32_t InventoryScene::SelectedDisplayIndex() const {
  // Yields 0 when the inventory is closed or the stored group lies outside the display list.
  // Callers that index the list must still check its size, because 0 is also the answer for an
  // empty list.
  if (!InventoryControl::IsOpened()) return 0;
  int32_t index = 0, subIndex = 0;
  InventoryControl::GetCurrentGroup(index, subIndex);
  const auto count = static_cast<int32_t>(InventoryControl::DisplayGroupList().size());
  return index >= 0 && index < count ? index : 0;
}

// Drops the selection and returns to the plain list with the All filter. Emptying
// materialCardItemList does not touch the isMaterial marks on the cards; ClearMaterialCardItem
// does that, so it has to run while the list is still filled.
void InventoryScene::SetStateDefault(bool isReload) {
  SetState(STATE::Default);
  selectedCardItem.reset();
  equippedCardItem.reset();
  materialCardItemList.clear();
  InventoryView* view = sceneView.get();
  if (view) view->ShowDefaultLayout();
  if (view && view->GroupView()) {
    view->GroupView()->Refresh();
    // This jump may report back through PageJumpComplete. OnUpdateGroupCount ignores a page equal
    // to the selected one, so the report does not start another round.
    view->GroupView()->JumpToDataIndex(SelectedDisplayIndex(), false);
  }
  UpdateDisplayCardList(IsSortGroup(), EXTRACT_TYPE::All, isReload);
}

// The lighter form used when the group or sub-group changes: the default layout is not shown
// again.
void InventoryScene::SetStateDefaultMove(bool isReload) {
  SetState(STATE::Default);
  selectedCardItem.reset();
  equippedCardItem.reset();
  materialCardItemList.clear();
  InventoryView* view = sceneView.get();
  if (view && view->GroupView()) {
    view->GroupView()->Refresh();
    view->GroupView()->JumpToDataIndex(SelectedDisplayIndex(), false);
  }
  // Paging with the group switch off leaves the same cards in the list, so the rebuild is skipped.
  // With the switch on the list depends on the selected group and is rebuilt. A sub-group choice
  // comes with isGroupMoving false and rebuilds in both cases.
  if (!isGroupMoving || IsSortGroup()) UpdateDisplayCardList(IsSortGroup(), EXTRACT_TYPE::All, isReload);
}

// Enters the present state again so that a changed sort type or switch takes effect. The opening
// states are left alone, as running them again would restart the loading.
void InventoryScene::SetState() {
  switch (CurrentState()) {
    case STATE::Default: SetStateDefault(true); break;
    case STATE::Main: SetStateMain(true); break;
    case STATE::Equip: SetStateEquip(); break;
    case STATE::Intensify: SetStateIntensify(true, true); break;
    default: break;
  }
}

void InventoryScene::SetGroupViewCount() {
  InventoryView* view = sceneView.get();
  if (!view || !view->GroupView()) return;
  const auto count = InventoryControl::IsOpened() ? InventoryControl::DisplayGroupList().size() : 0;
  // The index counts from 0 and the text from 1: index 2 of 5 groups is passed as 3 and 5.
  view->GroupView()->SetCount(Format(LocaleControl::GetString(kGroupCountText), SelectedDisplayIndex() + 1,
                                     static_cast<int32_t>(count)));
}

// Refresh also calls this directly, so the count is right before the first broadcast arrives.
void InventoryScene::OnUpdateCardCount(const BroadcastArray&) {
  InventoryView* view = sceneView.get();
  if (!view || !view->CardView()) return;
  view->CardView()->SetCount(Format(LocaleControl::GetString(kCardCountText),
                                    InventoryControl::IsOpened() ? InventoryControl::CardMapCount() : 0,
                                    UserControl::CardInvenMaxCount()));
}

void InventoryScene::Refresh() {
  OnUpdateCardCount();
  InventoryView* view = sceneView.get();
  if (view && view->GroupView()) {
    const auto count = InventoryControl::IsOpened() ? InventoryControl::DisplayGroupList().size() : 0;
    // The group count is handed over before the jump below, so the list knows its length when it
    // is asked for a page. The callback fills the parameters each time the view asks for a page.
    view->GroupView()->SetData(static_cast<int32_t>(count), [this](InvenGroupItemView& item, int32_t i) -> auto& {
      return GetGroupViewData(item, i);
    });
  }
  SetGroupViewCount();
  if (view && view->GroupView()) view->GroupView()->JumpToDataIndex(SelectedDisplayIndex(), false);
  UpdateDisplayCardList(IsSortGroup(), extractType, true);
}

// ---- paging

void InventoryScene::OnGroupArrow(bool isLeft) {
  InventoryView* view = sceneView.get();
  if (!view || !view->GroupView()) return;
  const int32_t index = SelectedDisplayIndex();
  // Only asks for the jump; the selected group changes when OnUpdateGroupCount hears that it is
  // complete. No range check is made here, so from index 0 the left arrow asks for -1.
  view->GroupView()->JumpToDataIndex(isLeft ? index - 1 : index + 1, true);
}

void InventoryScene::OnUpdateGroupCount(int32_t pageIndex) {
  if (!InventoryControl::IsOpened()) return;
  // This also stops the jump made by SetStateDefaultMove from coming round again, since the new
  // group is already selected by then.
  if (pageIndex == SelectedDisplayIndex()) return;
  const auto count = static_cast<int32_t>(InventoryControl::DisplayGroupList().size());
  if (pageIndex < 0 || pageIndex >= count) return;
  SoundFx::Play(AssetControl::SOUND_SLIDEGROUPLIST);
  // The group is set before the count text and the list are refreshed, because both read the
  // selection back from InventoryControl.
  InventoryControl::SetCurrentGroup(pageIndex, -1);
  SetGroupViewCount();
  // Raised only around this call, so that SetStateDefaultMove can tell paging from a sub-group
  // choice.
  isGroupMoving = true;
  SetStateDefaultMove(IsSortGroup());
  isGroupMoving = false;
}

void InventoryScene::OnSelectSubGroup() {
  SoundFx::Play(AssetControl::SOUND_CARDSELECT);
  if (!InventoryControl::IsOpened()) return;
  int32_t index = 0, subIndex = 0;
  InventoryControl::GetCurrentGroup(index, subIndex);
  const auto& list = InventoryControl::DisplayGroupList();
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) return;
  const InventoryControl::GroupPtr& entry = list[static_cast<size_t>(index)];
  // An entry that gathers no sub-groups has nothing to choose.
  if (!entry->IsSubGroup() || !entry->SubGroupList) return;
  OpenSelectSubGroup(entry->ProfileGroupName(), *entry->SubGroupList, index, subIndex);
}

void InventoryScene::OpenSelectSubGroup(const std::string& groupName,
                                        const std::vector<InventoryControl::GroupPtr>& subGroupList,
                                        int32_t groupIndex, int32_t subIndex) {
  // The popup's callbacks run long after this call returns, so they share a copy of the list and
  // not the caller's reference, which points into the display list.
  auto subs = std::make_shared<std::vector<InventoryControl::GroupPtr>>(subGroupList);
  // Shared by the callback that records a change and the one that applies it. It starts at the
  // present sub-group, so confirming without moving keeps the current choice.
  auto chosen = std::make_shared<int32_t>(subIndex);
  auto p = std::make_shared<SelectSubGroupPopup::Params>();
  p->title = groupName;
  p->btnOkText = LocaleControl::GetString(kSubGroupOkText);
  p->hideScene = false;
  p->useBlind = true;
  p->itemCount = static_cast<int32_t>(subs->size());
  p->selectedIndex = subIndex;
  p->createItemCallback = [subs, subIndex](SelectSubGroupPopup*, int32_t i, engine::GameObject* item) {
    if (!item || i < 0 || static_cast<size_t>(i) >= subs->size() || !(*subs)[static_cast<size_t>(i)]) return;
    const InventoryControl::GroupPtr& sub = (*subs)[static_cast<size_t>(i)];
    auto* view = item->GetComponent<SubGroupView>();
    if (!view) return;
    const GroupControl::Data* group = sub->Group();
    const std::shared_ptr<WWWFile::DownloadPath> emblem = sub->GroupEmblemPath();
    // The highlighted item is the sub-group in force when the popup was built, compared with the
    // captured index and not with the one being chosen.
    view->Set(emblem.get(), group ? group->Name() : std::string(), i == subIndex);
  };
  p->valueChangedCallback = [chosen](SelectSubGroupPopup*, int32_t i) { *chosen = i; };
  // The emblems are loaded before the chooser opens; the paths are kept
  // alive until the preload answers.
  auto keep = std::make_shared<std::vector<std::shared_ptr<WWWFile::DownloadPath>>>();
  std::vector<const WWWFile::DownloadPath*> paths;
  for (const auto& sub : *subs)
    if (sub)
      if (auto path = sub->GroupEmblemPath()) {
        paths.push_back(path.get());
        keep->push_back(std::move(path));
      }
  LoadingIndicator::Active();
  std::shared_ptr<bool> alive = alive_;
  MusicDownload::PreloadTexture(paths, [this, alive, p, keep, chosen, groupIndex] {
    // The indicator was raised by this method, so it is completed even if the scene has closed;
    // only the popup is held back.
    LoadingIndicator::Complete();
    if (!alive || !*alive) return;
    ViewControl::OpenPopup(kInventorySelectSubGroupPopup, p, [this, alive, chosen, groupIndex](Popup*, Popup::Result& r) {
      // The scene can close while the popup is open, so the flag is tested again. A popup left
      // without OK changes nothing.
      if (!alive || !*alive || !r.isOk) return;
      InventoryControl::SetCurrentGroup(groupIndex, *chosen);
      SetStateDefaultMove(IsSortGroup());
    });
  });
}

// ---- the deck pages

InvenGroupItemView::Params& InventoryScene::GetGroupViewData(InvenGroupItemView& view, int32_t index) {
  // The parameters belong to the item view and are reused from page to page. They still hold the
  // previous deck here, so values that may be absent need an explicit reset.
  InvenGroupItemView::Params& p = view.GetParam();
  if (!InventoryControl::IsOpened()) {
    p = {};
    return p;
  }
  const auto& list = InventoryControl::DisplayGroupList();
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) {
    p = {};
    return p;
  }
  InventoryControl::GroupPtr entry = list[static_cast<size_t>(index)];
  if (entry->IsSubGroup()) {
    // A gathered entry is replaced by the sub-group last stored for it, or by its first sub-group
    // if that code is not found. A code of 0 or less keeps the entry itself. Only the local
    // pointer changes, so the display list stays as it was.
    const int16_t code = InventoryControl::GetSubGroupCode(entry->GroupCode());
    if (code > 0) {
      InventoryControl::GroupPtr sub = entry->FindSubGroupItem(code);
      if (!sub && !entry->SubGroupList->empty()) sub = entry->SubGroupList->front();
      if (sub) entry = sub;
    }
  }
  const GroupControl::Data* group = entry->Group();
  p.name = group ? group->Name() : std::string();
  p.memberCount = group ? group->MemberCount() : 0;
  p.summaryCount = group ? group->SummaryCount() : 0;
  // A negative count is raised to 0 first; cast directly to size_t, -1 would become an enormous
  // size. The loop below does not run for it either.
  p.cardParams.resize(static_cast<size_t>(std::max(p.memberCount, 0)));
  for (int32_t k = 0; k < p.memberCount; ++k) {
    // Cards and artists are matched by position: slot k holds card k and artist k. A missing entry
    // on one side gives null, so a member without a card is still drawn from the artist alone.
    const InventoryControl::CardItem* card = static_cast<size_t>(k) < entry->CardItemList.size()
                                                 ? entry->CardItemList[static_cast<size_t>(k)].get()
                                                 : nullptr;
    const ArtistControl::Data* artist = nullptr;
    if (group && static_cast<size_t>(k) < group->ArtistList().size())
      artist = ArtistControl::Find(group->ArtistList()[static_cast<size_t>(k)]);
    auto& slot = p.cardParams[static_cast<size_t>(k)];
    // The slot may hold the member of an earlier deck, so it is disposed before being filled
    // again.
    slot.Dispose();
    CardViewData::GetSmallCardViewData(card, artist, false, slot);
  }
  p.gradeHeader = LocaleControl::GetString(kGradeHeader);
  p.gradeEmpty = LocaleControl::GetString(kGradeEmpty);
  p.gradeValue = entry->GradeCode;
  // The score adds two separate bonuses: 120 from the grade and 30 from the theme member count
  // show as 150.
  p.gradeScore = entry->GradeBonusValue + entry->ThemeMemberCountBonusValue;
  p.themeHeader = LocaleControl::GetString(kThemeHeader);
  p.themeEmpty = LocaleControl::GetString(kThemeEmpty);
  p.autoEquipText = LocaleControl::GetString(kAutoEquipText);
  // The text is set only for a group under a major group. Resetting it otherwise keeps a reused
  // view from showing the label of the deck before.
  if (group && group->MajorGroupCode() >= 1)
    p.selectSubGroupText = LocaleControl::GetString(kSubGroupText);
  else
    p.selectSubGroupText.reset();
  if (const ThemeControl::Data* theme = ThemeControl::Find(entry->ThemeCode)) {
    p.themeLevel = entry->ThemeLevel;
    p.themePath = theme->LargeNameImagePath();
    // The range test keeps the index inside the three texts; level 2 reads entry 1.
    if (p.themeLevel >= 1 && p.themeLevel <= 3) p.themeText = LocaleControl::GetString(kThemeTexts[p.themeLevel - 1]);
  } else {
    p.themeLevel = 0;
  }
  // Emptied first because the texts are appended; a reused view would otherwise gather the
  // positions of every deck it has shown.
  p.summary.clear();
  if (group)
    for (PositionType position : group->Summary()) {
      const auto v = static_cast<int32_t>(position);
      if (v >= 0 && v < 3) p.summary.push_back(LocaleControl::GetString(kSummaryTexts[v]));
    }
  return p;
}

// ---- the card list

const CardSmallView::Params* InventoryScene::GetCardViewData(CardSmallView& view, int32_t index) {
  // Null stands for a row without a card. The result otherwise points into the view's own
  // parameters, so it lasts only as long as the view and is overwritten on its next use.
  if (index < 0 || static_cast<size_t>(index) >= displayCardList.size()) return nullptr;
  return &CardViewData::GetSmallCardViewData(displayCardList[static_cast<size_t>(index)].get(), nullptr, true,
                                             view.GetParam());
}

// Sorts one card into the material, lock or display list. Material cards are taken out before the
// group test, so the group switch never hides them. Locked cards get their own list only while the
// lock switch is on; otherwise they mix with the rest.
void InventoryScene::AddCardItem(bool isGroup, const CardPtr& card) {
  if (!card) return;
  if (card->IsMaterialCard()) {
    materialCardList.push_back(card);
    return;
  }
  if (isGroup && card->GroupCode() != InventoryControl::SelectedGroupCode()) return;
  if (IsSortLock() && card->IsLock())
    lockCardList.push_back(card);
  else
    displayCardList.push_back(card);
}

// Follows the same routing as AddCardItem, so the two must change together. The switches and the
// card's lock state have to be as they were when it was added, or the wrong list is searched. A
// card that is not found is ignored.
void InventoryScene::RemoveCardItem(bool isGroup, const CardPtr& card) {
  if (!card) return;
  auto drop = [&card](std::vector<CardPtr>& list) {
    // Cards are compared by pointer, so a different object with equal data does not match.
    if (auto it = std::find(list.begin(), list.end(), card); it != list.end()) list.erase(it);
  };
  if (card->IsMaterialCard()) return drop(materialCardList);
  if (isGroup && card->GroupCode() != InventoryControl::SelectedGroupCode()) return;
  drop(IsSortLock() && card->IsLock() ? lockCardList : displayCardList);
}

// Ignores the switches and keeps inventory order. With the inventory closed the result is empty.
std::vector<InventoryScene::CardPtr> InventoryScene::GetCardListByGroup() const {
  std::vector<CardPtr> out;
  if (!InventoryControl::IsOpened()) return out;
  const int16_t code = InventoryControl::SelectedGroupCode();
  for (const CardPtr& card : InventoryControl::Cards())
    if (card->GroupCode() == code) out.push_back(card);
  return out;
}

// Rebuilds the three lists from the whole inventory, sorts them separately and joins them into
// displayCardList, the one the view reads. The filter is remembered in extractType, so a later
// broadcast can rebuild with the same one.
void InventoryScene::UpdateDisplayCardList(bool isGroup, EXTRACT_TYPE type, bool isReload) {
  extractType = type;
  displayCardList.clear();
  materialCardList.clear();
  lockCardList.clear();
  if (InventoryControl::IsOpened())
    for (const CardPtr& card : InventoryControl::Cards()) {
      switch (type) {
        case EXTRACT_TYPE::All: AddCardItem(isGroup, card); break;
        case EXTRACT_TYPE::Artist: ExtractWithArtist(isGroup, card); break;
        case EXTRACT_TYPE::Material: ExtractWithMaterialCard(isGroup, card); break;
      }
    }
  const Compare cmp = CompareOf(SortType());
  SortList(displayCardList, cmp);
  SortList(materialCardList, cmp);
  SortList(lockCardList, cmp);
  // Locks go in front before materials are placed. With locks L1 and L2, plain cards A and B and
  // material M, the lock switch alone gives L1 L2 A B M; both switches give M L1 L2 A B.
  if (IsSortLock()) displayCardList.insert(displayCardList.begin(), lockCardList.begin(), lockCardList.end());
  if (IsSortMaterial())
    displayCardList.insert(displayCardList.begin(), materialCardList.begin(), materialCardList.end());
  else
    displayCardList.insert(displayCardList.end(), materialCardList.begin(), materialCardList.end());
  // Read from the current state, so callers that change state must do so before calling this.
  const bool light = CurrentState() != STATE::Intensify;
  InventoryView* view = sceneView.get();
  if (!view || !view->CardView()) return;
  // A reload gives the view the new length. Refresh passes no count, so isReload may be false only
  // when the number of cards has not changed.
  if (isReload)
    view->CardView()->SetData(static_cast<int32_t>(displayCardList.size()), light,
                              [this](CardSmallView& v, int32_t i) { return GetCardViewData(v, i); });
  else
    view->CardView()->Refresh(light);
}

// ---- the sort panel

void InventoryScene::OnSortOpen() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  InventoryView* view = sceneView.get();
  if (!view || !view->SortView()) return;
  // The group switch is stored twice, once for Intensify and once for the other states, so
  // changing it in one leaves the other as it was. The material and lock switches are shared.
  const bool group = CurrentState() == STATE::Intensify ? IsSortIntensify() : IsSortGroup();
  view->SortView()->Open(SortType(), {group, IsSortMaterial(), IsSortLock()});
}

void InventoryScene::OnSortClose() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  if (InventoryView* view = sceneView.get(); view && view->SortView()) view->SortView()->Close(SortType());
}

void InventoryScene::OnSortSelect(SORT_TYPE type) {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  // Stored before SetState, because the rebuild reads the type from the preferences and would
  // otherwise sort by the old one.
  SetSortType(static_cast<int32_t>(type));
  if (InventoryView* view = sceneView.get(); view && view->SortView()) view->SortView()->Close(SortType());
  SetState();
}

void InventoryScene::OnSortGroup() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  bool value;
  if (CurrentState() == STATE::Intensify) {
    value = !IsSortIntensify();
    SetIsSortIntensify(value);
  } else {
    value = !IsSortGroup();
    SetIsSortGroup(value);
  }
  // Position 0 is the group switch; the panel is given the new value of whichever setting was just
  // written.
  if (InventoryView* view = sceneView.get(); view && view->SortView()) view->SortView()->Refresh(0, value);
  SetState();
}

void InventoryScene::OnSortMaterial() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  const bool value = !IsSortMaterial();
  SetIsSortMaterial(value);
  if (InventoryView* view = sceneView.get(); view && view->SortView()) view->SortView()->Refresh(1, value);
  SetState();
}

void InventoryScene::OnSortLock() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  const bool value = !IsSortLock();
  SetIsSortLock(value);
  if (InventoryView* view = sceneView.get(); view && view->SortView()) view->SortView()->Refresh(2, value);
  SetState();
}

// ---- back and broadcasts

void InventoryScene::OnBack() {
  // Goes back one level: Equip and Intensify return to Main, Main returns to Default, and Default
  // leaves for the previous scene. During the opening states only the sound plays, so the loading
  // chain cannot be broken off here.
  SoundFx::Play(AssetControl::SOUND_CLOSE);
  switch (CurrentState()) {
    case STATE::Default:
      // The new marks are hidden on leaving, so they stay visible for the whole visit.
      if (InventoryControl::IsOpened()) InventoryControl::HideNewMark();
      LoadingIndicator::Active();
      SceneControl::OpenScene(SceneControl::PrevSceneId());
      break;
    case STATE::Main:
      isEnterImmediately = false;
      SetStateDefault(true);
      SetGroupViewCount();
      break;
    case STATE::Equip:
      equippedCardItem.reset();
      SetStateMain(true);
      break;
    case STATE::Intensify:
      // Intensify has its own group switch, so the panel is put back to the value the other states
      // use.
      if (InventoryView* view = sceneView.get(); view && view->SortView()) view->SortView()->Refresh(0, IsSortGroup());
      // The marks are cleared before Main is entered, so that state does not start with cards
      // still marked as material.
      ClearMaterialCardItem();
      SetStateMain(true);
      break;
    default: break;
  }
}

void InventoryScene::OnUpdateCardGet(const BroadcastArray&) {
  if (!sceneView) return;
  // Keeps the current state and filter, so a card that arrives while the player is choosing does
  // not throw them out of the choice.
  const bool group = CurrentState() == STATE::Intensify ? IsSortIntensify() : IsSortGroup();
  UpdateDisplayCardList(group, extractType, true);
}

// A sold card may have been the selected one, so the screen returns to Default, which drops the
// selection, whatever state it was in. The lists are rebuilt in full because the number of cards
// has changed.
void InventoryScene::OnUpdateCardSell(const BroadcastArray&) {
  if (!sceneView) return;
  SetStateDefault(true);
  SetGroupViewCount();
  UpdateDisplayCardList(IsSortGroup(), EXTRACT_TYPE::All, true);
}

void InventoryScene::OnUpdateCardEquip(const BroadcastArray&) {
  if (!sceneView) return;
  // The decks show the equipped cards, so they are redrawn in any state, before the state decides
  // what else to do.
  if (InventoryView* view = sceneView.get(); view->GroupView()) view->GroupView()->Refresh();
  switch (CurrentState()) {
    case STATE::Default: SetStateDefault(false); break;
    case STATE::Main:
    case STATE::Intensify:
      // The selection is looked up again by artist, since the card equipped now can differ from
      // the one selected before. A closed inventory gives no selection.
      selectedCardItem = InventoryControl::IsOpened() ? InventoryControl::GetEquippedCard(selectedArtistCode) : nullptr;
      equippedCardItem.reset();
      SetStateMain(true);
      break;
    case STATE::Equip:
      // The candidate becomes the selection and is then released; the other order would lose it.
      selectedCardItem = equippedCardItem;
      equippedCardItem.reset();
      SetStateMain(true);
      break;
    default: break;
  }
}

void InventoryScene::OnUpdateCardUnequip(const BroadcastArray&) {
  if (!sceneView) return;
  if (InventoryView* view = sceneView.get(); view->GroupView()) view->GroupView()->Refresh();
  // Outside the card states (an unequip made elsewhere) only the decks and
  // the list redraw.
  if (CurrentState() != STATE::Main && CurrentState() != STATE::Equip && CurrentState() != STATE::Intensify) {
    // Equipping does not change the length of the list, so a refresh without a new count is
    // enough.
    if (CurrentState() == STATE::Default) SetStateDefault(false);
    return;
  }
  // The artist's slot now shows as empty.
  selectedCardItem.reset();
  SetStateMain(false);
}

void InventoryScene::OnUpdateThemeExchange(const BroadcastArray&) {
  if (!sceneView) return;
  // Acts only in Main; in other states the broadcast changes nothing on this screen.
  if (CurrentState() == STATE::Main) SetStateMain(false);
}

}  // namespace gn
