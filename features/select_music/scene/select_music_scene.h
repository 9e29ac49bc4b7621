#pragma once
// The controller of the music selection: the chain of states from the opening
// to a shown list, browsing the list by song and by group folder, the
// difficulty, the song's preview and the road from the start button to the
// play's loading scene. The choice itself lives in GameControl, so the next
// opening (after a play) finds the same song, difficulty and open folder.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/scene.h"
#include "engine/core/object.h"
#include "features/select_music/scene/favorite_music_popup.h"
#include "features/select_music/scene/music_preview_assist.h"
#include "features/select_music/scene/select_music_control.h"
#include "features/select_music/scene/select_music_neighbours.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/views/select_music_slot_cell_view.h"
#include "foundation/broadcast_keys.h"
#include "data/asset/records/asset_base.h"

namespace gn {

class SelectMusicScene : public Scene {
 public:
  enum class STATE : int32_t {
    TakeHeadphone = 0,
    PopupStore = 1,  // declared, never entered
    Help = 2,
    LoadingData = 3,
    Wait = 4,
    WaitDone = 5,
    InstallCheck = 6,
    LoadRankData = 7,
    GoToIngame = 8,
  };
  static constexpr int32_t kHelpTopicMusic = 1;
  static constexpr int32_t kStoreTabHeadphone = 4;
  static constexpr float kPreviewFadeSeconds = 0.7f;
  static constexpr float kBlackFadeSeconds = 0.5f;
  static constexpr int32_t kMusicTypeText = 10400000;
  // The toasts that explain a reset of the sort.
  enum class TOAST_MESSAGE_TYPE : int32_t { INVALID_SELECT = 0, NOT_AVAILABLE_DATA = 1, INVALIED_FAVORITE_DATA = 2 };
  using SORT_TYPE = FavoriteMusicPopup::SORT_TYPE;

  SelectMusicScene();
  explicit SelectMusicScene(SelectMusicNeighbours neighbours);
  ~SelectMusicScene() override;

  bool IsLocked() const override;
  void OnOpen() override;
  void OnClose() override;
  void OnUpdate() override;
  void OnBack() override;
  void Refresh() override;

  virtual void SetStateHelp();
  virtual void SetStateLoadingData();
  virtual void SetStateWait();
  virtual void SetStateLoadRankData();
  virtual void SetDifficult(Difficult difficult);
  virtual void UpdateSlots();
  virtual void SelectMusic(int16_t musicCode, bool force, bool scroll, bool isTween);
  virtual void SetButton(const MusicControl::Data* musicData);
  // A day's change button of the nova league's list; nothing here.
  virtual void OnChangeMusic(engine::GameObject*) {}
  virtual void OnRehearsalStart();
  virtual void OnStart();
  virtual void OnDifficult(int32_t index);
  // The league's reward button; nothing here.
  virtual void OnRewardInfo() {}
  virtual void UpdateMusicList(float lastPosition, bool isAnimation);

  // The app's suspend and resume.
  void StopPreview();
  void PlayPreview();
  bool IsPreviewPlaying() const { return previewPlaying_; }

  // A tap on a slot cell, by the cell object's name (its index in the list).
  void OnSelect(engine::GameObject* cell);
  void SelectFolder(int32_t slotIndex, const SelectMusicControl::Slot& slot, bool open);
  int16_t SelectGroup(int16_t groupCode);
  void SelectFirstMusic();
  void DeselectMusic(bool stopMusic);
  void AutoSelectMusic();
  virtual void OnUpdateUserInfo(const BroadcastArray& args);
  void OnInfo();
  // The record box: the song's monthly records, with the select sound.
  void OnRecord();
  // The challenge switch: the mission's song at its difficulty.
  void OnChallenge();
  // The give-up of the challenge's song cell (two confirmations).
  void OnGiveUpChallenge() { GiveUpChallenge(); }
  // ---- sorting, filters and favourites ----
  // Stores a sort or filter (-1 keeps the stored one; below 200 a song sort,
  // else a group sort), rebuilds the song list and shows it.
  void OnApplySort(int32_t index, bool isShow);
  // Rebuilds the rows from the stored choice; an empty list is reset to the
  // listing's default once per player action.
  void OnSort(bool isShow);
  // A song asked for from outside must be visible: favourites off, a filter
  // replaced by the listing's default sort.
  void SortToDefault();
  void SortEmptyListToDefault(SelectMusicControl::OPTION type);
  // Flips favourites first; answers whether it changed (not without any
  // favourite of the listing).
  bool OnFavoriteToggle(bool playFxOff, bool doAnimation);
  void UpdateFavoriteToggle(bool doAnimation);
  void UpdateFavoriteConditionLocale();
  // A sort button of the view: 0 the sort popup, 1 the filter popup, 2 and 3
  // the world filters.
  void OnFavoriteSelect(int32_t index);
  // The view's listing toggle: on for songs, off for groups.
  void OnListingToggle(bool isMusic);
  bool IsSameSortType(int32_t index) const;
  static int32_t GetActiveSortIndex();
  SORT_TYPE GetSortPopupType(int32_t index) const;
  virtual void ShowToastMessage(TOAST_MESSAGE_TYPE type);

