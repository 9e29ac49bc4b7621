#pragma once
// The play view. Its rules are split by concern into their own sources:
// ingame_view_score.cpp holds the combo, life, fever, game-over and card
// rotation rules. What those rules ask of the renderer, the sounds and the
// end of the play goes through the view's own operations below, which record
// the request in `Outbox` for the frame loop to carry out.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/ui/view.h"
#include "foundation/fixed_pool.h"
#include "native/audio/tune_weave_cs.h"
#include "native/chart_sequencer/qsv_context.h"
#include "native/chart_sequencer/qsv_sequencer.h"
#include "platform/engine/core/object.h"
#include "platform/engine/input/key_code.h"
#include "play/loading/ingame_note_rules.h"
#include "play/view/ingame_paused.h"
#include "play/view/note.h"
#include "play/view/score_data.h"
#include "play/view/song_clock.h"

namespace gn {

class IngameLoadingDatas;

class IngameRenderer;
class IngameThemeBonus;
struct WaitData;

class IngameView {
 public:
  enum class FEVER : int32_t {
    LifeGauge = 0,
    Begin = 1,
    Fever = 2,
    FeverEx = 3,
    FeverEx2 = 4,
    FeverFinal = 5,
    FeverMaxNum = 6
  };
  enum class EVENT : int32_t {
    Clear = 0,
    Gameover = 1,
    Lobby = 2,
    SelectMusic = 3,
    Retry = 4,
    DeprecatedInterface_SendLeague = 5,
    DeprecatedInterface_ClearTutorial = 6,
    ForceClear = 7
  };
  enum class INGAME_SFX : int32_t {
    RAVE1 = 0, RAVE2 = 1, RAVE3 = 2, RAVE4 = 3, RAVEFAIL = 4, PAUSE = 5,
    RESUMEBEEP = 6, SELECT = 7, CANCEL = 8, GAMEOVER = 9, GEMOBTAIN = 10, MaxNum = 11
  };
  enum class DIFFICULT_MODE : int32_t { Easy = 0, Normal = 1, Hard = 2 };

  // The state of one lane channel (0 to 12) and the finger holding it.
  struct TrackInfo {
    enum class TRACK_STATE : int32_t {
      None = -1,     // not a lane of the key mode
      Idle = 0,
      UseBegan = 1,  // touched this frame
      UseMoved = 2,  // a finger slid in this frame
      Use = 3,       // held
      Lost = 4,      // the finger left the lane
      End = 5,       // the finger lifted this frame
      UseOnetime = 6
    };
    TRACK_STATE State = TRACK_STATE::None;
    IngameTouch* Touch = nullptr;  // not owned: a record of the touch pool
    // Chart second of the event that set the state (a press, a slide in, a lift).
    float EventSec = 0;

    // A used lane becomes Idle and drops its touch.
    void Clear() {
      if (State != TRACK_STATE::None) State = TRACK_STATE::Idle;
      Touch = nullptr;
    }
  };
  static constexpr int32_t TRACK_MAX_NUM = 13;
  static constexpr int32_t MUSIC_START_ID = 31;
  static constexpr int32_t TOUCH_MAX_NUM = 16;
  static constexpr int32_t RENDER_NOTE_BUFFER_NUM = 1024;
  static constexpr int32_t VIEW_EVENT_CAPACITY = 256;

  enum class STATE : int32_t {
    Waiting = 0, Idle = 1, ReadyToStart = 2, Intro = 3, DelayTime = 4, Running = 5, Stopped = 6,
    EndingRaveFinal = 7, Ending = 8
  };
  enum class MODE : int32_t { Unknown = -1, _4K = 104, _7K = 107, _13K = 113 };

  // Judgement windows (seconds early, late) and rates.
  static constexpr float SEC_JUDGEMENT_FRONT = 0.3f, SEC_JUDGEMENT_REAR = 0.3f;
  static constexpr float SEC_JUDGEMENT_FRONT_LONG = 0.2f, SEC_JUDGEMENT_REAR_LONG = 0.2f;
  static constexpr float SEC_JUDGEMENT_FRONT_LONGEND = 0.3f, SEC_JUDGEMENT_REAR_LONGEND = 0.3f;
  static constexpr std::array<float, 2> RATE_JUDGEMENTS{0.00001f, 0.5f};  // lowest Good, lowest Perfect
  static constexpr float RATE_JUDGEMENT_SPERFECT_X_POS_DISTANCE = 31.8f;
  static constexpr float DefaultNoteSyncSec = 0.08f;
  static constexpr float DefaultCalibrationSec = 0.1f;
  // The longest random wait before the song starts, in milliseconds.
  static int32_t DelayMillisecondsMax;
  // Drawing and judging offsets from the stored settings.
  static float NoteSyncSec();
  static float CalibrationSec();

