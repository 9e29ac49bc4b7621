/*
 * Runs the nova league's song selection as a chain of states: help, loading the week, filling the
 * view, preloading album pictures, then waiting for input. Pressing start leads through the energy
 * or fee checks to the ranking load and into the play. The week and rank are held by the league
 * control and read again through nova_ in each step, so a step must cope with a missing week.
 * Asynchronous callbacks test their copy of alive_ before touching the scene, and popups opened
 * over a hidden view must show it again when they answer.
 */
#include "features/select_music/scene/select_music_nova_scene.h"

#include <charconv>
#include <string>
#include <utility>

#include "app/shell/sleep_timeout_wrapper.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/cdn/urls_control.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/nova/nova_album_tile.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "native/audio/bgm_player.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using Cell = SelectMusicSlotCellView;
// The answer code that lets the chain go on; any other code leaves the scene in the state it is
// in.
constexpr int32_t kCodeOk = 1000;

// Takes a reference to a game object or to a component, whose game object is then used. Empty
// references are ignored, and a part already in the wanted state is not set again.
template <class T>
void SetActive(const engine::Ref<T>& part, bool on) {
  if (!part) return;
  engine::GameObject* go = nullptr;
  if constexpr (std::is_same_v<T, engine::GameObject>)
    go = part.get();
  else
    go = part->gameObject();
  if (go->activeSelf() != on) go->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (text && text->text() != value) text->SetText(value);
}

}  // namespace

SelectMusicNovaScene::SelectMusicNovaScene()
    : SelectMusicNovaScene(SelectMusicNeighbours::Game(), SelectMusicNovaNeighbours::Game()) {}

// Takes both call tables from outside, so the scene can run against other features than the game's
// own.
SelectMusicNovaScene::SelectMusicNovaScene(SelectMusicNeighbours neighbours, SelectMusicNovaNeighbours nova)
    : SelectMusicScene(std::move(neighbours)), nova_(std::move(nova)) {}

// The rank counts from 0 and is shown from 1: rank 1233 with rate 4.56 reads 1,234 and (4.6%). A
// negative rank means no place.
std::string SelectMusicNovaScene::RankingText(int64_t rank, double rate) {
  if (rank < 0) return "-";
  return Format("{0}<size=19> ({1:F1}%)</size>", Ext::String::StringExtension::ToCommaSeparatedStringL(rank + 1, 3),
                rate);
}

// With first 5, last 2 and count 7 the result is 5, 6, 0, 1. Equal first and last give no days.
// The size limit ends the loop after one full round when last is never met, as with last 7 of 7.
std::vector<int32_t> SelectMusicNovaScene::PreloadDays(int32_t first, int32_t last, int32_t count) {
  std::vector<int32_t> days;
  if (count <= 0 || first < 0 || first >= count) return days;
  for (int32_t day = first; day != last && static_cast<int32_t>(days.size()) < count; day = (day + 1) % count)
    days.push_back(day);
  return days;
}

// Answers -1 when there is no week or no known song for today. Read it again after anything that
// may exchange the song.
int16_t SelectMusicNovaScene::TodayCode() const {
  const auto* week = nova_.music();
  const MusicControl::Data* today = week ? week->TodayMusicData() : nullptr;
  return today ? today->Code() : -1;
}

void SelectMusicNovaScene::ShowView() {
  if (SelectMusicView* view = sceneView_.get()) view->Show();
}

void SelectMusicNovaScene::HideView() {
  if (SelectMusicView* view = sceneView_.get()) view->Hide();
}

// ---- every frame

void SelectMusicNovaScene::OnUpdate() {
  SleepTimeoutWrapper::UpdateSystemSetting();
  if (preview_) preview_->UpdateStopPreviewVolume();
  const DateTime now = nova_.now();
  const DateTime end = nova_.endTime();
  // From the end time on the box is no longer updated, so it is never handed a zero or negative
  // span.
  if (now < end)
    if (SelectMusicView* view = sceneView_.get(); view && view->leagueView)
      view->leagueView->UpdateRemainingTime(end - now);
}

// ---- the entry chain

void SelectMusicNovaScene::SetStateHelp() {
  SetState(STATE::Help);
  n_.help(kHelpTopicNovaMusic, [this, alive = alive_] {
    if (*alive) SetStateLoadingData();
  });
}