  // The store popup switches a rehearsal selection back to standard (true).
  void RehearsalStandardOn(bool isOn);
  // The standard/rehearsal switch set up from the stored mode.
  void RehearsalToggleSetup();

  SelectMusicView* View() const { return sceneView_.get(); }
  MusicPreviewAssist* Preview() const { return preview_.get(); }
  static int32_t FinalFolderTag() { return finalFolderTag; }
  static void SetFinalFolderTag(int32_t tag) { finalFolderTag = tag; }
  // The scroll position the list must take so that a folder opened below an
  // open one keeps its place on screen once the upper folder closes.
  static float FolderOpenPosition(float position, float space, int32_t openIndex, int32_t openSubSlotCount,
                                  int32_t slotIndex);

 protected:
  SelectMusicNeighbours n_;
  engine::Ref<SelectMusicView> sceneView_;
  std::unique_ptr<MusicPreviewAssist> preview_;
  bool isChallengeMission = false;
  // Cleared on close: answers that arrive later leave the closed scene alone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(false);

  void SetStateWaitDone();
  void SetStateInstallCheck();
  void SetStateGoToIngame();
  // The deck box of the song to play: `GameControl::SelectedMusic` (the
  // league's song) in the nova league, else the selected song.
  void OnUpdateCardInfo(const BroadcastArray&);

 private:
  void ShowRehearsal(SelectMusicView& view);
  void OnItemEvent(SelectMusicItemView::EVENT event, int16_t musicCode);
  void OnFolderEvent(SelectMusicFoldingView::EVENT event, int16_t groupCode);
  void OnFavoriteMark(bool on);
  void BindSortControls(SelectMusicView& view);
  void UnbindSortControls(SelectMusicView& view);
  void SetDifficultToggle();
  void GiveUpChallenge();
  // The collect event's ticket button: shown with the tickets held while
  // plays collect them, hidden otherwise; a tap opens the box popup.
  void OnRefreshCollect();
  void RefreshCollectButton();
  void OnCollectEvent();
  void SetStateTakeHeadphone();
  void OnBluetooth(const BroadcastArray&);
  void OnFavorites(int32_t code);
  void WaitAfterFavorites();
  void StandardMusicPlay(bool rehearsal);
  void RankingStep(const std::shared_ptr<MusicControl::Data>& music);
  void OnRankingAnswer(const SelectMusicNeighbours::Ranking& ranking);
  void RefreshWorldRecord(const MusicRankingControl::MusicRanking* row);
  void RefreshMyRecord(const Record* record);
  void RefreshScore(const MusicControl::Data* music);
  // The bus receivers, each under its key, in the order they are added.
  template <class F>
  void ForEachReceiver(F&& f);
  void LoadSelectedRanking(bool needRequest);
  SelectMusicSlotCellView::Param* FillCell(SelectMusicSlotCellView& cell, int32_t index);
  void FillMusicTypes(const MusicControl::Data& music, std::vector<std::string>& out) const;
  SelectMusicControl::OPTION Listing() const;

  static int32_t finalFolderTag;
  struct CellTexts {
    std::string playListHeader, starCount;
    std::string headers[5];  // name, album, track number, release date, music type
  } texts_;
  // The deck box's record, kept so that a refresh reuses its card records.
  SelectMusicInfoView::Params infoParams_;
  int32_t frameCounter_ = 0;
  int32_t rankGeneration_ = -1;
  bool previewPlaying_ = false;
  // The empty-list guard: the depth of sort rebuilds of one player action and
  // whether that action has reset an empty list already.
  int32_t sortDepth_ = 0;
  bool emptyResetDone_ = false;
};

}  // namespace gn