  // A lane collider of the play screen: its local position and size.
  struct LaneCollider {
    engine::Vector2 Position;
    engine::Vector2 Size;
  };

  // The fever table of one play, in single precision as the game computes it.
  class FeverTableData {
   public:
    explicit FeverTableData(int32_t noteCount);
    int32_t FeverCount = 0;
    std::array<double, 6> FeverLevelPoint{};  // gauge needed to leave each level
    std::array<double, 6> FeverLevelBonus{};  // rave bonus rate of each level
  };

  // One deck member's card as the play uses it.
  struct IngameCard {
    int32_t Grade = 0;
    int32_t Level = 0;
    int32_t Score = 0;   // score points
    int32_t Energy = 0;  // life points
    bool IsRaveBonusEffect = false;
  };

  // Tuning values (applied with the master data).
  static double JudgementScoreMiss, JudgementScoreGood, JudgementScorePerfect, JudgementScoreSuperPerfect;
  static double FeverLevel_1_Score, FeverLevel_2_Score, FeverLevel_3_Score, FeverLevel_4_Score;
  static int32_t FeverLevelEnterCount;
  static float FeverLevel_1_Enter, FeverLevel_2_Enter, FeverLevel_3_Enter, FeverLevel_4_Enter, FeverLevel_5_Enter;
  static float BaseFeverNoteCount;
  static float LifeGaugeMax;
  static float LifeGaugeEasyPenalty, LifeGaugeEasyRecover, LifeGaugeEasyCardPenalty, LifeGaugeEasyCardRecover;
  static float LifeGaugeNormalPenalty, LifeGaugeNormalRecover, LifeGaugeNormalCardPenalty,
      LifeGaugeNormalCardRecover;
  static float LifeGaugeHardPenalty, LifeGaugeHardRecover, LifeGaugeHardCardPenalty, LifeGaugeHardCardRecover;
  static float JudgementLifeGood, JudgementLifePerfect, JudgementLifeSuperPerfect;
  // By judgement; filled when a play view is made.
  static std::array<float, 4> JudgementLifeRate;
  // Measures per card of the rotation.
  static int32_t CardRotation;

  // Play switches, set by the loading scene before every play.
  static bool EnableHud, EnableLeftHud, EnableRightHud, EnableMiss, EnableJudgement, EnableCoolbomb,
      EnableCoolbombLong, EnableNoteGuide, EnableCardData, EnableCardBonus, EnableCardAction, EnableCardChange,
      EnableTopScore, EnableMission, EnableRaveAndGauge, EnableRaveFx, EnableRaveParticle, EnableThemeBonus,
      EnableNetwork, EnableCollectEvent, EnableAnalytics, IsCustomMode, IsTutorialPlay, IsSyncMode, IsLogin,
      IsInvincible, IsTutorialNext;

  // Life and fever state of the running play (one play at a time).
  static float CurrentLifeGauge;
  static double CurrentLifeGaugeNormalized;
  static int32_t CurrentLifeGaugeCardPoint;
  static FEVER CurrentFeverState;
  static double CurrentFeverGauge;
  static double CurrentFeverGaugeNormalized;
  static int32_t CurrentFeverCount;
  static double CurrentRaveBonusRate;
  static int32_t CurrentCardTier;

  // Requests the rules make of the renderer, the sounds and the play's end,
  // left here for the frame loop. Counters and last values only: no request
  // allocates.
  struct Outbox {
    int32_t sfxPlayed = 0;
    INGAME_SFX lastSfx = INGAME_SFX::MaxNum;
    int32_t gaugeRenders = 0;
    FEVER gaugeState = FEVER::LifeGauge;
    double gaugeValue = 0;
    int32_t topScoreRenders = 0;
    int32_t raveCompletes = 0;
    int32_t raveCompleteBonus = 0;
    int32_t tierColourSets = 0;
    int32_t cardImageResets = 0;
    int32_t cardChanges = 0;
    int32_t gameOvers = 0;
  };

