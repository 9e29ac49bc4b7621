/*
 * Runs the song selection screen from its opening until a play is loading. Opening binds the
 * view's events and starts a chain of states in which the answer to one step begins the next:
 * headphones, help, favourites, a frame's wait, the shown list. After that, taps change the
 * selection held in GameControl and the rows held in SelectMusicControl, and the view is drawn
 * from both. When the rows may change, the order is UpdateSlots to rebuild them, UpdateMusicList
 * to hand them to the view and SelectMusic to apply the selection again. A start passes through
 * download, ranking, ticket and fade.
 */
#include "features/select_music/scene/select_music_scene.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <type_traits>
#include <utility>

#include "app/shell/scene_control.h"
#include "app/shell/sleep_timeout_wrapper.h"
#include "app/ui/view.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "engine/input/input.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "app/ui/button_toggle.h"
#include "engine/ui/text.h"
#include "features/account/login/login_control.h"
#include "features/account/player/profile_control.h"
#include "features/account/player/user_control.h"
#include "features/mission/event/collect_event_assist.h"
#include "features/mission/event/collect_event_control.h"
#include "features/mission/event/collect_event_popup.h"
#include "features/mission/event/event_mission_assist.h"
#include "features/card/card_view_data.h"
#include "features/card/inventory_control.h"
#include "foundation/string_extension.h"
#include "foundation/time_extension.h"
#include "features/result/rankings/music_ranking_assist.h"
#include "features/result/records/my_record_info_assist.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/music_anniversary_assist.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/scene/rehearsal_settings.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/views/album_item_view.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "engine/ui/recycling_scroll_list.h"
#include "foundation/broadcast_keys.h"
#include "native/audio/bgm_player.h"
#include "play/session/game_control.h"

