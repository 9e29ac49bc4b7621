// The music selection's sort controls: the listing toggle, the sort and
// filter choice (the popup and the two world filters), favourites first, the
// favourite marks of cells and folders, and the resets that keep the list
// from being empty or from hiding a song asked for.

#include <array>
#include <memory>
#include <string>

#include "app/ui/button_toggle.h"
#include "app/ui/toast.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/login/login_control.h"
#include "features/card/inventory_control.h"
#include "features/select_music/catalogue/music_anniversary_assist.h"
#include "features/select_music/favorite_control.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "features/settings/setting.h"
#include "play/session/game_control.h"

namespace gn {

namespace {
using SMC = SelectMusicControl;
using Knob = Ext::Quarn3D::UI::ButtonToggle;

// Sort indices share one number range: 0 to 99 order the songs, 100 to 199 filter them, 200 to 299
// order the groups, and 300 upwards filter the groups. The splits at 100, 200 and 300 in the
// methods below rest on this layout.
constexpr int32_t kMusicDefault = 0;    // NEW_SONG
constexpr int32_t kGroupDefault = 200;  // ALPHABET
constexpr int32_t kWorldOftenPlay = 150;
constexpr int32_t kWorldFavoritePlay = 151;

bool IsGroupListing() { return LoginControl::SortType() == static_cast<int32_t>(SMC::OPTION::Group); }

// Favourites first is refused with these active indices.
bool FavoriteSwitchRefused(int32_t index) {
  // These are all filters: 102 to 105 for songs, the two world filters, and 302 for groups. Plain
  // orders never refuse the switch, and neither do filters such as 101 or 301.
  switch (index) {
    case 102: case 103: case 104: case 105: case 150: case 151: case 302:
      return true;
    default:
      return false;
  }
}

// One player action's sort rebuilds: the outermost one clears the record of
// an empty-list reset, so each action resets at most once.
struct SortAction {
  // With a listing toggle onto an empty list, OnListingToggle runs at depth 1, the OnSort inside
  // it at 2 and the reset's OnSort at 3. Only the step up from 0 clears resetDone, so the third
  // still sees that the reset was made.
  SortAction(int32_t& depth, bool& resetDone) : depth_(depth) {
    if (depth_++ == 0) resetDone = false;
  }
  ~SortAction() { --depth_; }
  // Refers to the scene's own counter, so the destructor lowers it on each way out of a method,
  // early returns included.
  int32_t& depth_;
};
}  // namespace

int32_t SelectMusicScene::GetActiveSortIndex() {
  return IsGroupListing() ? LoginControl::GroupSorting() : LoginControl::MusicSorting();
}

// An index of -1 keeps both stored choices and only rebuilds. Any other index is stored by its
// number, not by the current listing: 302 changes the group choice even while songs are listed.
void SelectMusicScene::OnApplySort(int32_t index, bool isShow) {
  if (index != -1) {
    if (index < 200)
      LoginControl::SetMusicSorting(index);
    else
      LoginControl::SetGroupSorting(index);
  }
  // UpdateFavoriteToggle may switch favourites first off and rebuild through a nested OnApplySort,
  // so OnSort comes last and draws the list as it finally stands.
  MusicControl::UpdateDisplayList();
  UpdateFavoriteToggle(false);
  OnSort(isShow);
}

void SelectMusicScene::OnSort(bool isShow) {
  SortAction action(sortDepth_, emptyResetDone_);
  UpdateSlots();
  SelectMusicView* view = sceneView_.get();
  const int16_t selected = GameControl::SelectedMusicCode();
  // A negative row means the new list does not hold the chosen song; the list then keeps its
  // position.
  if (selected >= 0 && view && view->slotView)
    if (const int32_t index = SMC::FindMusicIndex(selected); index >= 0) view->slotView->JumpToDataIndex(index, false);
  if (isShow) {
    UpdateMusicList(-1, false);
    SelectMusic(selected, true, true, false);
  }
  // Only the lists the listing shows count: the songs, and in the group
  // listing also the group entries.
  const bool filled = !MusicControl::DisplayList().empty() &&
                      (!IsGroupListing() || !InventoryControl::DisplayGroupList().empty());
  if (filled) {
    if (isShow && !Setting::IsLowQuality() && view) view->DoSortAnimation();
  } else {
    // The reset comes back into OnSort through OnApplySort before this call returns, so what
    // follows already sees the replaced list.
    SortEmptyListToDefault(IsGroupListing() ? SMC::OPTION::Group : SMC::OPTION::Music);
  }
  SetDifficultToggle();
}

// Favourites first is given up before the sort is: with it on, only the switch is cleared and the
// stored sort stays. Otherwise the listing falls back to its default order.
void SelectMusicScene::SortEmptyListToDefault(SelectMusicControl::OPTION type) {
  // The reset may leave the list empty again: it runs once per action.
  if (emptyResetDone_) return;
  // Set before OnApplySort, which can reach this method again; set afterwards, a list that no sort
  // can fill would recurse without end.
  emptyResetDone_ = true;
  if (LoginControl::IsFavoriteSort()) {
    ShowToastMessage(TOAST_MESSAGE_TYPE::INVALIED_FAVORITE_DATA);
    LoginControl::SetIsFavoriteSort(false);
    OnApplySort(-1, true);
  } else {
    // The toast goes first because its text depends on the stored sort: filter 103 gives
    // 120805509, but once the sort is back at 0 the text would be 120805504.
    ShowToastMessage(TOAST_MESSAGE_TYPE::NOT_AVAILABLE_DATA);
    OnApplySort(type == SMC::OPTION::Group ? kGroupDefault : kMusicDefault, true);
  }
  if (SelectMusicView* view = sceneView_.get()) view->UpdateDisableGroupButtons();
  UpdateFavoriteConditionLocale();
  UpdateFavoriteToggle(false);
}

// Widens the list without touching a plain order: filter 103 becomes 0 with a toast, while sort 5
// stays and only the slots are updated.
void SelectMusicScene::SortToDefault() {
  // The switch is known to be on here, so the call skips the favourite count and turns it off,
  // without sound or animation.
  if (LoginControl::IsFavoriteSort()) OnFavoriteToggle(true, false);
  if (IsGroupListing()) {
    if (LoginControl::GroupSorting() < 300) return UpdateSlots();
    LoginControl::SetGroupSorting(kGroupDefault);
  } else {
    if (LoginControl::MusicSorting() < 100) return UpdateSlots();
    LoginControl::SetMusicSorting(kMusicDefault);
  }
  OnApplySort(-1, false);
  ShowToastMessage(TOAST_MESSAGE_TYPE::INVALID_SELECT);
}

bool SelectMusicScene::OnFavoriteToggle(bool playFxOff, bool doAnimation) {
  SortAction action(sortDepth_, emptyResetDone_);
  if (!LoginControl::IsFavoriteSort()) {
    // Turning on needs a favourite of the kind now listed; favourite songs do not help in the
    // group listing. Turning off is not checked.
    const int32_t count = IsGroupListing() ? FavoriteControl::GroupFavoriteCount() : FavoriteControl::MusicFavoriteCount();
    if (count <= 0) {
      ShowToastMessage(TOAST_MESSAGE_TYPE::INVALIED_FAVORITE_DATA);
      return false;
    }
  }
  const bool on = !LoginControl::IsFavoriteSort();
  LoginControl::SetIsFavoriteSort(on);
  SelectMusicView* view = sceneView_.get();
  if (view) view->UpdateDisableGroupButtons();
  UpdateFavoriteConditionLocale();
  if (!playFxOff) n_.playSound(on ? AssetControl::SOUND_HEART_ON : AssetControl::SOUND_CANCEL);
  // The world filters refuse the switch: turned on over one of them, the
  // song sort becomes NEW_SONG before the rebuild, which would otherwise
  // switch it off again at once.
  const int32_t sort = LoginControl::MusicSorting();
  if (on && !IsGroupListing() && (sort == kWorldOftenPlay || sort == kWorldFavoritePlay)) {
    OnApplySort(kMusicDefault, doAnimation);
    // The sort index has just changed from 150 or 151 to 0, so the title and name written above
    // are out of date.
    UpdateFavoriteConditionLocale();
  } else {
    OnApplySort(-1, doAnimation);
  }
  return true;
}

void SelectMusicScene::UpdateFavoriteToggle(bool doAnimation) {
  SelectMusicView* view = sceneView_.get();
  // Turning the switch off rebuilds and re-enters this method. The second pass finds the switch
  // off, draws it disabled and ends the recursion.
  if (FavoriteSwitchRefused(GetActiveSortIndex())) {
    // Switched off silently; that rebuild draws the switch again.
    if (LoginControl::IsFavoriteSort() && OnFavoriteToggle(true, true)) return;
    if (view) view->UpdateFavoriteToggle(false, doAnimation);
    return;
  }
  if (view) view->UpdateFavoriteToggle(true, doAnimation);
}

void SelectMusicScene::UpdateFavoriteConditionLocale() {
  SelectMusicView* view = sceneView_.get();
  if (!view) return;
  const int32_t index = GetActiveSortIndex();
  int32_t title = 0;
  // The world filters are tested first: 150 and 151 divided by 100 give 1 and would otherwise get
  // the general filter title.
  if (index == kWorldFavoritePlay)
    title = 120805507;
  else if (index == kWorldOftenPlay)
    title = 120805508;
  else if (const int32_t hundreds = index / 100; hundreds == 0 || hundreds == 2)
    title = 120805505;
  else if (hundreds == 1 || hundreds == 3)
    title = 120805506;
  if (view->sortTitle) view->sortTitle->SetText(title ? n_.text(title) : std::string());
  // Sort names lie at a fixed offset from their index, so sort 5 reads text 120807005.
  if (view->sortName) view->sortName->SetText(n_.text(120807000 + index));
}

void SelectMusicScene::OnFavoriteSelect(int32_t index) {
  // Buttons 2 and 3 are the world filters. They belong to the song listing and exclude favourites
  // first, so here they only play the cancel sound.
  if ((index == 2 || index == 3) && (IsGroupListing() || LoginControl::IsFavoriteSort())) {
    n_.playSound(AssetControl::SOUND_CANCEL);
    return;
  }
  n_.playSound(AssetControl::SOUND_SELECT);
  SelectMusicView* view = sceneView_.get();
  if (index > 1) {
    if (index == 2) OnApplySort(kWorldFavoritePlay, true);
    if (index == 3) OnApplySort(kWorldOftenPlay, true);
    UpdateFavoriteConditionLocale();
    if (view) view->SetOpenFavoriteArrow(false);
    return;
  }
  auto p = std::make_shared<FavoriteMusicPopup::Params>();
  p->icon = n_.text(21700034);
  p->title = n_.text(120805401);
  p->btnOkText = n_.text(120805502);
  p->btnCancelText = n_.text(120805503);
  p->tabNames = {n_.text(120805505), n_.text(120805506)};
  // Tells the popup whether the active choice belongs to the kind of list the button opens. With
  // sort 5 active it is true for button 0 and false for button 1.
  p->isSameType = IsSameSortType(index);
  p->sortType = GetActiveSortIndex();
  p->sortPopupType = static_cast<int32_t>(GetSortPopupType(index));
  p->hideScene = true;
  // The popup may outlast the view, so its callback holds a Ref and tests it instead of keeping a
  // plain pointer.
  engine::Ref<SelectMusicView> viewRef = sceneView_;
  p->isClose = [viewRef] {
    if (SelectMusicView* v = viewRef.get()) v->SetOpenFavoriteArrow(false);
    return false;
  };
  ViewControl::OpenPopup(
      FavoriteMusicPopup::kName, p,
      [this, alive = alive_](Popup*, Popup::Result& result) {
        // The callback owns its copy of the alive flag and reads it before touching any member,
        // since the answer can arrive after the scene has gone.
        if (!*alive || !result.isOk) return;
        const auto* r = dynamic_cast<const FavoriteMusicPopup::Result*>(&result);
        if (!r || !r->isChanged) return;
        OnApplySort(r->sortType, true);
        UpdateFavoriteConditionLocale();
      },
      {}, true);
}

FavoriteMusicPopup::SORT_TYPE SelectMusicScene::GetSortPopupType(int32_t index) const {
  if (IsGroupListing()) return index == 0 ? SORT_TYPE::GROUP_SORT : SORT_TYPE::GROUP_FILTER;
  return index == 0 ? SORT_TYPE::MUSIC_SORT : SORT_TYPE::MUSIC_FILTER;
}

bool SelectMusicScene::IsSameSortType(int32_t index) const {
  const int32_t active = GetActiveSortIndex();
  if (IsGroupListing()) return (index == 1 && active >= 300) || (index == 0 && active < 300);
  return (index == 1 && active > 99) || (index == 0 && active <= 99);
}

void SelectMusicScene::ShowToastMessage(TOAST_MESSAGE_TYPE type) {
  int32_t code = 120805510;
  if (type == TOAST_MESSAGE_TYPE::NOT_AVAILABLE_DATA) {
    const int32_t sort = LoginControl::MusicSorting();
    // Song filters 103 to 105 have an empty-list text of their own; the other filters and the
    // group listing share 120805504.
    code = !IsGroupListing() && sort >= 103 && sort <= 105 ? 120805509 : 120805504;
  } else if (type == TOAST_MESSAGE_TYPE::INVALIED_FAVORITE_DATA) {
    code = 120805511;
  }
  Toast::Active(n_.text(code), Toast::Touchable, Toast::ShowTime);
}

void SelectMusicScene::OnListingToggle(bool isMusic) {
  SortAction action(sortDepth_, emptyResetDone_);
  SelectMusicView* view = sceneView_.get();
  // The cover is released after the cool time even when no sort animation
  // follows (an empty list starts none).
  if (view && !Setting::IsLowQuality()) view->StartSortCoolTime();
  n_.playSound(AssetControl::SOUND_SELECT);
  // Only the listing changes. Each listing has its own stored sort, so the -1 below brings back
  // the one last used there.
  LoginControl::SetSortType(static_cast<int32_t>(isMusic ? SMC::OPTION::Music : SMC::OPTION::Group));
  OnApplySort(-1, true);
  if (view) view->UpdateDisableGroupButtons();
  UpdateFavoriteConditionLocale();
  UpdateFavoriteToggle(false);
}

// ---- favourite marks ----

void SelectMusicScene::OnFavoriteMark(bool on) {
  // The mark must already be recorded when this runs. With favourites first on, the rebuild drops
  // a cell whose heart was just cleared.
  if (LoginControl::IsFavoriteSort()) OnApplySort(-1, true);
  n_.playSound(on ? AssetControl::SOUND_HEART_ON : AssetControl::SOUND_CANCEL);
}

void SelectMusicScene::OnItemEvent(SelectMusicItemView::EVENT event, int16_t musicCode) {
  using E = SelectMusicItemView::EVENT;
  if (event == E::GiveUpChallenge) return GiveUpChallenge();
  if (event == E::Anniversary) {
    MusicAnniversaryAssist::Open(musicCode, nullptr);
    return n_.playSound(AssetControl::SOUND_SELECT);
  }
  if (event != E::FavoriteON && event != E::FavoriteOFF) return;
  const bool on = event == E::FavoriteON;
  FavoriteControl::SetMusicFavorite(musicCode, on);
  OnFavoriteMark(on);
}

void SelectMusicScene::OnFolderEvent(SelectMusicFoldingView::EVENT event, int16_t groupCode) {
  const bool on = event == SelectMusicFoldingView::EVENT::FavoriteON;
  FavoriteControl::SetGroupFavorite(groupCode, on);
  OnFavoriteMark(on);
}

// ---- the view's controls ----

void SelectMusicScene::BindSortControls(SelectMusicView& view) {
  using E = SelectMusicView::EVENT;
  view.BindEvent(E::Sort, [this] { OnSort(true); });
  view.BindEvent(E::SortSelect, [this](int32_t, View::Payload p) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing.
    const int32_t* index = std::any_cast<int32_t>(&p);
    OnFavoriteSelect(index ? *index : -1);
  });
  view.BindEvent(E::FavoriteToggle, [this] { OnFavoriteToggle(false, true); });
  const bool music = !IsGroupListing();
  if (view.toggle) {
    if (Knob* knob = view.toggle->gameObject()->GetComponent<Knob>()) {
      knob->isCallOnChangeEventImmediately = true;
      // On means the song listing. The state is set before the handler is attached, so binding
      // does not count as a toggle by the player.
      knob->Setup(music, "", "");
      knob->onValueChanged = [this](bool on) { OnListingToggle(on); };
    } else {
      view.toggle->SetIsOnWithoutNotify(music);
      view.toggle->onValueChanged().AddListener([this](bool on) { OnListingToggle(on); });
    }
  }
  // The four sort buttons of this layout: the sort and filter popups and the
  // two world filters.
  static constexpr std::array<int32_t, 4> kLabels{120805505, 120805506, 120805507, 120805508};
  // Labels are written only when the view has exactly four of them, which keeps the index within
  // both arrays.
  if (view.sortButtonTexts.size() == kLabels.size())
    for (size_t i = 0; i < kLabels.size(); ++i)
      if (engine::Text* label = view.sortButtonTexts[i].get()) label->SetText(n_.text(kLabels[i]));
  view.UpdateDisableGroupButtons();
  UpdateFavoriteConditionLocale();
}

// The toggle's handlers capture the scene, so they must be removed before it goes away.
void SelectMusicScene::UnbindSortControls(SelectMusicView& view) {
  if (!view.toggle) return;
  if (Knob* knob = view.toggle->gameObject()->GetComponent<Knob>())
    knob->onValueChanged = nullptr;
  else
    view.toggle->onValueChanged().RemoveAllListeners();
}

void SelectMusicScene::SetDifficultToggle() {
  SelectMusicView* view = sceneView_.get();
  if (!view) return;
  const int32_t difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  const MusicControl::Data* music = MusicControl::GetData(GameControl::SelectedMusicCode());
  // The mission highlight needs mission mode, a selected song that is found, and the mission's own
  // song and difficulty together. The null test protects the Code() call after it.
  const bool mission = isChallengeMission && music && GameControl::ChallengeMission::IsMision(music->Code(), difficult);
  view->RefreshDifficult(difficult, mission);
}

}  // namespace gn