  // Fills the per-judgement rates from the tuning values as they stand.
  IngameView();
  ~IngameView();
  IngameView(const IngameView&) = delete;
  IngameView& operator=(const IngameView&) = delete;

  // The play view while one is loaded (set by its loading, cleared by Unload).
  static IngameView* Instance;

  // ---- Play data ----
  std::shared_ptr<QSV::QsvContext> Context;
  std::unique_ptr<QSV::QsvSequencer> Sequencer;
  QSV::QSVTempo Tempo{};
  int32_t SequenceType = 0;  // the chart summary's type (the key mode)
  std::unique_ptr<TuneWeaveCS> Audio;
  std::vector<std::shared_ptr<Note>> Notes;  // index = event id
  std::vector<Note*> BottomNotes;            // notes that may be touched this frame
  std::vector<std::shared_ptr<LongNoteInfo>> LongNotes;  // long notes in view
  std::vector<Note*> RenderNoteBuffer;                   // notes to draw this frame
  int32_t PlayNoteCount = 0;
  float Speed = 1;
  // Effect sounds by INGAME_SFX; an empty slot plays nothing.
  std::array<std::unique_ptr<TuneWeaveCS>, static_cast<size_t>(INGAME_SFX::MaxNum)> PreloadedIngameSfxs;
  engine::Ref<IngameRenderer> Renderer;

  // ---- Lanes (the layout sets the colliders and centres) ----
  std::vector<LaneCollider> TouchTrackRects4Key, TouchTrackRects7Key, TouchTrackRects13Key;
  std::array<LaneCollider, 2> TouchTrackRects4KeySide{}, TouchTrackRects7KeySide{}, TouchTrackRects13KeySide{};
  Rect2 TouchTrackArea;
  std::array<float, TRACK_MAX_NUM> TouchTrackCenter13Positions{};
  MODE Mode = MODE::Unknown;
  std::vector<Rect2> TouchTrackRects;
  std::array<Rect2, 2> TouchTrackSideRects{};
  int32_t TouchTrackStride = 1;
  std::array<TrackInfo, TRACK_MAX_NUM> TrackInfos{};
  std::array<int32_t, TRACK_MAX_NUM> TouchTrackJudgement{};
  // Device pixels to the play screen's local coordinates: local = pixel * scale + origin.
  engine::Vector2 PixelToLocalScale{1, 1};
  engine::Vector2 PixelToLocalOrigin{0, 0};
  // The pause button's hit rectangle.
  Rect2 BtnPauseCode;
  bool BtnPauseShown = true;
  bool BtnPauseEnabled = true;
  bool BtnPausePressed = false;

  Ext::Collection::AntiGC::FixedPool<IngameTouch> Touches;

  // ---- Developer switches and auto play (Parts 8.101, 8.103) ----
  // The tool version switches auto play on at loading; the game's flow keeps
  // both switches off.
  bool IsToolVer = false;
  bool IsTestMode = false;
  // Auto play: the two auto touches (ids 10001 and 10002) put on every note
  // as its drawing tick is reached. A benchmark or a developer switches it on
  // a loaded play with SetAutoPlay.
  static constexpr int32_t AUTO_TOUCH_ID_L = 10001, AUTO_TOUCH_ID_R = 10002;
  bool IsAutoPlay = false;
  IngameTouch AutoL, AutoR;
  void SetAutoPlay(bool on) { IsAutoPlay = on; }
  // Puts a free auto touch on the note's lane when its drawing tick is reached.
  void UpdateAutoPlay(Note& note, int32_t tick, float sec);

  // ---- Keys as fingers on a desktop ----
  // A row of keys, one a lane in lane order, held as fingers on the lane
  // centres of the touch layout: D F J K for 4 lanes, S D F Space J K L for
  // 7, Q W E R T Y U I O P [ ] \ for 13. Set by the loading (the key mode is
  // known then), taken away by Unload.
  static const std::vector<engine::KeyCode>& LaneKeys(MODE mode);
  void SetKeyLanes();
  // The screen point (pixels, origin bottom left) of a lane channel's centre
  // on the judgement line, moved by `offset` local units along it.
  engine::Vector2 LanePixel(int32_t channel, float offset = 0) const;

  int32_t ViewDuration = 0;
  float ComboDivision = 0;
  int32_t BeforePlayStartEventId = 0;
  std::shared_ptr<LongNoteInfo> LongL, LongR;