namespace gn {

// The folder open in the group list, or -1 for none. It is static, so the folder is still known
// when the scene is left and entered again.
int32_t SelectMusicScene::finalFolderTag = -1;

namespace {
using SMC = SelectMusicControl;
using Cell = SelectMusicSlotCellView;
constexpr int32_t kCodeOk = 1000;

// Only sort type 1 lists groups with folders; every other value gives the plain song list.
SelectMusicControl::OPTION Opt(int32_t sortType) {
  return sortType == 1 ? SMC::OPTION::Group : SMC::OPTION::Music;
}

// Copies the catalogue's entry, so the holder keeps its song independently of the catalogue. An
// unknown code gives null.
std::shared_ptr<MusicControl::Data> SharedMusic(int16_t code) {
  const MusicControl::Data* music = MusicControl::GetData(code);
  return music ? std::make_shared<MusicControl::Data>(*music) : nullptr;
}

template <class T>
void SetActive(const engine::Ref<T>& part, bool on) {
  // A part the view lacks is skipped, so callers can pass the view's references unchecked. The
  // active flag is written only when it changes.
  if (!part) return;
  engine::GameObject* go;
  if constexpr (std::is_same_v<T, engine::GameObject>)
    go = part.get();
  else
    go = part->gameObject();
  if (go->activeSelf() != on) go->SetActive(on);
}

// A pair of the switch's labels takes the text; another count keeps its own.
void SetLabels(const std::vector<engine::Ref<engine::GameObject>>& labels, const std::string& text) {
  if (labels.size() != 2) return;
  for (const auto& label : labels)
    if (engine::Text* t = label ? label->GetComponent<engine::Text>() : nullptr) t->SetText(text);
}

// Compares addresses, so the song must be the catalogue's own entry; a copy made by SharedMusic
// would not be found.
bool InDisplayList(const MusicControl::Data* music) {
  const auto& list = MusicControl::DisplayList();
  return std::find(list.begin(), list.end(), music) != list.end();
}

// Gives null for missing rows and for an index outside them, so a failed search's -1 or the index
// after the last row can be passed in directly. The rows own the slot returned.
const SMC::Slot* SlotAt(int32_t index) {
  const SMC::Rows* rows = SMC::DisplayList();
  if (!rows || index < 0 || index >= rows->Count()) return nullptr;
  return (*rows)[index].get();
}
}  // namespace

SelectMusicScene::SelectMusicScene() : SelectMusicScene(SelectMusicNeighbours::Game()) {}
SelectMusicScene::SelectMusicScene(SelectMusicNeighbours neighbours) : n_(std::move(neighbours)) {}
// Callbacks still waiting hold their own reference to this flag. Clearing it here lets them see
// that the scene is gone before they touch it.
SelectMusicScene::~SelectMusicScene() { *alive_ = false; }

SelectMusicControl::OPTION SelectMusicScene::Listing() const { return Opt(LoginControl::SortType()); }

// Locked only while the knob of the group and song switch is moving; a view without the switch or
// the knob counts as unlocked.
bool SelectMusicScene::IsLocked() const {
  const SelectMusicView* view = sceneView_.get();
  if (!view || !view->toggle) return false;
  const auto* knob = view->toggle->gameObject()->GetComponent<Ext::Quarn3D::UI::ButtonToggle>();
  return knob && knob->IsMoving();
}

// ---- opening and closing ----

void SelectMusicScene::OnOpen() {
  *alive_ = true;
  Capabilities()["topView"] = "";
  preview_ = std::make_unique<MusicPreviewAssist>();
  // The cells' fixed texts, read once: refilling a recycled cell copies them
  // into the cell's own strings.
  texts_.playListHeader = n_.text(80103007);
  texts_.starCount = n_.text(80901001);
  // The codes run from 10400100 to 10400104, in the order FillCell uses them: song name, album
  // name, track number, release date, song type.
  for (int32_t i = 0; i < 5; ++i) texts_.headers[i] = n_.text(10400100 + i);
  ForEachReceiver([](std::string_view key, BroadcastReceiver<BroadcastArray> r) { StringArrayTunnel::Add(key, r); });
  if (SceneViewComponent) sceneView_ = SceneViewComponent->GetComponent<SelectMusicView>();
  SelectMusicView* view = sceneView_.get();
  if (view) {
    using E = SelectMusicView::EVENT;
    view->BindEvent(E::Info, [this] { OnInfo(); });
    // The record box opens the song's monthly records, the ranking button its ranking.
    view->BindEvent(E::Record, [this] { OnRecord(); });
    if (engine::Button* ranking = view->btnRanking.get())
      ranking->onClick().AddListener([] { MusicRankingAssist::Open({}); });
    view->BindEvent(E::Start, [this] { OnStart(); });
    view->BindEvent(E::Rehearsal, [this] { OnRehearsalStart(); });
    view->BindEvent(E::Difficult, [this](int32_t, View::Payload p) {
      // A payload that holds no int32_t becomes -1, which OnDifficult takes as no button: the
      // difficulty stays and the list is rebuilt.
      const int32_t* index = std::any_cast<int32_t>(&p);
      OnDifficult(index ? *index : -1);
    });
    view->BindEvent(E::RewardInfo, [this] { OnRewardInfo(); });
    view->BindEvent(E::Challenge, [this] { OnChallenge(); });
    view->BindEvent(E::CollectEvent, [this] { OnCollectEvent(); });
    if (auto* ticket = view->eventButton ? view->eventButton->gameObject()->GetComponent<CollectEventButton>() : nullptr)
      ticket->BindEvent(CollectEventButton::EVENT::Refresh, [this] { OnRefreshCollect(); });
    BindSortControls(*view);
    if (view->slotView) {
      view->slotView->BindEvent(SelectMusicSlotView::EVENT::Slot, [this](int32_t, View::Payload p) {
        // The payload is the tapped cell's object, whose name is its row index. Another payload
        // type is passed on as null, which OnSelect logs and ignores.
        engine::GameObject* const* cell = std::any_cast<engine::GameObject*>(&p);
        OnSelect(cell ? *cell : nullptr);
      });
      view->slotView->BindEvent(SelectMusicSlotView::EVENT::Change, [this](int32_t, View::Payload p) {
        engine::GameObject* const* cell = std::any_cast<engine::GameObject*>(&p);
        OnChangeMusic(cell ? *cell : nullptr);
      });
    }
    const std::string start = n_.text(80104001);
    // The label search includes inactive objects, because one of the two start buttons may be
    // hidden when the texts are set.
    for (engine::Button* button : {view->btnStart.get(), view->btnRehearsalStart.get()})
      if (engine::Text* label = button ? button->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr)
        label->SetText(start);
    if (view->scoreView) view->scoreView->SetText(n_.text(100102006), n_.text(100102014));
    RehearsalToggleSetup();
    SetLabels(view->reherarsalText, n_.text(52015000));
    SetLabels(view->standardText, n_.text(52015001));
  }
  if (view && GameControl::RehearsalModeState()) ShowRehearsal(*view);
  n_.indicator(false);
  n_.fadeClose();
  GameControl::SetLeagueModeSelect(GameControl::LEAGUE_TYPE::Weekly);
  n_.openMovie(static_cast<int32_t>(GameControl::IsGlintnovaLeague() ? SCENE_TYPE::SelectMusicNova
                                                                     : SCENE_TYPE::SelectMusic));
  // The view stays hidden through the entry chain, as the list is not ready yet; SetStateWaitDone
  // shows it.
  if (view) view->Hide();
  SetStateTakeHeadphone();
}

void SelectMusicScene::OnClose() {
  *alive_ = false;
  StopPreview();
  if (SelectMusicView* view = sceneView_.get()) {
    UnbindSortControls(*view);
    // Removes events by their number from 0 up to Rehearsal. An event numbered above Rehearsal
    // would stay bound to this scene.
    for (int32_t e = 0; e <= static_cast<int32_t>(SelectMusicView::EVENT::Rehearsal); ++e)
      view->RemoveEvent(static_cast<SelectMusicView::EVENT>(e));
    if (auto* ticket = view->eventButton ? view->eventButton->gameObject()->GetComponent<CollectEventButton>() : nullptr)
      ticket->RemoveEvent(CollectEventButton::EVENT::Refresh);
    if (view->slotView) {
      view->slotView->RemoveEvent(SelectMusicSlotView::EVENT::Slot);
      view->slotView->RemoveEvent(SelectMusicSlotView::EVENT::Change);
    }
  }
  ForEachReceiver([](std::string_view key, BroadcastReceiver<BroadcastArray> r) { StringArrayTunnel::Remove(key, r); });
  n_.sendFavorites();
}

// The single list of broadcast keys and their handlers, used for adding in OnOpen and for removing
// in OnClose. Both build the receivers anew, so a key must keep the same handler in both passes;
// adding one here covers both.
template <class F>
void SelectMusicScene::ForEachReceiver(F&& f) {
  using R = BroadcastReceiver<BroadcastArray>;
  f(BroadcastKey::kAccountUserProfile, R::Of<&SelectMusicScene::OnUpdateUserInfo>(this));
  f(BroadcastKey::kAccountUserNickname, R::Of<&SelectMusicScene::OnUpdateUserInfo>(this));
  f(BroadcastKey::kInventoryCardGet, R::Of<&SelectMusicScene::OnUpdateCardInfo>(this));
  f(BroadcastKey::kInventoryCardEquip, R::Of<&SelectMusicScene::OnUpdateCardInfo>(this));
  f(BroadcastKey::kInventoryCardUnequip, R::Of<&SelectMusicScene::OnUpdateCardInfo>(this));
  f(BroadcastKey::kUpdateBluetooth, R::Of<&SelectMusicScene::OnBluetooth>(this));
}

void SelectMusicScene::OnBluetooth(const BroadcastArray&) {
  if (SelectMusicView* view = sceneView_.get()) view->OnBluetooth();
}

void SelectMusicScene::OnUpdate() {
  SleepTimeoutWrapper::UpdateSystemSetting();
  if (preview_) preview_->UpdateStopPreviewVolume();
  const int32_t touches = engine::Input::TouchCount();
  // Tells listeners once per frame that a touch began, however many did: two fingers landing in
  // the same frame give one notification.
  for (int32_t i = 0; i < touches; ++i) {
    if (engine::Input::GetTouch(i).phase != engine::TouchPhase::Began) continue;
    StringArrayTunnel::Notify(BroadcastKey::kSelectMusicTouched, nullptr);
    break;
  }
}

void SelectMusicScene::OnBack() {
  // While the view's touch lock is active the back key does nothing, not even the sound.
  if (const SelectMusicView* view = sceneView_.get(); view && view->IsTouchLockActive()) return;
  n_.playSound(AssetControl::SOUND_CANCEL);
  n_.indicator(true);
  n_.openScene(*this, SCENE_TYPE::Lobby, {});
}

void SelectMusicScene::Refresh() { AutoSelectMusic(); }

void SelectMusicScene::StopPreview() {
  previewPlaying_ = false;
  if (preview_) preview_->StopPreview();
}

void SelectMusicScene::PlayPreview() {
  previewPlaying_ = true;
  if (preview_) preview_->PlayPreview();
}

// ---- the entry chain ----

void SelectMusicScene::SetStateTakeHeadphone() {
  SetState(STATE::TakeHeadphone);
  // The pattern for answers that may come after closing: the callback takes its own reference to
  // the flag and tests it before using the scene. Testing a member instead would already touch an
  // object that may be gone.
  n_.takeHeadphone([this, alive = alive_] {
    if (*alive) SetStateHelp();
  });
}

void SelectMusicScene::SetStateHelp() {
  SetState(STATE::Help);
  n_.help(kHelpTopicMusic, [this, alive = alive_] {
    if (*alive) SetStateLoadingData();
  });
}

void SelectMusicScene::SetStateLoadingData() {
  SetState(STATE::LoadingData);
  // Set to 0 before the request, because WaitAfterFavorites counts its frames from here.
  frameCounter_ = 0;
  BgmPlayer::StopAll();
  n_.indicator(true);
  n_.getFavorites([this, alive = alive_](int32_t code) {
    if (*alive) OnFavorites(code);
  });
  SleepTimeoutWrapper::SetSystemSetting();
  n_.prepareLists();
  // A song is chosen at once from the data at hand; when the favourites arrive, OnFavorites
  // applies the sort again.
  Refresh();
}

// The loading indicator ends for both outcomes. Only code 1000 goes on to the list; another code
// sends the player to the lobby.
void SelectMusicScene::OnFavorites(int32_t code) {
  n_.indicator(false);
  if (code != kCodeOk) {
    Ext::DebugX::LogWarning("SelectMusicScene.SetStateLoadingData.GetFavoriteDatas Error > " + std::to_string(code));
    // Not left hidden for good: back to the lobby, the indicator ended.
    n_.openScene(*this, SCENE_TYPE::Lobby, {});
    return;
  }
  OnApplySort(-1, true);
  if (SelectMusicView* view = sceneView_.get()) view->UpdateDisableGroupButtons();
  UpdateFavoriteConditionLocale();
  UpdateFavoriteToggle(true);
  AddStateTask(SceneTask::Of<&SelectMusicScene::WaitAfterFavorites>(this));
}

// The list was rebuilt in the answer's frame; the screen shows one frame later.
void SelectMusicScene::WaitAfterFavorites() {
  // The first call sees 0, raises the counter and returns; the second sees 1 and shows the screen.
  if (frameCounter_++ == 0) return;
  SetStateWait();
}

// Wait is only passed through here, while the nova league rests in it until its preload answers.
void SelectMusicScene::SetStateWait() {
  SetState(STATE::Wait);
  SetStateWaitDone();
}

void SelectMusicScene::SetStateWaitDone() {
  SetState(STATE::WaitDone);
  SelectMusicView* view = sceneView_.get();
  if (view) {
    view->Show();
    if (view->anim) {
      // Rewinding first makes the opening animation run from its start even if it has played
      // before.
      view->anim->Rewind();
      view->anim->Play();
    }
  }
  n_.startServerNotice();
  // Kept as a member because the collect button and the return from rehearsal read it later. It is
  // read anew here and after a challenge is given up, so it must be renewed wherever the mission
  // can change.
  isChallengeMission = GameControl::ChallengeMission::IsMision();
  if (view) SetActive(view->btnChallenge, isChallengeMission);
  if (view && isChallengeMission && !GameControl::RehearsalModeState())
    view->SetChallengeState(GameControl::ChallengeMission::MusicDifficult, true);
  OnRefreshCollect();
  // Sets the difficulty it already has, for the side effects: the toggle is drawn to match and the
  // background movie is opened.
  SetDifficult(GameControl::SelectedDifficult());
}

// ---- the collect event ----

void SelectMusicScene::OnRefreshCollect() {
  const SelectMusicView* view = sceneView_.get();
  if (!view || !view->eventButton) return;
  // An open event whose state was never fetched: the event missions first.
  if (!CollectEventControl::CheckEventData()) return RefreshCollectButton();
  EventMissionAssist::GetEventMissionList([this, alive = alive_] {
    if (*alive) RefreshCollectButton();
  });
}

// Outside the collecting time the button is hidden and its contents are left alone. Inside it, the
// ticket count is written with separators, so 1234 shows as "+ 1,234".
void SelectMusicScene::RefreshCollectButton() {
  const SelectMusicView* view = sceneView_.get();
  if (!view || !view->eventButton) return;
  const bool collecting = CollectEventControl::IsItemCollectTime();
  SetActive(view->eventButton, collecting);
  if (!collecting) return;
  if (auto* ticket = view->eventButton->gameObject()->GetComponent<CollectEventButton>())
    ticket->Refresh(isChallengeMission ? 1 : 0, CollectEventControl::IconPath(),
                    "+ " + Format("{0:N0}", CollectEventControl::TicketCount()), CollectEventControl::GetItemEndTime());
}

void SelectMusicScene::OnCollectEvent() {
  n_.playSound(AssetControl::SOUND_SELECT);
  // The collecting time can run out while the button is on screen. The tap then only refreshes the
  // button, which hides it, and no popup opens.
  if (!CollectEventControl::IsItemCollectTime()) return RefreshCollectButton();
  CollectEventAssist::Open(
      [this, alive = alive_](bool changed) {
        if (changed && *alive) RefreshCollectButton();
      },
      {});
}

// ---- the start ----

void SelectMusicScene::OnStart() {
  n_.playSound(AssetControl::SOUND_SELECT);
  StandardMusicPlay(false);
}

void SelectMusicScene::OnRehearsalStart() {
  n_.playSound(AssetControl::SOUND_SELECT);
  StandardMusicPlay(true);
}

// The gate in front of both kinds of play: with the tutorial completed, fewer than 1 headphone
// opens the shortage popup, whose close leads to the store. During the tutorial 0 headphones pass.
// A rehearsal then asks for its settings first and goes on only when they are confirmed.
void SelectMusicScene::StandardMusicPlay(bool rehearsal) {
  if (n_.isTutorialCompleted() && n_.headphones() < 1) {
    n_.openHeadphoneShortage([this, alive = alive_] {
      n_.trackLackHeadphone();
      n_.openStore(kStoreTabHeadphone);
    });
    return;
  }
  if (!rehearsal) return SetStateInstallCheck();
  RehearsalSettings::OpenConfig(n_.playSound, [this, alive = alive_](bool ok) {
    if (ok && *alive) SetStateInstallCheck();
  });
}

void SelectMusicScene::SetStateInstallCheck() {
  SetState(STATE::InstallCheck);
  n_.indicator(true);
  GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);
  SetStateLoadRankData();
}

