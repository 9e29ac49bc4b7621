/*
 * Takes one play from the opened scene to the start of the next. Opening prepares the device,
 * binds handlers to the play view's events and lastly loads the play; from then on those events
 * drive the scene. A clear goes through the results writer straight to the scene change, while
 * leaving for the lobby, the music selection or an accepted retry first passes through a fade that
 * admits one request. The reasons for a refused retry are kept as flags on the scene and copied
 * into the next scene's callback. The scene change unloads the view before anything else opens,
 * and closing gives back the device settings saved at the opening.
 */
#include "play/view/ingame_scene.h"

#include <utility>

#include "app/shell/main_view.h"
#include "app/shell/scene_control.h"
#include "app/shell/screen_reducer.h"
#include "app/shell/sleep_timeout_wrapper.h"
#include "app/shell/startup.h"
#include "app/shell/system_control.h"
#include "app/shell/version_control.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "app/ui/fade.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "app/ui/wait.h"
#include "client/client.h"
#include "client/network_handler.h"
#include "data/asset/asset_control.h"
#include "data/cdn/www_file.h"
#include "data/locale_codes.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/store/store_assist.h"
#include "foundation/debug_x.h"
#include "native/audio/bgm_player.h"
#include "native/audio/tune_weave_cs.h"
#include "native/video/video_control.h"
#include "play/loading/ingame_loading_scene.h"
#include "play/render/ingame_renderer.h"
#include "play/session/failed_play_report.h"
#include "play/session/game_control.h"
#include "play/view/ingame_screen_template.h"
#include "play/view/ingame_view_component.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

// The store's headphone tab, for any item kind.
constexpr int32_t kStoreTabHeadphone = 4;

void ShowObject(const IngameRendererHud::UICache& cache, bool shown) {
  if (engine::GameObject* go = cache.gameObject.get()) go->SetActive(shown);
}

// The music selection's follow-up of a refused retry: the shortage notice and
// then the store, or the spent challenge's notice whose OK loads the play
// again. It runs after the play scene is gone, so it holds only values.
void AfterRefusedRetry(bool isShortageHeadphone, bool isFailedChallenge) {
  // A shortage of headphones takes precedence when both flags are set; with neither set nothing is
  // shown.
  if (isShortageHeadphone) {
    ViewControl::OpenHeadphoneShortagePopup([] {
      TrackingControl::TrackEvent("04_flow", "shopHeadphone", "lackHeadphone", {}, "quantity", 1);
      StoreAssist::Open(kStoreTabHeadphone);
    });
  } else if (isFailedChallenge) {
    ViewControl::OpenLocalePopup(PopupCodes::RETRY_CHALLENGE_FAILED, [](bool ok) {
      // Declining leaves the player on the music selection.
      if (!ok) return;
      Fade::Out(engine::Color::black(), IngameScene::kChallengeRetryFadeSeconds, [] {
        if (VideoControl* video = VideoControl::Instance()) video->Close();
        // The scene now open makes the change itself, with its own transition; the scene control
        // opens the loading directly when there is none.
        if (Scene* scene = SceneControl::SceneInstance()) {
          scene->SetStateOpenScene(SCENE_TYPE::IngameLoading);
        } else {
          SceneControl::OpenScene(SCENE_TYPE::IngameLoading);
        }
      });
    });
  }
}

}  // namespace

