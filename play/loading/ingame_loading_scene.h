#pragma once
// The play's loading scene controller: the song's ranking, the waiting screen,
// the install and the stage start, the loading task and the way into the play.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/scene.h"
#include "app/ui/wait.h"
#include "client/model/play_records.h"
#include "data/cdn/www_file.h"
#include "engine/tasks/task.h"
#include "features/card/inventory_control.h"
#include "foundation/cancellable_signal.h"
#include "features/result/rankings/music_ranking_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "play/loading/ingame_chart_loading.h"
#include "play/loading/ingame_loading_async_resources.h"
#include "play/loading/ingame_loading_datas.h"
#include "play/loading/ingame_loading_progress.h"
#include "play/loading/ingame_loading_view.h"
#include "play/loading/ingame_song_decode.h"
#include "play/session/game_control.h"

namespace gn {

class IngameLoadingScene : public Scene {
 public:
  enum class STATE : int32_t { GetMusicRank = 0, Waiting = 1, LoadingAndNetwork = 2, GoToIngame = 3 };

  // The one record of the run: each loading fills it and the play scene takes
  // it over.
  static inline IngameLoadingDatas Datas;

  // --- States -------------------------------------------------------------
  // The screen's readiness is awaited at most this long.
  static constexpr float kReadyLimitSeconds = 5.0f;
  static constexpr float kFadeSeconds = 0.7f;
  // Popup text of the nova league's day change.
  static constexpr int32_t kNovaDayChangedPopup = 5;

  IngameLoadingScene();
  ~IngameLoadingScene() override;

  void OnOpen() override;
  virtual void SetStateMusicRanking();
  virtual void SetStateWaiting();
  virtual void SetStateLoadingAndNetwork();
  virtual void SetStateGoToIngame();
  // Leaves the loading for the music selection it came from.
  virtual void Rollback();

  // The screen's panels.
  void UpdateDefault(const MusicControl::Data& md, int32_t difficult);
  void UpdateWorldRecord(const MusicRankingControl::MusicRanking* row);
  void UpdateMyRecord(const Record* record);
  void UpdateMission(const MusicControl::Data& md);
  // The play's anniversary bonus in percent of its score.
  static void SetAnniversaryValue(const MusicControl::Data& md);
  // The world-record holder the panel shows: the ranking's first place with
  // the player's own record counted; none without a ranking or below the
  // song's qualifying score.
  static MusicRankingControl::RankingPtr WorldRecordHolder(const MusicRankingControl::Data* rankData,
                                                           const MusicControl::Data& md, const Record* record);
  // Whether the own panel takes the arena row's emblem and card: only when
  // its top record is higher than the league row's (a row without one counts
  // as -1); the league row otherwise.
  static bool MyRecordFromArena(const Ranking& league, const ArenaRanking* arena);

  IngameLoadingView* SceneView() const { return sceneView.get(); }
  const MusicRankingControl::DataPtr& RankData() const { return rankData; }
  const std::shared_ptr<Ext::Async::CancellableSignal>& Signal() const { return signal_; }

 private:
  void OnWaitFrame();
  void OnInstalled(bool isInstalled);
  void OnStageStart(int32_t code);
  // Ends a loading that cannot go on with a one-button notice, back to the
  // scene the play was chosen in.
  void GiveUpLoading();
  bool Alive() const { return *alive_; }

  engine::Ref<IngameLoadingView> sceneView;
  MusicRankingControl::DataPtr rankData;
  float waitTimer = 0;
  Wait::Handle waitHandle_;
  std::shared_ptr<Ext::Async::CancellableSignal> signal_;
  // Answers that come after the scene has gone find it false.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:

  // --- Loading task -------------------------------------------------------
  // Starts the loading task on the task host and a per-frame task that shows
  // its progress; called once per loading.
  void Loading(std::shared_ptr<Ext::Async::CancellableSignal> signal);
  // The loading task: the set-up, then the queue of steps one after another,
  // then the way into the play. At every resume it ends when `signal` is
  // cancelled and waits, frame by frame, while the request client is held.
  engine::Task OnLoading(std::shared_ptr<Ext::Async::CancellableSignal> signal);

