// The order of one play: the state machine stepped each frame, the running
// frame's fixed order of clock, input, judgement and drawing, the clock
// operations on the sequencer and the song, the end of the chart, the pause
// menu and its countdown, the back key, suspend and resume, and unloading.

#include <cmath>

#include "app/shell/time_control.h"
#include "app/ui/fade.h"
#include "app/ui/wait.h"
#include "native/audio/bgm_player.h"
#include "platform/engine/core/random.h"
#include "platform/engine/device/network.h"
#include "platform/engine/input/input.h"
#include "platform/engine/time/clock.h"
#include "platform/engine/time/time.h"
#include "play/loading/ingame_loading_datas.h"
#include "play/render/ingame_renderer.h"
#include "play/session/game_control.h"
#include "play/view/ingame_theme_bonus.h"
#include "play/view/ingame_view.h"

namespace gn {

namespace {

using TW = TuneWeaveCS;
using PHASE = IngameTouch::PHASE;

constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr float kFadeDepth = -100;

// Lets Pause() leave a song alone that isn't under way.
bool IsPlayingState(int32_t state) { return state == TW::TNWV_STATE_PLAYING || state == 104 || state == 105; }

// The server-synchronised clock; before the first synchronisation the
// engine's monotonic clock, so that a play started without a server starts.
int64_t SyncedNowMs() { return TimeControl::IsSynced() ? TimeControl::RealTimeMs() : engine::Clock::NowMillis(); }

}  // namespace

// Upper bound, in milliseconds, of the random wait before a play starts; see OnDelayTime().
int32_t IngameView::DelayMillisecondsMax = 3000;
// The view that loaded last. Unload() does nothing on any other view, so an old view can't tear
// down the input of a newer one.
IngameView* IngameView::Instance = nullptr;

// Returns the handle of the started sound, or -1 for every way of not playing. The outbox counts
// the request first, so it goes up even with effects switched off.
int32_t IngameView::PlaySfx(INGAME_SFX sfx) {
  ++outbox.sfxPlayed;
  outbox.lastSfx = sfx;
  if (!BgmPlayer::IsEffectSound()) return -1;
  const auto index = static_cast<size_t>(sfx);
  if (index >= PreloadedIngameSfxs.size() || !PreloadedIngameSfxs[index]) return -1;
  TuneWeaveCS& sound = *PreloadedIngameSfxs[index];
  if (sound.Handle < 0) return -1;  // a sound that failed to open plays nothing
  const int32_t id = sound.Play(0.7f, 0.5f, 0.0f, false);
  return id >= 0 ? id : -1;
}

// Ends the play by pausing it, not stopping it. IsGameOver is set before anything else, so a
// second call during the same play returns at once and the event goes out once.
void IngameView::OnGameOver() {
  if (PopupGameOverShown || IsGameOver) return;
  IsGameOver = true;
  ++outbox.gameOvers;
  TouchProcessing = true;
  BtnPauseEnabled = false;
  Pause();
  DoEvent(EVENT::Gameover);
}

// Both pause flags have to be cleared here: OnBack() asks for them before it looks at the
// game-over popup and would otherwise act on the pause menu.
void IngameView::ShowGameOverPopup() {
  PlaySfx(INGAME_SFX::GAMEOVER);
  PopupPanelShown = true;
  PopupGameOverShown = true;
  PopupPauseShown = false;
  PopupPause.SetActive(IngamePaused::ACTIVE::DEACTIVATES);
  PopupPauseContinueShown = false;
}

void IngameView::BindSongClock() {
  if (!Sequencer) return;
  Clock.Reset();
  // The handle is read at each call, not captured, so the sequencer follows the song when
  // AudioHandle changes. The function holds this view, so the sequencer must not outlive it;
  // Unload() drops it.
  Sequencer->SetClock([this] { return Clock.NowMicros(AudioHandle); });
}

bool IngameView::Load() {
  if (!IngameLoadingDatas::IsSucceed(LoadingDatas)) return IngameStandaloneLoader::Load(*this, StandaloneOptions);
  // Has to come before the hand-over: it clears notes, sounds and sequencer, and would destroy the
  // new ones if it ran later.
  Unload();
  Instance = this;
  // The same objects as the loading made them; the record keeps none.
  LoadingDatas->HandOver(*this);
  if (IsToolVer) IsAutoPlay = true;
  if (GameControl::IsBluetooth()) ApplyBluetoothShift(GameControl::BluetoothEarphonesDelayTime());
  LoadTrackInfo(0);
  SetKeyLanes();
  LoadLastSetup();
  // False when the hand-over brought no sequencer. The setup above has still run, which is why the
  // methods below check for null.
  return Sequencer != nullptr;
}

void IngameView::LoadLastSetup() {
  // From here on Update() may leave Waiting and start the play.
  IsLoaded = true;
  // A renderer not placed in a scene (the frame benchmark's) has no popups to find.
  if (!PopupThemeBonus && Renderer && Renderer->gameObject())
    PopupThemeBonus = Renderer->gameObject()->GetComponentInChildren<IngameThemeBonus>(true);
  PopupPause.Rebuild();
  BindSongClock();
  LoadViewDuration();
  LoadLifeConstants();
  if (FeverTable) SetLifeGaugeState();  // a chart that failed to load leaves no table
  LongNoteCombo = {};
  // Neither list can hold more than all notes, so they don't have to allocate while the play is
  // running.
  BottomNotes.reserve(Notes.size());
  LongNotes.reserve(Notes.size());
  Reset();
}

// Brings the view back to the first tick, for a first start as well as a replay. Without a
// sequencer only the intro choice at the end is made.
void IngameView::Reset() {
  if (Sequencer) {
    for (auto& note : Notes) {
      note->Clear();
      // The shared data of a long note is cleared once, through its start.
      if (note->IsLongStart() && note->LongInfo) note->LongInfo->Clear();
    }
    JudgementCount = {};
    SpecialJudgementCount = {};
    LongExceptCount = 0;
    RehearsalMissCount = 0;
    BottomNotes.clear();
    LongNotes.clear();
    Sequencer->SetTick(0);
    BeforePlayStartEventId = 0;
    ResetLifeAndFever();
    if (Score) Score->Reset();
    ComboCount = 0;
    ComboCountMax = 0;
    LongNoteCombo = {};
    LongL.reset();
    LongR.reset();
    if (Renderer) Renderer->Clear();
    // Drawn after the score was reset, so that the old total doesn't stay on the screen.
    RenderTopScore();
    CardIndexer = 0;
    if (!Cards.empty()) {
      ResetCardImage();
      SetCardInfo();
    }
  }
  // The deck intro plays once per play view: a replay starts without it.
  if (PopupThemeBonus && EnableThemeBonus && !IsCustomMode && PopupThemeBonus->IsFirst) {
    // GameStart() reads this to choose between the intro and going straight to the random wait.
    IsUsingThemeBonus = true;
    PopupThemeBonus->Open(LoadedRaveBonus < 0 ? 0 : LoadedRaveBonus);
  } else {
    IsUsingThemeBonus = false;
    if (PopupThemeBonus) PopupThemeBonus->Close();
  }
}

// Draws a frame with the lanes but no notes, for the states in which the chart isn't running.
void IngameView::EmptyRenderPass() {
  if (!Renderer) return;
  Renderer->BeginRender();
  Renderer->EndRender(TrackInfos);
}

// A play goes from Waiting through Idle and ReadyToStart to Intro or straight to DelayTime, then
// to Running. It leaves by Stopped and, for a finished chart, EndingRaveFinal or Ending. States
// that only wait for a callback or a caller do nothing here.
void IngameView::Update() {
  switch (State) {
    case STATE::Waiting:
      if (IsLoaded) GameReady();
      break;
    case STATE::Idle:
    case STATE::ReadyToStart:
    case STATE::Stopped:
    case STATE::Ending:
      break;
    case STATE::Intro:
      // The intro has no callback: its popup being closed, or absent, is the signal to go on.
      if (!PopupThemeBonus || !PopupThemeBonus->IsOpened()) OnDelayTime();
      EmptyRenderPass();
      break;
    case STATE::DelayTime:
      // The wait must be exceeded, not just reached: with a delay of 500 ms the play starts at
      // 501.
      if (SyncedNowMs() - lastTime > delayTime) {
        GameFireRun();
      } else {
        EmptyRenderPass();
      }
      break;
    case STATE::Running:
      // A lost network pauses the play like a suspend. This repeats each frame while it is gone,
      // so a resume countdown started meanwhile is turned back into the menu.
      if (engine::Network::Reachability() == engine::NetworkReachability::NotReachable) AppSuspend();
      UpdateGame();
      break;
    case STATE::EndingRaveFinal:
      EmptyRenderPass();
      break;
  }
}

void IngameView::GameReady() {
  // Leaving Waiting at once keeps Update() from calling this again while the fade is still
  // running.
  State = STATE::Idle;
  auto ready = [this] {
    State = STATE::ReadyToStart;
    // A custom play stops at ReadyToStart until someone calls GameStart().
    if (!IsCustomMode) GameStart();
  };
  if (Fade::IsActive()) {
    Fade::In(kBlack, 1.0f, ready, kFadeDepth);
  } else {
    ready();
  }
}

void IngameView::GameStart() {
  if (!IsUsingThemeBonus) {
    OnDelayTime();
  } else {
    State = STATE::Intro;
    if (PopupThemeBonus) PopupThemeBonus->Play();
  }
}

void IngameView::OnDelayTime() {
  State = STATE::DelayTime;
  lastTime = SyncedNowMs();
  delayTime = engine::Random::Range(1, DelayMillisecondsMax);
}

void IngameView::GameFireRun() {
  // Play() starts the sequencer even if the menu was opened or the app suspended during the wait,
  // so the pause has to be applied again below. State is set first, because AppResume() acts only
  // on a running play.
  Play(0);
  State = STATE::Running;
  if (PopupPauseShown) {
    Pause();
  } else if (IsSuspended) {
    if (IsCustomMode) {
      Pause();
    } else {
      OpenPausePopup();
    }
  }
  // The caller drew nothing this frame, so the first running frame follows at once. State is
  // Running by now, so this goes only one level deep.
  Update();
}

void IngameView::UpdateGame() {
  bool playing = false;
  if (Sequencer && Sequencer->IsPlaying()) {
    // Less than 1 means that the sequencer has nothing more to play. Stop() must precede OnEnd(),
    // since it sets Stopped and would overwrite the ending state.
    if (Sequencer->Update() < 1) {
      if (State != STATE::EndingRaveFinal && State != STATE::Ending) {
        Stop();
        if (Sequencer->IsEnd() && !IsCustomMode) OnEnd();
      }
      // The closing fade has begun and the frame isn't drawn. In EndingRaveFinal the last frame is
      // still finished.
      if (State == STATE::Ending) return;
    }
  }
  // Starts from the last frame's values, which simply stay in force when there is no sequencer.
  int32_t tick = tickPrev, tickRound = tickRoundPrev;
  float tickReal = tickRealPrev, sec = secPrev, measure = measurePrev, beat01 = 0, measure01 = 0;
  if (Sequencer) {
    tick = Sequencer->Tick();
    tickReal = static_cast<float>(Sequencer->TickReal());
    sec = Sequencer->Sec();
    beat01 = Sequencer->Beat01();
    measure01 = Sequencer->Measure01();
    measure = Sequencer->Measure();
    // Rounds to the nearest tick: 95.6 becomes 96.
    tickRound = static_cast<int32_t>(tickReal + 0.5f);
    playing = Sequencer->IsPlaying();
  } else {
    const float t = engine::Time::time();
    // Without a chart the beat runs on engine time, half a second per beat and four beats per
    // measure. At 1.25 s the beat stands at 0.5 and the measure at 0.625.
    beat01 = 2.0f * std::fmod(t, 0.5f);
    measure01 = std::fmod(t, 2.0f) / 2.0f;
  }

  if (Renderer) Renderer->BeginRender();
  // Input comes before the notes, because the judgement reads the lane states that this call sets.
  UpdateInput(playing, sec);
  // A long note whose finger ended or was cancelled is marked as released before the notes are
  // judged, so that its end can be judged in this same frame.
  for (auto* held : {&LongL, &LongR}) {
    LongNoteInfo* info = held->get();
    if (info == nullptr || info->Touch == nullptr) continue;
    if (info->Touch->Phase != PHASE::Ended && info->Touch->Phase != PHASE::Canceled) continue;
    info->IsReleased = true;
    info->IsReleasedEvenOnce = true;
    if (info->Current != nullptr) info->Current = info->Current->LongNext;
  }
  // Dropped in each frame once read, so the loop above sees only holds that were set since the
  // last one.
  LongL.reset();
  LongR.reset();
  // The elapsed time is cut off at 0: if the clock falls back from 5.00 to 4.98 after a
  // correction, the notes get 0 and not -0.02.
  UpdateViewNotes(tick, tickReal, 0, sec, sec - secPrev > 0 ? sec - secPrev : 0, beat01, false);
  if (Renderer) Renderer->RenderSide(beat01);
  UpdateCard(playing, measure, sec);
  if (Renderer) Renderer->EndRender(TrackInfos);
  UpdateAudioSync();

  tickPrev = tick;
  tickRealPrev = tickReal;
  tickRoundPrev = tickRound;
  secPrev = sec;
  beat01Prev = beat01;
  measure01Prev = measure01;
  measurePrev = measure;
  framePrevMicros = engine::Clock::NowMicros();
}

// A positive second seeks there and brings the notes up to date before the clock runs. With 0 or
// less nothing is sought: the start relies on Reset() having put the sequencer at tick 0.
void IngameView::Play(float sec) {
  if (!Sequencer) return;
  if (sec > 0) {
    Sequencer->SetSec(sec);
    secPrev = sec;
    Sequencer->Update();
    tickPrev = Sequencer->Tick();
    tickRealPrev = static_cast<float>(Sequencer->TickReal());
    tickRoundPrev = static_cast<int32_t>(tickRealPrev + 0.5f);
    beat01Prev = Sequencer->Beat01();
    measure01Prev = Sequencer->Measure01();
    measurePrev = Sequencer->Measure();
    UpdateViewNotes(tickPrev, tickRealPrev, tickRoundPrev, sec, 0, beat01Prev, true);
  } else {
    tickPrev = 0;
    tickRealPrev = 0;
    tickRoundPrev = 0;
    secPrev = 0;
    beat01Prev = 0;
    measure01Prev = 0;
    measurePrev = 0;
  }
  framePrevMicros = engine::Clock::NowMicros();
  Sequencer->Play();
}

void IngameView::Pause() {
  if (!Sequencer) return;
  Sequencer->Pause();
  if (AudioHandle >= 0 && IsPlayingState(TW::GetState(AudioHandle))) {
    TW::Pause(AudioHandle);
    // The song is set to the chart's second while both stand still, so they agree when the play
    // goes on.
    TW::SetSecTime(AudioHandle, AudioSyncSec());
  }
  IsPaused = true;
}

void IngameView::Resume() {
  if (!Sequencer) return;
  Sequencer->Play();
  const float at = AudioSyncSec();
  // The chart can run on after the song has ended; then only the sequencer resumes. The song also
  // stays untouched unless it is actually paused.
  if (AudioHandle >= 0 && Audio && at < Audio->SetTimeTotal() && TW::GetState(AudioHandle) == TW::TNWV_STATE_PAUSED) {
    TW::SetSecTime(AudioHandle, at);
    TW::Resume(AudioHandle);
    // The clock has to learn from which second the song runs again, since the sequencer takes its
    // time from it.
    Clock.SongStarted(at);
  }
  IsPaused = false;
  framePrevMicros = engine::Clock::NowMicros();
}

void IngameView::Stop() {
  if (!Sequencer) return;
  State = STATE::Stopped;
  if (AudioHandle >= 0) TW::Stop(AudioHandle);
  // With the handle gone, a second call stops no song.
  AudioHandle = -1;
  IsAudioPlayStart = false;
  Sequencer->Stop();
}

void IngameView::OnEnd() {
  // The final bonus needs at least one collected step and a fever state of Fever or higher; any
  // other play closes at once.
  if (!Score || Score->CurrentRaveBonus() < 1 || CurrentFeverState < FEVER::Fever) {
    OnClose();
    return;
  }
  State = STATE::EndingRaveFinal;
  // The bonus is added to the score before the score is drawn, and the total stays visible for
  // three seconds until the play closes.
  const int32_t bonus = Score->ApplyRaveBonus();
  RenderTopScore();
  PlayRaveComplete(bonus);
  Wait::Active(3.0f, true, [this](WaitData&) { OnClose(); });
}

void IngameView::OnClose() {
  // In this state Update() and the back key do nothing, so the fade can't be disturbed. The event
  // goes out only when the screen is black.
  State = STATE::Ending;
  Fade::Out(kBlack, 0.5f, [this] {
    if (ForceClear > 0) {
      ForceClear = 0;
      DoEvent(EVENT::ForceClear);
    } else {
      DoEvent(EVENT::Clear);
    }
  }, kFadeDepth);
}

void IngameView::ForceStageClear() {
  const int32_t tick = Sequencer ? Sequencer->Tick() : 0;
  for (auto& note : Notes) {
    // Notes not yet judged count as missed with rate 0, so the judgement counts cover the whole
    // chart before the normal ending runs.
    if (!note->IsJudged()) note->OnJudgement(JudgementCount, 0, Note::JUDGEMENT::Miss, tick);
  }
  Stop();
  OnEnd();
}

void IngameView::OnPauseButton() {
  if (PopupGameOverShown) return;
  PlaySfx(INGAME_SFX::PAUSE);
  OpenPausePopup();
}

void IngameView::StopPauseContinue() {
  if (PauseContinueHandle) Wait::Stop(PauseContinueHandle);
  PauseContinueHandle.reset();
  // The beep may have finished and its handle may belong to another sound by now. Only an
  // unchanged unique key shows that it is still the beep.
  if (PauseContinueAudioHandle >= 0 && TW::GetUniqueKey(PauseContinueAudioHandle) == PauseContinueAudioHandleUniqueKey) {
    TW::Stop(PauseContinueAudioHandle);
  }
  PauseContinueAudioHandle = -1;
  PauseContinueAudioHandleUniqueKey = -1;
  PopupPauseContinueShown = false;
}

void IngameView::OpenPausePopup() {
  TouchProcessing = true;
  // The countdown must be stopped first, or its callback would resume the play behind the open
  // menu.
  if (PopupPauseContinueShown) StopPauseContinue();
  PopupPanelShown = true;
  PopupPauseShown = true;
  PopupPauseLobbyConfirm = false;
  PopupPause.SetActive(IngamePaused::ACTIVE::ACTIVATES);
  Pause();
}

void IngameView::OnClickResume() {
  BtnPausePressed = false;
  TouchProcessing = false;
  PauseContinueAudioHandle = PlaySfx(INGAME_SFX::RESUMEBEEP);
  PauseContinueAudioHandleUniqueKey = PauseContinueAudioHandle >= 0 ? TW::GetUniqueKey(PauseContinueAudioHandle) : -1;
  PopupPauseShown = false;
  PopupPauseLobbyConfirm = false;
  PopupPause.SetActive(IngamePaused::ACTIVE::DEACTIVATES);
  // PopupPanelShown stays true through the countdown and is cleared only when it ends, while the
  // chart stays paused.
  PopupPauseContinueShown = true;
  PauseContinueHandle = Wait::Active(3.0f, true, [this](WaitData&) {
    // The wait has fired, so its handle is dropped before Resume(); a later StopPauseContinue()
    // then has nothing left to stop.
    PauseContinueHandle.reset();
    PauseContinueAudioHandle = -1;
    PauseContinueAudioHandleUniqueKey = -1;
    PopupPauseContinueShown = false;
    PopupPanelShown = false;
    Resume();
  });
}

void IngameView::OnClickLobbyCheck() {
  PlaySfx(INGAME_SFX::CANCEL);
  PopupPauseLobbyConfirm = true;
  PopupPause.SetActive(IngamePaused::ACTIVE::LOBBYPOPUP);
}

void IngameView::OnClickLobby() {
  PlaySfx(INGAME_SFX::CANCEL);
  DoEvent(EVENT::Lobby);
}

void IngameView::OnClickRetry() {
  PlaySfx(INGAME_SFX::CANCEL);
  DoEvent(EVENT::Retry);
}

void IngameView::OnClickSelectMusic() {
  PlaySfx(INGAME_SFX::CANCEL);
  DoEvent(EVENT::SelectMusic);
}

// The order of the tests matters. During the countdown PopupPanelShown is still true but no menu
// is open, so that case is asked for first. In the menu, back leaves the lobby question if it is
// showing and otherwise starts the countdown.
void IngameView::OnBack() {
  if (State == STATE::EndingRaveFinal || State == STATE::Ending) return;
  if (IsSyncMode) {
    if (SyncModeOnBackDel) SyncModeOnBackDel();
    return;
  }
  if (PopupPauseContinueShown) {
    // During the resume countdown the back key brings the menu back.
    OpenPausePopup();
  } else if (!PopupPanelShown) {
    OnPauseButton();
  } else if (PopupPauseShown) {
    if (PopupPauseLobbyConfirm) {
      PopupPauseLobbyConfirm = false;
      PopupPause.SetActive(IngamePaused::ACTIVE::ACTIVATES);
    } else {
      OnClickResume();
    }
  } else if (PopupGameOverShown) {
    PlaySfx(INGAME_SFX::CANCEL);
    DoEvent(EVENT::SelectMusic);
  }
}

void IngameView::AppSuspend() {
  IsSuspended = true;
  // Before the play is running only the flag is kept; GameFireRun() finds it and pauses right
  // after the start.
  if (State != STATE::Running) return;
  if (IsCustomMode) {
    Pause();
  } else if (!PopupGameOverShown) {
    OpenPausePopup();
  }
}

void IngameView::AppResume() {
  IsSuspended = false;
  if (State != STATE::Running) return;
  if (IsCustomMode) {
    Resume();
  } else {
    // A normal play doesn't go on by itself when the app returns: it stays paused until the player
    // resumes from the menu.
    Pause();
  }
}

void IngameView::Unload() {
  if (Instance != this) return;
  Instance = nullptr;
  // Must run while the sequencer and the handle still exist, as it stops both; the objects are
  // closed and dropped after it.
  Stop();
  if (Sequencer) Sequencer->Close();
  Sequencer.reset();
  if (Context) Context->Close();
  Context.reset();
  for (auto& sfx : PreloadedIngameSfxs) {
    if (sfx) sfx->Close();
    sfx.reset();
  }
  if (Audio) Audio->Close();
  Audio.reset();
  AudioHandle = -1;
  PlayNoteCount = 0;
  BottomNotes.clear();
  LongNotes.clear();
  RenderNoteBuffer.clear();
  LongL.reset();
  LongR.reset();
  // The lanes point at touches, and those pointers must not stay behind for a later load.
  for (TrackInfo& track : TrackInfos) track.Touch = nullptr;
  // Cleared after the lists above, which refer to these notes.
  Notes.clear();
  engine::Input::SetKeyFingers(nullptr, 0);
}

}  // namespace gn
