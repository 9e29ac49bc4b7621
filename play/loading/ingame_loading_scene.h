#pragma once
// The play's loading scene controller: the song's ranking, the waiting screen,
// the install and the stage start, the loading task and the way into the play.

#include <cstdint>
#include <memory>

#include "app/shell/scene.h"
#include "foundation/cancellable_signal.h"
#include "play/loading/ingame_loading_datas.h"

namespace gn {

class IngameLoadingScene : public Scene {
 public:
  enum class STATE : int32_t { GetMusicRank = 0, Waiting = 1, LoadingAndNetwork = 2, GoToIngame = 3 };

  // The one record of the run: each loading fills it and the play scene takes
  // it over.
  static inline IngameLoadingDatas Datas;

  // --- States -------------------------------------------------------------
  virtual void SetStateGoToIngame();
  // Leaves the loading for the music selection it came from.
  virtual void Rollback();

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