// The order matters at both ends: the view must exist before its events are bound, and the play is
// loaded last, when the handlers and flags its events rely on are in place.
void IngameScene::OnOpen() {
  leaveRequested_ = false;
  // 1. The play view of the scene's play screen takes the loading record.
  if (MainViewComponent) {
    engine::GameObject* root = MainViewComponent->gameObject();
    // The component, its view and the view's renderer are each created or looked up only when
    // absent, so a play screen that brings its own keeps them.
    auto* component = root->GetComponent<IngameViewComponent>();
    if (!component) component = root->AddComponent<IngameViewComponent>();
    if (!component->View) component->View = std::make_shared<IngameView>();
    view_ = component->View;
    if (!view_->Renderer) view_->Renderer = root->GetComponentInChildren<IngameRenderer>();
    // The touch lanes lie on the drawn lanes of the screen's renderer.
    if (view_->Renderer && view_->Renderer->Perspective2dSetting && view_->TouchTrackRects13Key.empty())
      IngameScreenTemplate::LayOutLanes(
          *view_, *view_->Renderer->Perspective2dSetting,
          {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())});
  } else {
    // Without a play screen the scene still gets a view, so the code below can use view_ without
    // checking it.
    view_ = std::make_shared<IngameView>();
  }
  const auto difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  // A difficulty outside 0 to 2 leaves the view's own value as it is.
  if (difficult >= 0 && difficult <= 2) view_->Difficult = static_cast<IngameView::DIFFICULT_MODE>(difficult);

  // 2. Nothing else runs beside the play.
  SleepTimeoutWrapper::SetNeverSleep();
  if (VideoControl* video = VideoControl::Instance()) video->Close();
  WWWFile::StopTasks();
  BgmPlayer::StopAll();
  ScreenReducer::ResetResolution(-1);

  // 3. The play view reads the touches itself.
  SetMultiTouch(true);
  // The kit's touch handling is off during the play, so a tap on a lane isn't also taken as a tap
  // on a widget. NextScene turns both switches on again.
  UICamera::SetEnableProcessTouch(false);
  UICamera::SetEnableProcessOthers(false);

  // 4 to 6.
  LockAutoRotate(true);
  // Saved before it is switched off, because OnClose puts back this value and not simply true.
  oldUpdateClientDispose = Client::NetworkHandler::updateDisposeEnabled();
  Client::NetworkHandler::SetUpdateDisposeEnabled(false);
  const bool logined = LoginControl::IsLogined();
  if (logined) Popup::SetIsActive(false);

  // 7. Missions.
  isChallengeMission = false;
  const auto& music = GameControl::SelectedMusic();
  // A play counts as a challenge only for a logged-in player outside the nova league, and an
  // unlock mission on the same song and difficulty rules the challenge out.
  if (IngameView::EnableMission && logined &&
      !GameControl::UnlockMission::IsMision(music.get(), difficult) && !GameControl::IsGlintnovaLeague()) {
    isChallengeMission = GameControl::ChallengeMission::IsMision(GameControl::SelectedMusicCode(), difficult);
  }

  // 8. The game-over popup's buttons.
  const bool nova = GameControl::IsGlintnovaLeague();
  // Either condition is enough to drop the full set: a nova play or a hidden game shows the second
  // one, an ordinary play the first.
  GameOverButtonsFirstShown = !(nova || GameControl::SelectedHiddenGame());
  GameOverSelectMusicNovaColour = nova;

  // 9, 10.
  isFailedChallenge = false;
  isShortageHeadphone = false;
  using E = IngameView::EVENT;
  EventTable<engine::GameObject*>& events = view_->Events;
  // Adapts a handler without arguments to the table's signature; the event's key and object are
  // dropped, since none of these handlers needs them.
  const auto bind = [&events](E e, std::function<void()> handler) {
    events.Bind(static_cast<int32_t>(e), [handler = std::move(handler)](int32_t, engine::GameObject*) { handler(); });
  };
  bind(E::Clear, [this] { SetStateStageClear(); });
  bind(E::ForceClear, [this] { SetStateForceClear(); });
  bind(E::Gameover, [this] { OnGameOver(); });
  bind(E::Lobby, [this] { OnGiveUp(); });
  bind(E::SelectMusic, [this] { SetStateSelectMusic(); });
  bind(E::Retry, [this] { SetStateRetry(); });
  // This event only leaves a mark on the view; unlike the others it doesn't end the play.
  bind(E::DeprecatedInterface_SendLeague, [this] { view_->IsTutorialNext = true; });
  bind(E::DeprecatedInterface_ClearTutorial, [this] {
    SetState(STATE::DeprecatedInterface_TutorialClear);
    // Leaves at once, without the fade and its guard against a second request.
    NextScene(DeprecatedInterface_AutoSyncPrevScene, false);
  });

  // 11. The rehearsal's panel and badge.
  GameControl::SetRehearsalProgress(1.0f);
  RehearsalModeShown = false;
  if (GameControl::RehearsalModeState()) {
    // With the HUD off the rehearsal still counts as one and keeps its badge; only the panel is
    // left out.
    if (GameControl::SelectedRehearsalHUD() != RehearsalHUD::HUD_OFF) {
      view_->IsRehearsalPanelShown = true;
      if (view_->Renderer) ShowObject(view_->Renderer->RehearsalBase, true);
    }
    RehearsalModeShown = true;
  }

  // 12.
  SetStateIngame();
}