  // ---- Song ----
  // The sequencer's clock: the song's pace while it plays (installed at loading).
  SongClock Clock;
  void BindSongClock();
  int32_t AudioHandle = -1;
  bool IsAudioPlayStart = false;
  float AudioStartSec = 0;
  int32_t AudioSyncCheckFrame = 0;

  // ---- Play state ----
  STATE State = STATE::Waiting;
  bool IsLoaded = false;
  bool IsPaused = false;
  bool IsSuspended = false;
  bool IsUsingThemeBonus = false;
  int32_t ForceClear = 0;
  int64_t lastTime = 0;  // server-synchronised milliseconds at the start of the wait
  int32_t delayTime = 0;
  int32_t tickPrev = 0;
  float tickRealPrev = 0;
  int32_t tickRoundPrev = 0;
  float secPrev = 0, beat01Prev = 0, measure01Prev = 0, measurePrev = 0;
  // Engine-clock time of the previous frame, for the touches' event seconds.
  int64_t framePrevMicros = 0;

  // ---- Counters handed on at the end ----
  std::array<int32_t, 4> JudgementCount{};
  std::array<std::array<int32_t, 4>, 2> SpecialJudgementCount{};
  int32_t LongExceptCount = 0;
  int32_t RehearsalMissCount = 0;
  // Whether the rehearsal panel is shown; its counters rise only then.
  bool IsRehearsalPanelShown = false;

  // ---- Overlays ----
  // The deck intro of the play screen (found beside the renderer at loading)
  // and the deck's theme level it opens with (0 none, 1 to 3).
  engine::Ref<IngameThemeBonus> PopupThemeBonus;
  int32_t LoadedRaveBonus = 0;
  IngamePaused PopupPause;
  bool PopupPanelShown = false;
  bool PopupPauseShown = false;          // the pause menu is active
  bool PopupPauseLobbyConfirm = false;  // the leave confirmation of the pause menu
  bool PopupPauseContinueShown = false;
  bool PopupGameOverShown = false;
  int32_t PauseContinueAudioHandle = -1;
  int32_t PauseContinueAudioHandleUniqueKey = -1;
  std::shared_ptr<WaitData> PauseContinueHandle;
  bool TouchProcessing = false;  // the sprite kit's own touch processing
  std::function<void()> SyncModeOnBackDel;

  // The play's events (EVENT keys) go out through this table.
  EventTable<engine::GameObject*> Events;
  void DoEvent(EVENT e) const { Events.Do(static_cast<int32_t>(e), nullptr); }

  // ---- Lanes and times ----
  void LoadTrackInfo(int32_t startTick);
  void LoadViewDuration();
  void ResyncNotes();
  float AudioSyncSec() const;
  void ApplyBluetoothShift(float delaySec);
  void UpdateViewNotes(int32_t tick, float tickReal, int32_t tickRound, float sec, float deltaSec, float beat01,
                       bool isSeek);
  void UpdateAudioSync();

  // ---- Input and judgement ----
  void UpdateInput(bool trackEnabled, float sec);
  void MakeIngameTouches(float sec);
  bool ContainsTrack(IngameTouch& touch, float sec);
  void UpdateInputParse(IngameTouch& touch);
  void ContainsGUI(const IngameTouch& touch);
  static float GetRate(float sec, float noteSec, float frontSec, float rearSec);
  static float GetRate(float sec, float noteSec) { return GetRate(sec, noteSec, SEC_JUDGEMENT_FRONT, SEC_JUDGEMENT_REAR); }
  static float GetRateLong(float sec, float noteSec) {
    return GetRate(sec, noteSec, SEC_JUDGEMENT_FRONT_LONG, SEC_JUDGEMENT_REAR_LONG);
  }
  static float GetRateLongEnd(float sec, float noteSec) {
    return GetRate(sec, noteSec, SEC_JUDGEMENT_FRONT_LONGEND, SEC_JUDGEMENT_REAR_LONGEND);
  }
  static Note::JUDGEMENT CheckJudgementByTiming(float rate);
  bool CheckJudgementByPosition(int32_t channelId, const TrackInfo& trackInfo) const;
  bool UpdateNoteJudgement(int32_t tick, float sec, Note& note);
  void OnMiss(Note& note, int32_t tick, bool isEffect);
  int32_t UpdateLongTouch(int32_t tick, float sec, float deltaSec, LongNoteInfo& longInfo);