  // The steps of a loading, in queue order; there is no step 4.
  enum class LOADING_STEP : int32_t {
    CardTexture_Request = 0,
    LoadScene = 1,
    CardTexture_WaitAndBind = 2,
    CardTexture_RandomSorting = 3,
    SoundFx = 5,
    Bgm = 6,
    QsvContext = 7,
    QsvSequencer = 8,
    NoteCapacity = 9,
    PlayNotes = 10,
    SpecialNotes = 102,
    LongNotes = 11,
    IngameData = 12,
    AutoSyncObject = 13,
    FinalCleanup = 99,
  };
  // One queued step: the progress at which it is meant to end.
  struct LoadingData {
    float progressEnd = 0;
    LOADING_STEP step = LOADING_STEP::FinalCleanup;
  };
  static constexpr float kDelayManual = 4.0f;
  static constexpr float kStartAtsValue = 0.025f;
  static constexpr size_t kTextureListCapacity = 32;
  // The queue of a play of `mode`: the calibration object only in `AutoSync`.
  static std::vector<LoadingData> MakeLoadingQueue(GameControl::PLAYMODE_TYPE mode);
  // The deck of the play: the rehearsal deck for a rehearsal play with the
  // special deck, else the player's deck for the song's group (none without).
  static InventoryControl::GroupPtr LoadingDeck(const MusicControl::Data& md);

  // Step 5's sound `file` of `folder`, opened fully decoded and played once
  // at volume 0; none (an empty slot, which plays nothing) when it does not open.
  static std::unique_ptr<TuneWeaveCS> OnLoading_5_SoundFx_Func(const std::string& folder, std::string_view file);
  // Step 6's song: the calibration song "{0}/sync/sync.a.bytes" in the
  // calibration play, else the installed file of the song.
  static std::string SongUri(const MusicControl::Data& md, GameControl::PLAYMODE_TYPE mode);

  // The gauge: one leg per step.
  float Progress() const { return progress.Progress(); }
  void SetupProgress(float next) { progress.SetupProgress(next); }
  void UpdateSubProgress(float sub) { progress.UpdateSubProgress(sub); }
  void ClearProgress() { progress.ClearProgress(); }

  IngameLoadingProgress progress;
  // The gauge's three fields by their own names.
  float& progressBegin = progress.progressBegin;
  float& progressNext = progress.progressNext;
  float& progressSubTask = progress.progressSubTask;
  bool isNetworkDone = false;
  int32_t gradeTextureStart = 0;

  // The song worker of the current loading, while it runs (tests watch it end).
  std::weak_ptr<IngameSongDecode> songDecode;
  // The play atlas's picture worker of the current loading, while it runs.
  std::weak_ptr<IngameLoadingAsyncResources::PictureDecode> atlasDecode;

 private:
  // The step's frame task. Steps 7, 8, 9 and 10_2 end in their first call.
  engine::Task MakeStep(LOADING_STEP step, std::shared_ptr<Ext::Async::CancellableSignal> signal);
  engine::Task OnLoading_0_CardTexture_Request(std::shared_ptr<Ext::Async::CancellableSignal> signal);
  // Opens the play's resource scene beside this one and takes its holder and
  // atlases; throws when the scene gives no card atlas.
  engine::Task OnLoading_1_LoadScene(std::shared_ptr<Ext::Async::CancellableSignal> signal);
  engine::Task OnLoading_2_CardTexture_WaitAndBind(std::shared_ptr<Ext::Async::CancellableSignal> signal);
  // The cards, the theme level, the random order, then the cards' sprites
  // in the card atlas, one a frame.
  engine::Task OnLoading_3_CardTexture_RandomSorting(std::shared_ptr<Ext::Async::CancellableSignal> signal);
  // Copies finished request `index` into its place of the card atlas, or
  // keeps the background.
  void BindPicture(size_t index, const WWWFile::Data& data, std::vector<engine::Color32>& pixels, int32_t width,
                   int32_t height);
  engine::Task OnLoading_5_SoundFx(std::shared_ptr<Ext::Async::CancellableSignal> signal);
  engine::Task OnLoading_6_Bgm(std::shared_ptr<Ext::Async::CancellableSignal> signal);
  engine::Task OnLoading_Chart(LOADING_STEP step);
  engine::Task OnLoading_13_AutoSyncObject(std::shared_ptr<Ext::Async::CancellableSignal> signal);
  // Ends the loading as failed: the record emptied, then the one-button
  // notice whose OK takes the way back.
  void FailLoading(std::string_view why);
  // Shows the progress on the loading screen, once a frame.
  void UpdateLoadingView();

  // What the task keeps for its run.
  float loadingTime_ = 0;
  std::shared_ptr<MusicControl::Data> md_;
  InventoryControl::GroupPtr gi_;
  GameControl::PLAYMODE_TYPE mode_ = GameControl::PLAYMODE_TYPE::Game;
  Difficult difficult_ = Difficult::EASY;
  bool chartFailed_ = false;
  // The picture requests shared by steps 0 and 2: n card pictures, n grade
  // frames, the background and the collect event's icon.
  std::vector<WWWFile::ResultPtr> loadTextureList_;
  IngameChartLoading chart_{Datas};
};

}  // namespace gn