void IngameScene::LoadView() {
  IngameView& view = *view_;
  // The view takes the loading's record; without a complete one it loads the
  // play on its own.
  view.LoadingDatas = &IngameLoadingScene::Datas;
  // An incomplete record is a warning and not a stop, because the view can load on its own. The
  // view holds a pointer to the shared record, which NextScene therefore clears only after
  // unloading the view.
  if (!IngameLoadingDatas::IsSucceed(view.LoadingDatas))
    Ext::DebugX::LogWarning("IngameScene: opened without a complete loading record");
  if (!view.Load()) Ext::DebugX::LogWarning("IngameScene: the play did not load");
}

void IngameScene::SetStateIngame() {
  SetState(STATE::Ingame);
  LoadView();
}

void IngameScene::OnClose() {
  Scene::OnClose();
  // A leave still waiting for its fade must not call back into a closed scene.
  if (leaveWait_) Wait::Stop(leaveWait_);
  // Dropping the handle as well leaves nothing for a later call to stop a second time.
  leaveWait_.reset();
  if (Startup::Instance()) SetMultiTouch(false);
  // Does nothing if a game over has already released the lock.
  LockAutoRotate(false);
  Client::NetworkHandler::SetUpdateDisposeEnabled(oldUpdateClientDispose);
  TuneWeaveCS::Reset();
}

void IngameScene::OnBack() {
  if (view_) view_->OnBack();
}
void IngameScene::OnAppSuspend() {
  if (view_) view_->AppSuspend();
}
void IngameScene::OnAppResume() {
  if (view_) view_->AppResume();
}

// Switches the engine's input and the main UI camera together, so the two agree on how many
// fingers count. Without a startup object or its camera only the engine's side changes.
void IngameScene::SetMultiTouch(bool on) {
  engine::Input::SetMultiTouchEnabled(on);
  if (Startup* startup = Startup::Instance()) {
    if (UICamera* camera = startup->MainUICamera.get()) camera->allowMultiTouch = on;
  }
}

void IngameScene::LockAutoRotate(bool on) {
  using engine::Screen;
  // Protects the saved settings: a second lock would store the locked values as the old ones, and
  // the player's rotation settings would be lost. An unlock without a lock likewise restores
  // nothing.
  if (on == isLockAutorotate) return;
  isLockAutorotate = on;
  if (on) {
    oldAutorotateToLandscapeLeft = Screen::AutorotateToLandscapeLeft();
    oldAutorotateToLandscapeRight = Screen::AutorotateToLandscapeRight();
    oldAutorotateToPortrait = Screen::AutorotateToPortrait();
    oldAutorotateToPortraitUpsideDown = Screen::AutorotateToPortraitUpsideDown();
    const auto now = Screen::Orientation();
    // Held in LandscapeLeft, only that side stays allowed, so the screen can't flip under the
    // player's fingers; in LandscapeRight it is the other one.
    Screen::SetAutorotateToLandscapeLeft(now == engine::ScreenOrientation::LandscapeLeft);
    Screen::SetAutorotateToLandscapeRight(now == engine::ScreenOrientation::LandscapeRight);
    Screen::SetAutorotateToPortrait(false);
    Screen::SetAutorotateToPortraitUpsideDown(false);
  } else {
    Screen::SetAutorotateToLandscapeLeft(oldAutorotateToLandscapeLeft);
    Screen::SetAutorotateToLandscapeRight(oldAutorotateToLandscapeRight);
    Screen::SetAutorotateToPortrait(oldAutorotateToPortrait);
    Screen::SetAutorotateToPortraitUpsideDown(oldAutorotateToPortraitUpsideDown);
  }
}

