#pragma once
// The play's loading scene controller: the song's ranking, the waiting screen,
// the install and the stage start, the loading task and the way into the play.

#include <cstdint>
#include <memory>

#include "app/shell/scene.h"
#include "foundation/cancellable_signal.h"
#include "app/ui/wait.h"
#include "client/model/play_records.h"
#include "features/result/rankings/music_ranking_control.h"
#include "features/select_music/music_control.h"
#include "play/loading/ingame_loading_datas.h"
#include "play/loading/ingame_loading_view.h"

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

  float progressBegin = 0.0f;
  float progressNext = 0.0f;
  float progressSubTask = 0.0f;
  bool isNetworkDone = false;
  int32_t gradeTextureStart = 0;
};

}  // namespace gn