void SelectMusicScene::SetStateLoadRankData() {
  SetState(STATE::LoadRankData);
  // A hidden game answers its own song here; the stored code stays as it was.
  std::shared_ptr<MusicControl::Data> music = SharedMusic(GameControl::SelectedMusicCode());
  GameControl::SetSelectedMusic(music);
  // With no song to play the start is undone: the indicator that SetStateInstallCheck switched on
  // ends, and the state returns to WaitDone so that the player can choose again.
  if (!music) {
    n_.indicator(false);
    SetState(STATE::WaitDone);
    return;
  }
  if (!n_.isDownloadable()) return RankingStep(music);
  n_.indicator(true);
  n_.downloadMusic(music, [this, alive = alive_, music](float, bool isDone, bool isFailed) {
    // The callback also reports progress, so everything before the final call is ignored.
    if (!isDone || !*alive) return;
    n_.indicator(false);
    if (!isFailed) return RankingStep(music);
    n_.indicator(true);
    // The popup opens after the scene change, when this scene may no longer exist. The callbacks
    // therefore carry their own copy of the neighbours and do not capture the scene.
    SelectMusicNeighbours n = n_;
    n_.openScene(*this, SCENE_TYPE::Lobby, [n] { n.openDownloadFailed([n] { n.indicator(false); }); });
  });
}