// Both mission checks run before the tries are read, so the count is the one after this failure.
// With 0 tries left a retry will be refused, with 1 it is still allowed.
void IngameScene::CheckChallenge() {
  GameControl::ChallengeMission::CheckMissionNotServer();
  GameControl::ChallengeMission::CheckMissionStateClear();
  if (GameControl::ChallengeMission::TryCount < 1) isFailedChallenge = true;
}

void IngameScene::OnGameOver() {
  LockAutoRotate(false);
  Popup::SetIsActive(true);
  // Done before the popup appears, so its retry button already finds isFailedChallenge set.
  if (isChallengeMission) CheckChallenge();
  view_->ShowGameOverPopup();
  GameControl::StageFailed(GameControl::SelectedMusicCode(), static_cast<int32_t>(GameControl::SelectedDifficult()));
  FailDataToServer(0);
}

void IngameScene::OnGiveUp() {
  // After a game over the challenge was already checked in OnGameOver, and a second check must not
  // follow for the same failure. The report needs no such test, as it guards itself.
  if (!view_->IsGameOver && isChallengeMission) CheckChallenge();
  FailDataToServer(1);
  SetStateLobby();
}

void IngameScene::SetStateStageClear() {
  SetState(STATE::StageClear);
  WriteResultData(true, 0, isChallengeMission, [this] { NextScene(SCENE_TYPE::Result, false); });
}

void IngameScene::SetStateForceClear() {
  SetState(STATE::ForceClear);
  WriteResultData(true, 0, isChallengeMission, [this] { NextScene(SCENE_TYPE::Result, false); });
}

// Marks the result as a cleared challenge whatever isChallengeMission says, unlike the two clears
// above.
void IngameScene::SetStateChallengeClear() {
  SetState(STATE::ChallengeClear);
  WriteResultData(true, 0, true, [this] { NextScene(SCENE_TYPE::Result, false); });
}

void IngameScene::SetStateLobby() {
  SetState(STATE::Lobby);
  FireLeave([this] { NextScene(SCENE_TYPE::Lobby, false); }, kLeaveFadeSeconds);
}

void IngameScene::SetStateSelectMusic() {
  SetState(STATE::SelectMusic);
  FireLeave(
      [this] {
        // The league is asked when the fade is over, not when the button is pressed.
        NextScene(GameControl::IsGlintnovaLeague() ? SCENE_TYPE::SelectMusicNova : SCENE_TYPE::SelectMusic, false);
      },
      kLeaveFadeSeconds);
}

// The order of the tests decides: the nova league has no retry and goes to its music selection,
// then headphones are checked, then the challenge's tries. With 0 headphones and no tries left the
// player therefore hears of the headphones. A refusal skips the fade and asks for a notice in the
// next scene.
void IngameScene::SetStateRetry() {
  SetState(STATE::Retry);
  if (GameControl::IsGlintnovaLeague()) {
    SetStateSelectMusic();
  } else if (UserControl::Headphone() < 1) {
    isShortageHeadphone = true;
    NextScene(SCENE_TYPE::SelectMusic, true);
  } else if (isFailedChallenge) {
    NextScene(SCENE_TYPE::SelectMusic, true);
  } else {
    FireLeave([this] { NextScene(SCENE_TYPE::IngameLoading, false); }, kRetryFadeSeconds);
  }
}