// Also the way back in when the week has expired, see OnStart. The music is stopped before the
// request, and the state stays LoadingData until SetStateWait.
void SelectMusicNovaScene::SetStateLoadingData() {
  SetState(STATE::LoadingData);
  BgmPlayer::StopAll();
  SleepTimeoutWrapper::SetSystemSetting();
  nova_.getMusic([this, alive = alive_](int32_t code) {
    // Any other code has been shown by the server error routing already.
    if (*alive && code == kCodeOk) SetStateUpdateData();
  });
}

void SelectMusicNovaScene::SetStateUpdateData() {
  // The week's days keep their order: the list's sort controls give way to
  // the league box, which shares their place at the top.
  if (SelectMusicView* view = sceneView_.get()) {
    if (view->sortTitle) view->sortTitle->transform()->parent()->gameObject()->SetActive(false);
    if (view->sortName) view->sortName->gameObject()->SetActive(false);
  }
  // The list is built before today's song is selected, because SelectMusic refreshes the slot view
  // and jumps within it.
  UpdateLeagueInfo();
  UpdateMusicList(-1, false);
  SelectMusic(TodayCode(), true, true, false);
  UpdateStartButton();
  // Reset on every load: a count left from an earlier one would make UpdateDataFrame skip its
  // frame of delay.
  updateFrames_ = 0;
  AddStateTask(SceneTask::Of<&SelectMusicNovaScene::UpdateDataFrame>(this));
  if (SelectMusicView* view = sceneView_.get()) view->DoSortAnimation();
}

// The list was rebuilt in the answer's frame; the wait starts on the second.
void SelectMusicNovaScene::UpdateDataFrame() {
  if (updateFrames_++ == 0) return;
  SetStateWait();
}

void SelectMusicNovaScene::SetStateWait() {
  SetState(STATE::Wait);
  const auto* week = nova_.music();
  std::vector<const WWWFile::DownloadPath*> paths;
  if (week && !week->MusicDataArray.empty()) {
    const SelectMusicView* view = sceneView_.get();
    const engine::RecyclingScrollList* list = view && view->slotView ? view->slotView->Scroller() : nullptr;
    const auto count = static_cast<int32_t>(week->MusicDataArray.size());
    // Without a list both bounds are 0 and no day is chosen. The preload is then called with no
    // paths, and its callback still moves the chain on.
    for (const int32_t day : PreloadDays(list ? list->StartDataIndex() : 0, list ? list->EndDataIndex() : 0, count))
      if (const MusicControl::Data* song = week->MusicDataArray[static_cast<size_t>(day)])
        MusicDownload::AddPathSafe(&paths, song->AlbumImagePath().get());
  }
  // Switched on before the preload starts: should the callback run at once, the reverse order
  // would leave the indicator showing.
  n_.indicator(true);
  nova_.preload(std::move(paths), [this, alive = alive_] {
    if (!*alive) return;
    n_.indicator(false);
    SetStateWaitDone();
  });
}

// ---- the league box and the start button

void SelectMusicNovaScene::UpdateLeagueInfo() {
  SelectMusicView* view = sceneView_.get();
  if (!view || !view->leagueView) return;
  const auto* rank = nova_.rank();
  SetText(view->leagueView->ranking, RankingText(rank ? rank->Rank : -1, rank ? rank->Rate : 0));
  SetText(view->leagueView->totalScore, NovaPlayRules::TotalScoreText(rank ? rank->TotalScore : 0));
}

void SelectMusicNovaScene::UpdateStartButton() {
  SelectMusicView* view = sceneView_.get();
  const auto* week = nova_.music();
  if (!view || !week) return;
  const NovaPlayRules rules = nova_.rules();
  // Today's play count decides both the text and whether a price icon belongs beside it.
  const NovaPlayRules::StartButton button = rules.StartButtonFor(week->PlayCount());
  SetText(view->playCostText, button.text);
  SetActive(view->playCostIcon, button.showPriceIcon);
  // A negative priceSprite becomes a huge size_t, so this one comparison rejects both ends of the
  // range and leaves the old sprite in place.
  if (button.showPriceIcon && view->playCostIcon &&
      static_cast<size_t>(button.priceSprite) < view->playCostSprites.size())
    view->playCostIcon->SetSprite(view->playCostSprites[static_cast<size_t>(button.priceSprite)]);
}