// Asks with the request flag set, unlike browsing, and does not read the ranking that comes back:
// the answer only lets the start continue. The sound and the ticket wait for it, so a null ranking
// starts the play too.
void SelectMusicScene::RankingStep(const std::shared_ptr<MusicControl::Data>& music) {
  n_.indicator(true);
  n_.loadRanking(music->Code(), true, [this, alive = alive_](const SelectMusicNeighbours::Ranking&) {
    if (!*alive) return;
    n_.indicator(false);
    n_.playSound(AssetControl::SOUND_START);
    n_.playConsumeTicket([this, alive] {
      if (*alive) SetStateGoToIngame();
    });
  });
}

void SelectMusicScene::SetStateGoToIngame() {
  SetState(STATE::GoToIngame);
  if (preview_) preview_->StopPreviewWithFadeOut(kPreviewFadeSeconds);
  // The preview and the picture fade side by side. The movie closes and the loading scene opens
  // only after the fade has answered, so the change happens behind black.
  n_.fadeOut(kBlackFadeSeconds, [this, alive = alive_] {
    if (!*alive) return;
    n_.closeMovie();
    n_.openScene(*this, SCENE_TYPE::IngameLoading, {});
  });
}

// Enables the start button of the current mode when one of three things holds: the song is
// unlocked, it is the unlock mission's song at this difficulty, or it is already cleared at this
// difficulty. The last two depend on the difficulty, so a change of it needs this call again.
// Without a song the button stays as it was.
void SelectMusicScene::SetButton(const MusicControl::Data* musicData) {
  SelectMusicView* view = sceneView_.get();
  if (!view || !musicData) return;
  engine::Button* button = GameControl::RehearsalModeState() ? view->btnRehearsalStart.get() : view->btnStart.get();
  if (!button) return;
  const int32_t difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  button->SetInteractable(GameControl::IsUnlock(musicData) ||
                          GameControl::UnlockMission::IsMision(musicData, difficult) ||
                          GameControl::IsCleared(musicData, difficult));
}

// ---- browsing ----

void SelectMusicScene::AutoSelectMusic() {
  // Chooses the opening selection by priority: a group from an app address, then a song from one,
  // then the unlock mission's song, and last the stored selection.
  const int32_t difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  const GameControl::URI_MUSIC_TYPE uri = GameControl::UriMusicType();
  if (uri == GameControl::URI_MUSIC_TYPE::Group) {
    // An app address only picks a group the catalogue holds; an unknown one
    // leaves nothing selected.
    if (LoginControl::IsFavoriteSort()) OnFavoriteToggle(true, false);
    // The address is used up here; otherwise the next Refresh would jump to the same group again.
    GameControl::SetUriMusicType(GameControl::URI_MUSIC_TYPE::None);
    bool rebuild = false;
    // A group sorting of 300 or more is put back to 200 and the player is told by a toast. The
    // display list then no longer fits the sorting and is marked for rebuilding.
    if (LoginControl::GroupSorting() >= 300) {
      LoginControl::SetGroupSorting(200);
      ShowToastMessage(TOAST_MESSAGE_TYPE::INVALID_SELECT);
      rebuild = true;
    }
    if (Listing() != SMC::OPTION::Group) {
      LoginControl::SetSortType(static_cast<int32_t>(SMC::OPTION::Group));
      // The group sort is already set, so the switch only has to be drawn to match; the plain
      // toggle is set without notifying its listeners.
      if (SelectMusicView* view = sceneView_.get(); view && view->toggle) {
        if (auto* knob = view->toggle->gameObject()->GetComponent<Ext::Quarn3D::UI::ButtonToggle>())
          knob->Setup(false, "", "");
        else
          view->toggle->SetIsOnWithoutNotify(false);
      }
      rebuild = true;
    }
    // Must come before SelectGroup, which builds its rows by the new sorting.
    if (rebuild) MusicControl::UpdateDisplayList();
    GameControl::SetSelectedMusicCode(SelectGroup(GameControl::UriCode()));
  } else if (uri == GameControl::URI_MUSIC_TYPE::Music) {
    // Selected only when the list holds it (SelectMusic deselects otherwise);
    // an app address alone never starts a play.
    GameControl::SetUriMusicType(GameControl::URI_MUSIC_TYPE::None);
    const int16_t code = GameControl::UriCode();
    // A code the catalogue lacks becomes -1, which means that nothing is selected.
    GameControl::SetSelectedMusicCode(MusicControl::GetData(code) ? code : -1);
    SortToDefault();
  } else if (const int16_t mission = GameControl::UnlockMission::GetMusicCode(difficult); mission != -1) {
    GameControl::SetSelectedMusicCode(mission);
    UpdateSlots();
  } else {
    const int16_t selected = GameControl::SelectedMusicCode();
    const int32_t sort = LoginControl::MusicSorting();
    // These two sortings show only part of the songs, so a stored song may be missing from the
    // list. The first one shown then replaces it.
    const bool achievementFilter = Listing() == SMC::OPTION::Music && (sort == 104 || sort == 105);
    const MusicControl::Data* music = MusicControl::GetData(selected);
    if (!music && selected >= 0) {
      // A stored code the catalogue does not hold selects nothing: the
      // player chooses again.
      Ext::DebugX::LogWarning(Format("SelectMusicScene: no song {0}; nothing is selected", selected));
      GameControl::SetSelectedMusicCode(-1);
      UpdateSlots();
    } else if (!music) {
      SelectFirstMusic();
    } else if (achievementFilter && !InDisplayList(music)) {
      SelectFirstMusic();
    } else {
      UpdateSlots();
    }
  }
  LoadSelectedRanking(false);
}

void SelectMusicScene::LoadSelectedRanking(bool needRequest) {
  const int16_t code = GameControl::SelectedMusicCode();
  if (code < 0) return;
  // Noted before the request, so that even an answer arriving inside the call finds the right
  // generation to compare with.
  rankGeneration_ = SceneControl::Generation();
  n_.loadRanking(code, needRequest, [this, alive = alive_](SelectMusicNeighbours::Ranking ranking) {
    if (*alive) OnRankingAnswer(ranking);
  });
}