void IngameScene::FireLeave(std::function<void()> callback, float fadeOutTime) {
  // One leave a scene: a second request (a second back key on the game-over
  // popup, a button pressed during the fade) is dropped.
  if (leaveRequested_) return;
  leaveRequested_ = true;
  // Shared by the fade and the poll below, both of which outlive this call. The fade's callback
  // holds just this flag, so a fade that ends after the scene has closed touches nothing of the
  // scene.
  auto done = std::make_shared<bool>(false);
  if (fadeOutTime > 0 && Fade::Instance()) {
    Fade::Out(engine::Color::black(), fadeOutTime, [done] { *done = true; }, -100);
  } else {
    *done = true;  // no cover to wait for
  }
  WaitColliderShown = true;
  // The long time keeps the wait from running out by itself; it ends when the poll sees the flag
  // set.
  leaveWait_ = Wait::ActiveWithProgress(999999.0f, false, [this, done, callback](WaitData&) {
    if (!*done) return;
    // The wait is ended before the callback, which may close this scene, so OnClose finds no wait
    // left to stop.
    Wait::Stop(leaveWait_);
    leaveWait_.reset();
    if (callback) callback();
  });
  if (!leaveWait_ && *done && callback) callback();  // no wait service: nothing to poll with
}

// Also reached without FireLeave, from the clears and the refused retries. isPopup matters for the
// music selection alone, where it asks for the refusal's notice.
void IngameScene::NextScene(SCENE_TYPE scene, bool isPopup) {
  // 1.
  SetMultiTouch(false);
  if (view_) view_->Unload();
  // 2. Without a player the run ends here.
  if (!LoginControl::IsLogined()) {
    AssetControl::DeleteMusicFile(AssetControl::PATH_FOLDER_SOUND());
    SystemControl::Quit();
    return;
  }
  // 3.
  Popup::SetIsActive(true);
  UICamera::SetEnableProcessTouch(true);
  UICamera::SetEnableProcessOthers(true);
  if (VideoControl* video = VideoControl::Instance()) video->OpenScene(static_cast<int32_t>(scene));
  // 4.
  if (scene != SCENE_TYPE::Result) {
    // The result scene is exempt, so the hidden game and the play mode stay as they are for it.
    GameControl::SetSelectedHiddenGame(nullptr);
    GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);
    // A retry needs the song's files again, so they are deleted only when the play is really left.
    if (scene != SCENE_TYPE::IngameLoading && scene != SCENE_TYPE::Ingame) {
      AssetControl::DeleteMusicFile(AssetControl::PATH_FOLDER_SOUND());
      if (scene == SCENE_TYPE::SelectMusic) {
        // Copied into locals because the callback runs when this scene may be gone; capturing this
        // would leave it with a dangling pointer.
        const bool shortage = isShortageHeadphone, failedChallenge = isFailedChallenge;
        SetStateOpenScene(SCENE_TYPE::SelectMusic, [isPopup, shortage, failedChallenge] {
          if (isPopup) AfterRefusedRetry(shortage, failedChallenge);
        });
        // This change has its own callback, so the general one below must not start a second
        // change.
        return;
      }
    }
  }
  // 5.
  SetStateOpenScene(scene, {}, [] {
    IngameLoadingScene::Datas.Clear();
    ScreenReducer::ResetResolution(-1);
  });
}

void IngameScene::FailDataToServer(int32_t _exit) {
  if (!isFailDataToServer) return;
  // Cleared before sending, so a give-up from the game-over popup doesn't report the same play
  // again.
  isFailDataToServer = false;
  const IngameView& view = *view_;
  FailedPlayReport::Values v;
  v.owner = Client::userObjectID();
  v.musicID = GameControl::SelectedMusicCode();
  v.difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  // Without a sequencer the view's own clock gives the time reached.
  v.sec = view.Sequencer ? view.Sequencer->Sec() : view.CurrentSec;
  v.combo = view.ComboCountMax;
  v.judgement = view.JudgementCount;
  if (view.Score) {
    // The call fills three values, but the report takes only the total; the card and rave parts
    // are dropped.
    int32_t card = 0, rave = 0;
    view.Score->CalcIngameScore(card, v.total, rave);
  }
  v.anniversaryBonusValue = GameControl::AnniversaryBonusValue();
  v.surrender = _exit;
  v.env = std::string(VersionControl::ServerNameOf(VersionControl::ServerType()));
  FailedPlayReport::Send(v);
}

}  // namespace gn
