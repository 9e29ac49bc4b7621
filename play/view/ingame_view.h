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

#include "play/view/note.h"
#include "play/view/score_data.h"

namespace gn {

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

    // A used lane becomes Idle and drops its touch.
    void Clear() {
      if (State != TRACK_STATE::None) State = TRACK_STATE::Idle;
      Touch = nullptr;
    }
  };
  static constexpr int32_t TRACK_MAX_NUM = 13;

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
      EnableNetwork, EnableCollectEvent, IsCustomMode, IsTutorialPlay, IsSyncMode, IsLogin, IsInvincible,
      IsTutorialNext;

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
  void PlaySfx(INGAME_SFX sfx);
  void RenderFeverAndLifeGauge();
  void RenderTopScore();
  void PlayRaveComplete(int32_t bonus);
  void OnGameOver();

 private:
  int32_t CardPosition(int32_t offset) const;
  const IngameCard* FrontCard() const;
};

}  // namespace gn