void SelectMusicScene::OnRankingAnswer(const SelectMusicNeighbours::Ranking& ranking) {
  // An answer to a request made before the last scene request is stale.
  if (SceneControl::Generation() != rankGeneration_) return;
  const MusicControl::Data* music = MusicControl::GetData(GameControl::SelectedMusicCode());
  const std::shared_ptr<Record> record = music ? GameControl::GetRecord(music->Code()) : nullptr;
  MusicRankingControl::RankingPtr first;
  // Without a ranking the best entry stays null, but the player's own record and the score box are
  // still refreshed.
  if (ranking) {
    const auto& me = UserControl::Me();
    first = ranking->CalcWorldRanker(me ? &*me : nullptr, record.get());
    // A best score below the song's qualifying score does not count as a world record: with 500000
    // required, 499999 is dropped and 500000 stays.
    const int32_t qualifying = music ? music->model().worldrecordQualifyingScore : 0;
    if (first && first->Score < qualifying) first = nullptr;
  }
  RefreshWorldRecord(first.get());
  RefreshMyRecord(record.get());
  RefreshScore(music);
}

// A null row draws the empty box: the placeholder name, no picture and score 0, together with the
// text for no record.
void SelectMusicScene::RefreshWorldRecord(const MusicRankingControl::MusicRanking* row) {
  SelectMusicView* view = sceneView_.get();
  if (!view || !view->worldRecordView) return;
  SelectMusicRecordView::Params p;
  p.isWorldRecord = true;
  p.profilePath = row ? ProfileControl::ImagePathOf(row->ProfileCode()) : nullptr;
  p.nickname = row ? row->Name() : n_.text(80303001);
  p.specialUserCode = row ? row->SpecialUserCode() : 0;
  p.score = row ? row->Score : 0;
  p.noRecord = n_.text(80303002);
  view->worldRecordView->Refresh(p);
}

// The user and the record can be missing independently. Without a user the placeholder name
// appears; without a record the name stays and the score is 0.
void SelectMusicScene::RefreshMyRecord(const Record* record) {
  SelectMusicView* view = sceneView_.get();
  if (!view || !view->myRecordView) return;
  SelectMusicRecordView::Params p;
  const bool held = UserControl::Me().has_value();
  p.profilePath = held ? ProfileControl::ImagePathOf(UserControl::ProfileCode()) : nullptr;
  p.nickname = held ? UserControl::Nickname() : n_.text(80303001);
  p.specialUserCode = held ? UserControl::MySpecialUserType() : 0;
  p.score = record ? record->highscore : 0;
  p.noRecord = n_.text(80303002);
  view->myRecordView->Refresh(p);
}

// Without a song isShow is false and the qualifying text is left empty, which is how DeselectMusic
// clears the box.
void SelectMusicScene::RefreshScore(const MusicControl::Data* music) {
  SelectMusicView* view = sceneView_.get();
  if (!view || !view->scoreView) return;
  SelectMusicScoreView::Params p;
  p.isShow = music != nullptr;
  p.isClear = music && music->IsAchievement();
  if (music)
    p.qualifyingScore = Ext::String::StringExtension::ToCommaSeparatedStringI(music->model().myrecordQualifyingScore, 3);
  view->scoreView->Refresh(p);
}

void SelectMusicScene::OnUpdateUserInfo(const BroadcastArray&) {
  if (const MusicControl::Data* music = MusicControl::GetData(GameControl::SelectedMusicCode()))
    RefreshMyRecord(GameControl::GetRecord(music->Code()).get());
}

// The deck box of the selected song's group: a small card per member (the
// deck's card in that slot, else the member's empty card), the deck's grade
// bonus with its member-count bonus, and the theme level's text.
void SelectMusicScene::OnUpdateCardInfo(const BroadcastArray&) {
  SelectMusicView* view = sceneView_.get();
  SelectMusicInfoView* info = view ? view->infoView.get() : nullptr;
  if (!info) return;
  // The league plays its own song, held as an object by GameControl, while the standard selection
  // is found through its stored code.
  const MusicControl::Data* music = GameControl::IsGlintnovaLeague()
                                        ? GameControl::SelectedMusic().get()
                                        : MusicControl::GetData(GameControl::SelectedMusicCode());
  const GroupControl::Data* group = music ? GroupControl::Find(music->GroupCode()) : nullptr;
  if (!group) return info->Refresh(nullptr);
  const InventoryControl::GroupPtr deck = InventoryControl::FindToGroupItem(group->Code());
  // The parameters are a member that is filled again on each call, so their storage is reused.
  // Each field must therefore be written every time, or the last group's value would show.
  SelectMusicInfoView::Params& p = infoParams_;
  p.memberCount = group->MemberCount();
  // A negative member count is raised to 0 before the cast; cast directly, it would become a huge
  // size.
  p.cardParams.resize(static_cast<size_t>(std::max(p.memberCount, 0)));
  // The deck and the artist list may each be shorter than the member count; a missing entry is
  // passed on as null instead of being read past the end.
  for (int32_t k = 0; k < p.memberCount; ++k) {
    const auto slot = static_cast<size_t>(k);
    const InventoryControl::CardItem* card =
        deck && slot < deck->CardItemList.size() ? deck->CardItemList[slot].get() : nullptr;
    const ArtistControl::Data* artist =
        slot < group->ArtistList().size() ? ArtistControl::Find(group->ArtistList()[slot]) : nullptr;
    CardViewData::GetSmallCardViewData(card, artist, false, p.cardParams[slot]);
  }
  // The member-count bonus counts only on top of a grade bonus: 5 and 2 show as "+" and 7, while 0
  // and 2 show no sign and 0.
  p.isGrade = deck && deck->GradeBonusValue >= 1;
  p.gradeBonusSign = p.isGrade ? "+" : "";
  p.gradeBonusValue = p.isGrade ? deck->GradeBonusValue + deck->ThemeMemberCountBonusValue : 0;
  static constexpr int32_t kThemeTexts[] = {10600101, 10600102, 10600103};
  const int32_t level = deck ? deck->ThemeLevel : 0;
  // Levels 1 to 3 pick a text, so level 2 gives 10600102. No deck or another level leaves it
  // empty.
  p.themeText = level >= 1 && level <= 3 ? LocaleControl::GetString(kThemeTexts[level - 1]) : std::string();
  info->Refresh(&p);
}

void SelectMusicScene::OnInfo() {
  n_.playSound(AssetControl::SOUND_SELECT);
  const MusicControl::Data* music = MusicControl::GetData(GameControl::SelectedMusicCode());
  if (!music) return;
  // The group is set before the inventory scene is requested, so it is in place when that scene
  // opens.
  InventoryControl::SetSelectedGroupCode(music->GroupCode());
  n_.indicator(true);
  n_.openScene(*this, SCENE_TYPE::Inventory, {});
}

void SelectMusicScene::OnRecord() {
  n_.playSound(AssetControl::SOUND_SELECT);
  MyRecordInfoAssist::Open({});
}