  // ---- The play's order ----
  // The play scene's load: the loading record's objects when the record is
  // complete (a fever table is set), else the stand-alone path with
  // `StandaloneOptions`. The record is left empty either way that took it.
  IngameLoadingDatas* LoadingDatas = nullptr;
  IngameStandaloneLoader::Options StandaloneOptions;
  bool Load();
  // Takes over charts, notes and the song, then resets (the last loading step).
  void LoadLastSetup();
  void Reset();
  void Update();  // one state step, once per frame
  void GameInit() { State = STATE::Waiting; }
  void GameReady();
  void GameStart();
  void OnDelayTime();
  void GameFireRun();
  void UpdateGame();
  void Play(float sec);
  void Pause();
  void Resume();
  void Stop();
  void OnEnd();
  void OnClose();
  void ForceStageClear();
  void OnPauseButton();
  void OpenPausePopup();
  void OnClickResume();
  void OnClickLobbyCheck();
  void OnClickLobby();
  void OnClickRetry();
  void OnClickSelectMusic();
  void OnBack();
  void AppSuspend();
  void AppResume();
  void ShowGameOverPopup();
  void Unload();

  // Play data handed over by the loading.
  std::shared_ptr<ScoreData> Score;
  std::shared_ptr<FeverTableData> FeverTable;
  std::vector<std::optional<IngameCard>> Cards;  // by member index; empty entries allowed
  std::vector<int32_t> CardRandomList;           // member indices in play order
  int32_t CardIndexer = 0;
  bool IsCardChanging = false;
  bool CardChangeFinished = false;  // set when the renderer's card change has played
  DIFFICULT_MODE Difficult = DIFFICULT_MODE::Easy;
  // Second of the chart's last note and the sequencer's current second.
  float LastNoteSec = 0;
  float CurrentSec = 0;
  bool IsGameOver = false;

  float LifeGauge = 0;  // life maximum of this view
  float LifeGaugeMissPenalty = 0, LifeGaugeRecover = 0, LifeGaugeCardPenalty = 0, LifeGaugeCardRecover = 0;
  uint32_t ComboCount = 0;
  uint32_t ComboCountMax = 0;
  std::array<int32_t, 4> LongNoteCombo{};

  Outbox outbox;

  // The life values of the play's difficulty.
  void LoadLifeConstants();
  // The start of a play: full life, the front card's values, Begin.
  void ResetLifeAndFever();

  // Whether a judgement step's combos count: not for a note judged before
  // with an unchanged judgement whose long note was ever released or missed.
  static bool IsComboCounted(const Note& note, bool judgedBefore, Note::JUDGEMENT previous);
  void AddCombo(uint32_t count);
  void ResetCombo() { ComboCount = 0; }

  void CalcLifeAndFeverState(Note::JUDGEMENT judge);
  void SetFeverState(FEVER fever, bool usingSfx);
  void SetLifeGaugeState();
  void UpdateFeverGaugeNormalized();
  static bool IsLifeMax() { return CurrentLifeGaugeNormalized == 1.0; }
  static double CurrentGaugeNormalized();
  static bool IsGameOverReachability();

  void UpdateCard(bool isPlaying, float measure, float sec);
  void SetCardInfo();
  void ResetCardImage();
  int32_t CardFrontIndex() const;
  int32_t CardRearIndex() const;
  int32_t CardTempIndex() const;

  // The view's own operations toward the renderer, sounds and the play's end.
  // Answers the play id, -1 when nothing plays.
  int32_t PlaySfx(INGAME_SFX sfx);
  void RenderFeverAndLifeGauge();
  void RenderTopScore();
  void PlayRaveComplete(int32_t bonus);
  void OnGameOver();

 private:
  int32_t CardPosition(int32_t offset) const;
  float RearWindow(const Note& note) const;
  void SetTrack(int32_t channel, TrackInfo::TRACK_STATE state, IngameTouch* touch);
  void ReleaseTrack(int32_t channel);
  void RaiseRehearsalCount(Note::JUDGEMENT judge);
  void EndNote(Note& note);
  bool IsLongPartEligible(const Note& note) const;
  void StartSong(const Note& note, float sec);
  void EmptyRenderPass();
  void StopPauseContinue();

  const IngameCard* FrontCard() const;
};

}  // namespace gn
