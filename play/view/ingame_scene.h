#pragma once
// The play scene's controller: it readies the device for a play (awake, no
// video, downloads or music, multi-touch, the rotation locked, popups off),
// hands the loading record to the play view and starts it, then ends the play
// on the view's events: a clear writes the results record and opens the
// result scene, a game over or a give-up sends the failed-play report, a
// retry loads the song again unless the player is out of headphones or of
// challenge tries. Leaving undoes the opening's switches.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/shell/scene.h"
#include "app/shell/scene_type.h"
#include "play/view/ingame_view.h"

namespace gn {

class IngameScene : public Scene {
 public:
  enum class STATE : int32_t {
    Ingame = 0,
    StageClear = 1,
    ForceClear = 2,
    ChallengeClear = 3,
    Lobby = 4,
    SelectMusic = 5,
    Retry = 6,
    GameOver = 7,
    DeprecatedInterface_TutorialClear = 8
  };
  static constexpr float kLeaveFadeSeconds = 0.4f;
  static constexpr float kRetryFadeSeconds = 0.8f;
  static constexpr float kChallengeRetryFadeSeconds = 0.5f;

  // The scene opened after the tutorial-clear event.
  static inline SCENE_TYPE DeprecatedInterface_AutoSyncPrevScene = SCENE_TYPE::Lobby;

  void OnOpen() override;
  void OnClose() override;
  void OnBack() override;
  void OnAppSuspend() override;
  void OnAppResume() override;

  void SetStateIngame();
  void SetStateStageClear();
  void SetStateForceClear();
  void SetStateChallengeClear();
  void SetStateLobby();
  void SetStateSelectMusic();
  void SetStateRetry();
  void LockAutoRotate(bool on);
  // Fades out (when the time is above 0), blocks the play screen and calls
  // back once the fade is done.
  void FireLeave(std::function<void()> callback, float fadeOutTime);
  void NextScene(SCENE_TYPE scene, bool isPopup);
  // Fills the results record from the play view, then calls back.
  void WriteResultData(bool isCleared, int32_t ForceClear, bool isClearedChallenge, std::function<void()> callback);
  // The failed-play report, at most once per scene.
  void FailDataToServer(int32_t _exit);

  // The play view: the one of the scene's play screen.
  IngameView& View() { return *view_; }
  const std::shared_ptr<IngameView>& ViewPtr() const { return view_; }

  bool isChallengeMission = false;
  bool isLockAutorotate = false;
  bool oldAutorotateToLandscapeLeft = false, oldAutorotateToLandscapeRight = false, oldAutorotateToPortrait = false,
       oldAutorotateToPortraitUpsideDown = false;
  bool oldUpdateClientDispose = false;
  bool isShortageHeadphone = false;
  bool isFailedChallenge = false;
  bool isFailDataToServer = true;
  // The touch-blocking collider of the play screen is up (after FireLeave).
  bool WaitColliderShown = false;
  // The game-over popup's two button sets (the second in the nova league and
  // in a hidden game) and the nova colour of its music-selection box.
  bool GameOverButtonsFirstShown = true;
  bool GameOverSelectMusicNovaColour = false;
  bool RehearsalModeShown = false;

 private:
  void OnGameOver();
  void OnGiveUp();
  void CheckChallenge();
  // Gives the loading record to the view and loads it.
  void LoadView();
  void SetMultiTouch(bool on);

  std::shared_ptr<IngameView> view_;
  std::shared_ptr<struct WaitData> leaveWait_;
  bool leaveRequested_ = false;  // FireLeave took its one request
};

}  // namespace gn