// The challenge switch: the mission's song at the mission's difficulty, in a
// list that shows it (the default sort, favourites off).
void SelectMusicScene::OnChallenge() {
  const int16_t code = GameControl::ChallengeMission::MusicCode;
  const int32_t difficult = GameControl::ChallengeMission::MusicDifficult;
  GameControl::SetSelectedMusicCode(code);
  SortToDefault();
  UpdateFavoriteConditionLocale();
  UpdateFavoriteToggle(false);
  // Set a second time because the sort and favourite steps in between may have moved the
  // selection; the sort applied next must work on the mission's song.
  GameControl::SetSelectedMusicCode(code);
  OnApplySort(-1, true);
  // A mission difficulty outside 0 to 2, such as the -1 that stands for none, keeps the current
  // one.
  if (difficult >= 0 && difficult <= 2 && difficult != static_cast<int32_t>(GameControl::SelectedDifficult()))
    SetDifficult(static_cast<Difficult>(difficult));
  n_.playSound(AssetControl::SOUND_SELECT);
  UpdateSlots();
  UpdateMusicList(-1, false);
  SelectMusic(GameControl::SelectedMusicCode(), true, true, false);
}

// Finds a group's first song by opening its folder and walking the rows, so the list is left with
// only that folder requested open. Header rows have no song and are skipped. A group without a
// song row gives -1.
int16_t SelectMusicScene::SelectGroup(int16_t groupCode) {
  const int32_t open[] = {SMC::GroupCodeToFolderTag(groupCode)};
  SMC::Open(Listing(), static_cast<int32_t>(GameControl::SelectedDifficult()), std::span<const int32_t>(open));
  const SMC::Rows* rows = SMC::DisplayList();
  for (int32_t i = 0; rows && i < rows->Count(); ++i)
    if (const MusicControl::Data* music = (*rows)[i]->Music(); music && music->GroupCode() == groupCode)
      return music->Code();
  return -1;
}

void SelectMusicScene::SelectFirstMusic() {
  const int32_t difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  if (Listing() == SMC::OPTION::Group) {
    // With no group to display the code is -1, and SelectMusic below then clears the boxes and the
    // start buttons.
    const auto& groups = InventoryControl::DisplayGroupList();
    GameControl::SetSelectedMusicCode(groups.empty() ? -1 : SelectGroup(groups.front()->GroupCode()));
  } else {
    SMC::Open(SMC::OPTION::Music, difficult, std::nullopt);
    const SMC::Slot* first = SlotAt(0);
    GameControl::SetSelectedMusicCode(first && first->Music() ? first->Music()->Code() : -1);
  }
  // Forced, because the code was stored just above: an unforced call would find it already
  // selected and return without playing or drawing anything.
  SelectMusic(GameControl::SelectedMusicCode(), true, true, false);
}

// Rebuilds the rows for the current sort, difficulty and selection. In the group list the open
// folder follows the selected song: its group's folder when it is cleared at this difficulty, else
// the folder of locked songs. With no song selected, the folder opened last stays open. The view
// knows nothing of the new rows until UpdateMusicList runs.
void SelectMusicScene::UpdateSlots() {
  const int32_t difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  const MusicControl::Data* music = MusicControl::GetData(GameControl::SelectedMusicCode());
  if (Listing() == SMC::OPTION::Group && music)
    finalFolderTag = GameControl::IsCleared(music, difficult) ? SMC::ToFolderTag(music) : SMC::FOLDER_TAG_LOCKED;
  if (Listing() == SMC::OPTION::Group && finalFolderTag >= 0) {
    const int32_t open[] = {finalFolderTag};
    SMC::Open(Listing(), difficult, std::span<const int32_t>(open));
  } else {
    SMC::Open(Listing(), difficult, std::nullopt);
  }
}

// The reload puts the list back at its start; a position of 0 or more (the
// one a folder tap computed) is taken again afterwards.
void SelectMusicScene::UpdateMusicList(float lastPosition, bool) {
  SelectMusicView* view = sceneView_.get();
  if (!view || !view->slotView) return;
  const SMC::Rows* rows = SMC::DisplayList();
  // The view keeps the row count given here but asks for contents later by index, reading the rows
  // of that moment. Each rebuild of the rows therefore needs this call, or count and contents
  // disagree.
  view->slotView->SetSlot(
      rows ? rows->Count() : 0, [this](Cell& cell, int32_t index) { return FillCell(cell, index); },
      SelectMusicSlotView::EVENT::Slot);
  if (lastPosition >= 0 && view->slotView->Scroller()) view->slotView->Scroller()->SetScrollPosition(lastPosition);
}

// Writes into the cell's own parameters and returns their address, so a recycled cell reuses its
// storage. Since old values remain, each field that can differ must be set again. An index outside
// the rows gives null.
Cell::Param* SelectMusicScene::FillCell(Cell& cell, int32_t index) {
  const SMC::Slot* slot = SlotAt(index);
  if (!slot) return nullptr;
  const int32_t difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  Cell::Param& p = cell.GetParam();
  if (const SMC::FoldableData* folder = slot->Foldable()) {
    p.type = Cell::TYPE::Header;
    p.isOpened = folder->IsOpened;
    auto& h = p.headerParams;
    const auto group = slot->GroupItem();
    // The folder of locked songs gets no emblem, even when its slot has a group.
    h.emblemPath = group && !SMC::FolderTagIsLocked(folder->FolderTag) ? group->GroupEmblemPath() : nullptr;
    h.difficult = difficult;
    h.playListHeader = texts_.playListHeader;
    h.playListCount = folder->SubSlotCount;
    // The star text is a format read in OnOpen, completed here with the stars held and the most
    // possible.
    h.starCount = Format(texts_.starCount, folder->StarCurrent, folder->StarMax);
    h.isFavorite = group && group->IsFavorite();
    h.playCount = group ? group->PlayCount() : 0;
    h.groupCode = group ? group->GroupCode() : 0;
    h.groupName = group ? group->CardGroupName() : std::string();
    h.callbackEvent = [this](SelectMusicFoldingView::EVENT e, int16_t code) { OnFolderEvent(e, code); };
    return &p;
  }
  // A row is either a folder or a song, and folders have returned above, so the song is taken
  // without a test.
  const MusicControl::Data& music = *slot->Music();
  p.type = Cell::TYPE::Music;
  auto& m = p.itemParams;
  m.musicCode = music.Code();
  // The cell asks this each time it is drawn instead of keeping a flag, so refreshing the visible
  // cells is enough to move the highlight after a selection.
  m.isSelectedFunc = [](int16_t code) { return code == GameControl::SelectedMusicCode(); };
  m.musicNameHeader = texts_.headers[0];
  m.albumNameHeader = texts_.headers[1];
  m.trackNumberHeader = texts_.headers[2];
  m.releaseDateHeader = texts_.headers[3];
  m.musicTypeHeader = texts_.headers[4];
  m.albumInfoViewTime = 1.0f;
  m.albumNameText = n_.text(music.model().albumName);
  m.trackNumber = music.model().trackNumber;
  m.releaseData = TimeExtension::MsToDateTime(music.ReleaseDate());
  FillMusicTypes(music, m.musicType);
  m.isMission = GameControl::UnlockMission::IsMision(&music, difficult);
  m.isChallenge = GameControl::ChallengeMission::IsMision(music.Code(), difficult);
  m.challengeCount = GameControl::ChallengeMission::TryCount;
  // The challenge goes before the anniversary: a song that is both is marked only as a challenge.
  m.isAnniversary = !m.isChallenge && music.IsAnniversary();
  // The unlock mission is not counted here although SetButton accepts it: a mission's song can
  // have isLocked set and still be started.
  m.isLocked = !GameControl::IsUnlock(&music) && !GameControl::IsCleared(&music, difficult);
  GetAlbumItemViewData(music, m.itemParams);
  m.albumPath = m.itemParams.albumPath;  // the lock tile shows the album too
  m.isFavorite = music.IsFavorite();
  m.playCount = music.PlayCount();
  m.callbackEvent = [this](SelectMusicItemView::EVENT e, int16_t code) { OnItemEvent(e, code); };
  return &p;
}