// ---- the week's list

void SelectMusicNovaScene::UpdateMusicList(float, bool) {
  SelectMusicView* view = sceneView_.get();
  if (!view || !view->slotView) return;
  const auto* week = nova_.music();
  // Today() counts from 1 and cells from 0, so day 3 enlarges cell 2. Without a week the index is
  // -1 and the list has no cells.
  view->slotView->largeCellIndex = week ? week->Today() - 1 : -1;
  view->slotView->SetSlot(
      week ? static_cast<int32_t>(week->MusicDataArray.size()) : 0,
      [this](Cell& cell, int32_t index) { return GetSlotViewData(index, cell.GetParam()); },
      SelectMusicSlotView::EVENT::Change);
}

// Fills the parameter object the cell already owns and returns its address, so filling a cell
// allocates no new one.
Cell::Param* SelectMusicNovaScene::GetSlotViewData(int32_t index, Cell::Param& shared) {
  shared.type = Cell::TYPE::MusicNova;
  GetMusicNovaItemViewData(index, shared.itemNovaParams);
  return &shared;
}

// An index outside the week leaves `shared` as it came in.
SelectMusicNovaItemView::Params& SelectMusicNovaScene::GetMusicNovaItemViewData(
    int32_t index, SelectMusicNovaItemView::Params& shared) {
  const auto* week = nova_.music();
  if (!week || index < 0 || index >= static_cast<int32_t>(week->MusicDataArray.size())) return shared;
  const MusicControl::Data* song = week->MusicDataArray[static_cast<size_t>(index)];
  const auto& list = week->model.musicList;
  // The answer's list may be shorter than the song array; a day without an entry is shown with
  // score 0 and no changes.
  const auto* info = static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
  // Days relative to today: with Today() at 3, index 2 gives 0, index 0 gives -2 and index 4 gives
  // 2.
  shared.dayInterval = index - week->Today() + 1;
  shared.albumPath = song ? song->AlbumImagePath() : nullptr;
  NovaAlbumTileData(index, song, info ? info->score : 0, info ? info->changeCount : 0, shared.itemParams);
  // A day whose song the catalogue does not know still shows its day number.
  shared.itemParams.index = index;
  return shared;
}

// ---- selection and difficulty

void SelectMusicNovaScene::SelectMusic(int16_t musicCode, bool, bool scroll, bool isTween) {
  const MusicControl::Data* song = MusicControl::GetData(musicCode);
  if (!song) return;
  // The league's song is the song to play; the standard selection's stored
  // song stays its own.
  GameControl::SetSelectedMusic(std::make_shared<MusicControl::Data>(*song));
  if (preview_) preview_->PlayPreview(song);
  SelectMusicView* view = sceneView_.get();
  if (!view) return;
  SetText(view->groupName, song->DisplayGroupName());
  if (view->emblem) {
    const GroupControl::Data* group = GroupControl::Find(song->GroupCode());
    // Created on first use and kept, so every later emblem load goes to the same target.
    if (!emblemTarget_) emblemTarget_ = std::make_shared<RawImageTextureTarget>(view->emblem.get());
    URLsControl::SetCdnTexture(emblemTarget_, group ? group->EmblemImagePath.get() : nullptr, nullptr, {}, false, true,
                               {});
  }
  OnUpdateCardInfo({});
  if (view->slotView) {
    view->slotView->Refresh();
    const auto* week = nova_.music();
    // The jump goes to today's cell whatever song was passed in.
    if (scroll && week) view->slotView->JumpToDataIndex(week->Today() - 1, isTween);
  }
}

void SelectMusicNovaScene::SetDifficult(Difficult difficult) {
  GameControl::SetSelectedDifficult(difficult);
  if (SelectMusicView* view = sceneView_.get()) view->RefreshDifficult(static_cast<int32_t>(difficult), false);
}