// One text per song type of the record's comma-separated list: the type
// read as a number n (0 when it is none) names the text 10400000 + n. The
// cell's list keeps its strings from one fill to the next.
void SelectMusicScene::FillMusicTypes(const MusicControl::Data& music, std::vector<std::string>& out) const {
  const std::string_view types = music.model().musicType;
  size_t count = 0;
  // The counter rises only when another comma follows, so at the end it is the last index and not
  // the number of entries. "1,x,3" writes entries 0, 1 and 2 from the types 1, 0 and 3 and ends
  // with count at 2.
  for (size_t start = 0;; ++count) {
    const size_t comma = types.find(',', start);
    int32_t n = 0;
    // For the last type comma is npos, so the length is far too large, and substr cuts it at the
    // end of the text.
    if (!Ext::String::StringExtension::TryParseInt32(types.substr(start, comma - start), n)) n = 0;
    if (count >= out.size()) out.emplace_back();
    out[count] = n_.text(kMusicTypeText + n);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Drops entries left over from a song with more types that used this cell before.
  out.resize(count + 1);
}

// Makes a song the selection and brings preview, ranking, deck box, cells and buttons in line with
// it. Unforced, a song that is already selected is left alone, so its preview does not restart;
// callers that rebuilt the list pass force. A negative code clears the selection.
void SelectMusicScene::SelectMusic(int16_t musicCode, bool force, bool scroll, bool isTween) {
  if (!force && musicCode == GameControl::SelectedMusicCode()) return;
  // Stored before the search, because UpdateSlots below reads it to decide which folder to open.
  GameControl::SetSelectedMusicCode(musicCode);
  if (musicCode < 0) return DeselectMusic(true);
  int32_t index = SMC::FindMusicIndex(musicCode);
  // The song may lie in a closed folder. The rows are then rebuilt around the new selection and
  // searched once more; if it is still missing, the selection is cleared.
  if (index < 0) {
    UpdateSlots();
    UpdateMusicList(-1, false);
    index = SMC::FindMusicIndex(musicCode);
  }
  const SMC::Slot* slot = SlotAt(index);
  const MusicControl::Data* music = slot ? slot->Music() : nullptr;
  if (!music) return DeselectMusic(true);
  if (preview_) preview_->PlayPreview(music);
  previewPlaying_ = true;
  LoadSelectedRanking(false);
  SelectMusicView* view = sceneView_.get();
  if (view && view->slotView && scroll) view->slotView->JumpToDataIndex(index, isTween);
  OnUpdateCardInfo({});
  // The visible cells are drawn again after the selection is stored, so the old highlight goes and
  // the new one appears.
  if (view && view->slotView) view->slotView->Refresh();
  SetDifficultToggle();
  SetButton(music);
}

// Clears the selection and every box that depends on it, and disables the start buttons of both
// modes. With stopMusic false the preview is left as it is, as folder changes ask for.
void SelectMusicScene::DeselectMusic(bool stopMusic) {
  if (stopMusic && preview_) preview_->StopPreviewWithFadeOut(kPreviewFadeSeconds);
  if (stopMusic) previewPlaying_ = false;
  GameControl::SetSelectedMusicCode(-1);
  RefreshWorldRecord(nullptr);
  RefreshMyRecord(nullptr);
  RefreshScore(nullptr);
  if (SelectMusicView* view = sceneView_.get()) {
    if (view->infoView) view->infoView->Refresh(nullptr);
    if (view->btnStart) view->btnStart->SetInteractable(false);
    if (view->btnRehearsalStart) view->btnRehearsalStart->SetInteractable(false);
  }
}

void SelectMusicScene::OnSelect(engine::GameObject* cell) {
  int32_t index = -1;
  const std::string& name = cell ? cell->name() : std::string();
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  // The whole name must be a number: "12" is row 12, while "12a" stops early and is refused. A
  // number beyond the rows also gives no slot.
  const SMC::Slot* slot = ec == std::errc() && end == name.data() + name.size() ? SlotAt(index) : nullptr;
  if (!slot) {
    Ext::DebugX::LogError("SelectMusicScene.OnSelect: no slot for the cell \"" + name + "\"");
    return;
  }
  if (const SMC::FoldableData* folder = slot->Foldable()) {
    // A tap on a folder turns it round: a closed one opens with the select sound, an open one
    // closes with the cancel sound.
    const bool open = !folder->IsOpened;
    n_.playSound(open ? AssetControl::SOUND_SELECT : AssetControl::SOUND_CANCEL);
    SelectFolder(index, *slot, open);
    return;
  }
  n_.playSound(AssetControl::SOUND_SELECT);
  // Not forced, so a tap on the song already selected gives only the sound.
  SelectMusic(slot->Music()->Code(), false, true, true);
}

// Opening a folder closes the one open before. If that one lay above the tapped header, its songs
// vanish from above and the position moves up by their height, keeping the header in place.
// Position 900, spacing 100 and 5 songs open at row 1 give 400 for a tap on row 8. No open folder,
// or one at or below the tapped row, changes nothing.
float SelectMusicScene::FolderOpenPosition(float position, float space, int32_t openIndex, int32_t openSubSlotCount,
                                           int32_t slotIndex) {
  if (openIndex < 0 || openIndex >= slotIndex) return position;
  return position - space * static_cast<float>(openSubSlotCount);
}

void SelectMusicScene::SelectFolder(int32_t slotIndex, const SMC::Slot& slot, bool open) {
  // The slot belongs to the current rows, which SMC::Open builds anew below, so its tag is copied
  // first.
  const int32_t folderTag = slot.Foldable()->FolderTag;
  // The selection goes first: the stopped preview then keeps no song that a
  // return from the background would play again.
  if (!open) {
    GameControl::SetSelectedMusicCode(-1);
    StopPreview();
  }
  SelectMusicView* view = sceneView_.get();
  // Read before the list is rebuilt, because the reload in UpdateMusicList goes back to the start.
  float position = view && view->slotView ? view->slotView->ScrollPosition() : 0;
  const int32_t difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  if (open) {
    finalFolderTag = folderTag;
    const SMC::Rows* rows = SMC::DisplayList();
    // The open folder must be looked up in the old rows; after SMC::Open they already show the new
    // one.
    const int32_t first = SMC::FindFirstOpenedHeaderIndex(0, rows ? rows->Count() : 0);
    const SMC::Slot* upper = SlotAt(first);
    if (view && view->slotView && upper && upper->Foldable())
      position = FolderOpenPosition(position, view->slotView->Space(), first, upper->Foldable()->SubSlotCount,
                                    slotIndex);
    const int32_t tags[] = {finalFolderTag};
    SMC::Open(Listing(), difficult, std::span<const int32_t>(tags));
  } else {
    // With the tag at -1, a later UpdateSlots without a selected song does not open the closed
    // folder again.
    finalFolderTag = -1;
    SMC::Open(Listing(), difficult, std::nullopt);
  }
  UpdateMusicList(position, true);
  if (open) {
    // A folder's songs follow its header directly, so the next row is its first song. When no song
    // stands there, nothing is selected.
    const SMC::Slot* next = SlotAt(SMC::FindHeaderIndex(finalFolderTag) + 1);
    if (next && next->Music())
      SelectMusic(next->Music()->Code(), true, true, true);
    else
      DeselectMusic(false);
  } else if (SMC::FindMusicIndex(GameControl::SelectedMusicCode()) < 0) {
    DeselectMusic(false);
    // Nothing is selected to scroll to, so the list goes to the header that was just closed.
    if (view && view->slotView) view->slotView->JumpToDataIndex(slotIndex, false);
  }
  if (view && view->slotView) view->slotView->Refresh();
}

// ---- item events ----

void SelectMusicScene::GiveUpChallenge() {
  // Two popups in a row must both be confirmed before anything is sent; saying no to either ends
  // it without a change.
  n_.openLocalePopup(9, [this, alive = alive_](bool ok) {
    if (!ok || !*alive) return;
    n_.openLocalePopup(10, [this, alive](bool sure) {
      if (!sure || !*alive) return;
      // Read before the request is sent, because the mark of this difficulty must be removed
      // afterwards, when the mission may no longer stand.
      const int32_t difficult = GameControl::ChallengeMission::MusicDifficult;
      n_.indicator(true);
      // The indicator ends on failure too; the server error itself is shown
      // by the request's routing.
      n_.giveUpChallenge([this, alive, difficult](bool given) {
        n_.indicator(false);
        if (!given || !*alive) return;
        isChallengeMission = GameControl::ChallengeMission::IsMision();
        if (SelectMusicView* view = sceneView_.get()) {
          SetActive(view->btnChallenge, isChallengeMission);
          view->SetChallengeState(difficult, false);
        }
        // The rows stay the same, so they are only handed to the view again, which refills the
        // cells without the challenge's mark.
        UpdateMusicList(-1, false);
        SelectMusic(GameControl::SelectedMusicCode(), true, true, false);
        OnRefreshCollect();
      });
    });
  });
}

// ---- standard and rehearsal ----

void SelectMusicScene::ShowRehearsal(SelectMusicView& view) {
  SetActive(view.btnRehearsalStart, true);
  SetActive(view.rehearsalBg, true);
  SetActive(view.btnStart, false);
  SetActive(view.btnChallenge, false);
  // A difficulty of -1 means that there is no challenge mark to take away.
  if (GameControl::ChallengeMission::MusicDifficult != -1)
    view.SetChallengeState(GameControl::ChallengeMission::MusicDifficult, false);
  if (view.btnRehearsalStart && GameControl::SelectedMusicCode() >= 0) view.btnRehearsalStart->SetInteractable(true);
}

void SelectMusicScene::RehearsalStandardOn(bool isOn) {
  // The mode is stored before the redraw, since SelectMusic below ends in SetButton, which asks
  // GameControl which of the two start buttons to set.
  GameControl::SetSelectedRehearsal(isOn ? Rehearsal::STANDARD : Rehearsal::REHEARSAL);
  if (SelectMusicView* view = sceneView_.get()) {
    if (isOn) {
      SetActive(view->btnRehearsalStart, false);
      SetActive(view->btnStart, true);
      SetActive(view->rehearsalBg, false);
      // Coming back from rehearsal shows the challenge button only while a mission stands, by the
      // flag last read in SetStateWaitDone or GiveUpChallenge.
      SetActive(view->btnChallenge, isChallengeMission);
      if (GameControl::ChallengeMission::MusicDifficult != -1)
        view->SetChallengeState(GameControl::ChallengeMission::MusicDifficult, true);
    } else {
      ShowRehearsal(*view);
    }
  }
  UpdateMusicList(-1, false);
  SelectMusic(GameControl::SelectedMusicCode(), true, true, false);
  OnRefreshCollect();
}

void SelectMusicScene::RehearsalToggleSetup() {
  SelectMusicView* view = sceneView_.get();
  RehearsalToggle* toggle = view ? view->ToggleRehearsal() : nullptr;
  if (!toggle) return;
  RehearsalSettings::Hooks hooks;
  // The toggle keeps these hooks, so they test the flag as well; after closing, the answer is that
  // no cool time runs.
  hooks.isCoolTime = [this, alive = alive_] {
    const SelectMusicView* v = *alive ? sceneView_.get() : nullptr;
    return v && v->IsSortAnimationCoolTime();
  };
  hooks.onChanged = [this, alive = alive_](bool isOn) {
    if (*alive) RehearsalStandardOn(isOn);
  };
  RehearsalSettings::Setup(*toggle, std::move(hooks));
}

// ---- difficulty ----

void SelectMusicScene::OnDifficult(int32_t index) {
  static constexpr const char* kSounds[] = {AssetControl::SOUND_EASY, AssetControl::SOUND_NORMAL,
                                            AssetControl::SOUND_HARD};
  // An index outside 0 to 2 makes no sound and keeps the difficulty, but the list below is still
  // rebuilt.
  if (index >= 0 && index <= 2) {
    n_.playSound(kSounds[index]);
    SetDifficult(static_cast<Difficult>(index));
  }
  // The rows depend on the difficulty: a song cleared on easy but not on hard moves from its
  // group's folder to the locked one when hard is chosen.
  UpdateSlots();
  UpdateMusicList(-1, false);
  SelectMusic(GameControl::SelectedMusicCode(), true, true, false);
}

// Changes the stored difficulty, the toggle and the movie, but not the rows. A caller that sets a
// different difficulty must run UpdateSlots, UpdateMusicList and SelectMusic afterwards, as
// OnDifficult and OnChallenge do.
void SelectMusicScene::SetDifficult(Difficult difficult) {
  GameControl::SetSelectedDifficult(difficult);
  SetDifficultToggle();
  n_.openMovie(static_cast<int32_t>(SCENE_TYPE::SelectMusic));
}

}  // namespace gn