// Index 0 to 2 must line up with both kSounds and the values of Difficult. Another index changes
// no difficulty and plays no sound, but the list and today's selection are still refreshed.
void SelectMusicNovaScene::OnDifficult(int32_t index) {
  static constexpr const char* kSounds[] = {AssetControl::SOUND_EASY, AssetControl::SOUND_NORMAL,
                                            AssetControl::SOUND_HARD};
  if (index >= 0 && index <= 2) {
    n_.playSound(kSounds[index]);
    SetDifficult(static_cast<Difficult>(index));
  }
  UpdateMusicList(-1, false);
  SelectMusic(TodayCode(), true, true, false);
}

// ---- the reward table

void SelectMusicNovaScene::OnRewardInfo() {
  n_.playSound(AssetControl::SOUND_SELECT);
  HideView();
  nova_.openReward([this, alive = alive_] {
    if (*alive) ShowView();
  });
}

// ---- a day's song change

void SelectMusicNovaScene::OnChangeMusic(engine::GameObject* go) {
  const DateTime now = nova_.now();
  const DateTime end = nova_.endTime();
  // The refusal depends on the time left, so it is asked only while some is left. The view stays
  // hidden until the notice is answered.
  if (now < end && NovaPlayRules::IsChangeRefused(end - now)) {
    HideView();
    auto p = std::make_shared<Popup::Params>();
    p->icon = n_.text(kTextIcon);
    p->title = n_.text(kTextChangeTitle);
    p->message = n_.text(kTextChangeRefused);
    p->btnOkText = n_.text(kTextChangeRefusedOk);
    nova_.openNotice(std::move(p), [this, alive = alive_] {
      if (*alive) ShowView();
    });
    return;
  }
  n_.playSound(AssetControl::SOUND_SELECT);
  if (!go) return;
  const std::string& name = go->name();
  int32_t index = -1;
  // The cell's object name carries the day index. The whole name must be a number: "3" is day 3,
  // while "3a" and an empty name are turned down below.
  const auto [end_, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  const auto* week = nova_.music();
  // The index is checked against both arrays because the song and its score and change count are
  // read from different ones.
  if (ec != std::errc() || end_ != name.data() + name.size() || !week || index < 0 ||
      index >= static_cast<int32_t>(week->MusicDataArray.size()) ||
      index >= static_cast<int32_t>(week->model.musicList.size())) {
    Ext::DebugX::LogWarning("SelectMusicNovaScene.OnChangeMusic: no day for the cell \"" + name + "\"");
    return;
  }
  const MusicControl::Data* song = week->MusicDataArray[static_cast<size_t>(index)];
  const auto& info = week->model.musicList[static_cast<size_t>(index)];
  ChangeMusic(index, song ? song->Code() : static_cast<int16_t>(-1), info.score, info.changeCount);
}

void SelectMusicNovaScene::ChangeMusic(int32_t slot, int16_t musicCode, int64_t score, int32_t changeCount) {
  const MusicControl::Data* song = MusicControl::GetData(musicCode);
  if (!song) return;
  auto p = std::make_shared<ChangeMusicPopup::Params>();
  p->icon = n_.text(kTextIcon);
  p->title = n_.text(kTextChangeTitle);
  p->message = n_.text(kTextChangeMessage);
  p->btnOkText = n_.text(kTextChangeOk);
  // The item parameters are optional and have to exist before NovaAlbumTileData writes through
  // them.
  p->itemParams.emplace();
  NovaAlbumTileData(slot, song, score, changeCount, *p->itemParams);
  // A plain pointer: the scene keeps owning the preview player.
  p->preview = preview_.get();
  HideView();
  nova_.openChangeMusic(std::move(p), [this, alive = alive_, musicCode] {
    if (!*alive) return;
    ShowView();
    // For today's slot an unchanged code means that no exchange took place, and the list can stay.
    // TodayCode() is read anew here, whereas musicCode is the song from before the popup.
    if (TodayCode() == musicCode) return;
    UpdateMusicList(-1, false);
    SelectMusic(TodayCode(), true, true, false);
  });
}

// ---- the start

void SelectMusicNovaScene::OnStart() {
  // A missing or expired week cannot be played. The rank is fetched first, and only its success
  // sends the scene back through loading; otherwise just the indicator goes off.
  const auto* week = nova_.music();
  if (!week || week->IsExpired()) {
    n_.indicator(true);
    nova_.getRank([this, alive = alive_](int32_t code) {
      if (!*alive) return;
      n_.indicator(false);
      if (code == kCodeOk) SetStateLoadingData();
    });
    return;
  }
  const NovaPlayRules rules = nova_.rules();
  const int32_t plays = week->PlayCount();
  // Free plays are limited by play energy alone and skip the fee popup. When energy is short, the
  // popup leads to the store and the start ends there.
  if (rules.IsFree(plays)) {
    if (rules.HasEnergyForFreePlay(n_.headphones())) {
      SetStateInstallCheck();
      return;
    }
    n_.openHeadphoneShortage([this, alive = alive_] {
      if (!*alive) return;
      n_.trackLackHeadphone();
      n_.openStore(kStoreTabHeadphone);
    });
    return;
  }
  auto p = std::make_shared<NovaLeagueFeePlayPopup::Params>();
  p->icon = n_.text(kTextIcon);
  p->title = n_.text(kTextFeeTitle);
  p->message = n_.text(kTextFeeMessage);
  p->btnOkText = n_.text(kTextFeeOk);
  p->PaymentCat = rules.feeType;
  p->price = rules.Price(plays);
  // Hidden once for all three popups below, which is why each of their callbacks begins with
  // ShowView().
  HideView();
  // A shortage of the fee's currency ends the start at the store. The fee popup opens only when
  // the price can be paid, and declining it returns to the selection.
  switch (rules.PaidShortage(plays, nova_.rhythmPoint(), nova_.diamond())) {
    case NovaPlayRules::Shortage::RhythmPoint:
      nova_.openRhythmPointShortage([this, alive = alive_] {
        if (!*alive) return;
        ShowView();
        nova_.trackFlow("shopRhythmPoint", "lackRhythmPoint");
        n_.openStore(kStoreTabRhythmPoint);
      });
      return;
    case NovaPlayRules::Shortage::Diamond:
      nova_.openDiamondShortage([this, alive = alive_] {
        if (!*alive) return;
        ShowView();
        nova_.trackFlow("shopDiamond", "lackDiamond");
        n_.openStore(kStoreTabDiamond);
      });
      return;
    case NovaPlayRules::Shortage::None:
      break;
  }
  nova_.openFeePlay(std::move(p), [this, alive = alive_](bool ok) {
    if (!*alive) return;
    ShowView();
    if (ok) SetStateInstallCheck();
  });
}

void SelectMusicNovaScene::SetStateLoadRankData() {
  SetState(STATE::LoadRankData);
  n_.indicator(true);
  const auto* week = nova_.music();
  const MusicControl::Data* today = week ? week->TodayMusicData() : nullptr;
  // The indicator is already on, so this exit has to switch it off before going back to WaitDone.
  if (!today) {
    n_.indicator(false);
    SetState(STATE::WaitDone);
    return;
  }
  // The play reads today's song from here (in the league the selected code
  // answers it, and the standard selection's stored song is left alone).
  GameControl::SetSelectedMusic(std::make_shared<MusicControl::Data>(*today));
  // Settled before the request, so the answer acts on the play count of this start even if the
  // week changes in between.
  const bool paid = !nova_.rules().IsFree(week->PlayCount());
  n_.loadRanking(today->Code(), true, [this, alive = alive_, paid](const SelectMusicNeighbours::Ranking&) {
    if (!*alive) return;
    n_.indicator(false);
    n_.playSound(AssetControl::SOUND_START);
    // Holds its own copy of alive, since the consume animation may end after the ranking callback
    // is gone.
    auto go = [this, alive] {
      if (*alive) SetStateGoToIngame();
    };
    int32_t use = 1;
    // In the league a paid play takes no energy and a free one takes headphoneUse units; below 1
    // the animation is skipped. Outside it, one unit is taken, and only in the Game play mode with
    // the tutorial completed.
    if (GameControl::IsGlintnovaLeague()) {
      if (paid) return go();
      use = nova_.rules().headphoneUse;
      if (use < 1) return go();
    } else if (GameControl::PlayMode() != GameControl::PLAYMODE_TYPE::Game || !n_.isTutorialCompleted()) {
      return go();
    }
    nova_.consume(use, go);
  });
}

}  // namespace gn
