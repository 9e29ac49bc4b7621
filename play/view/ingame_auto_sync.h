#pragma once
// The timing calibration: a play of the short calibration chart in which the
// player first touches its eight notes without calibration while eight
// markers show where each touch fell; the one offset computed from them
// (positive = late) is then applied to a second play and stored as the
// device's calibration, or, when the touches disagree, the player can try
// again or skip. Up to two outlying measurements are ignored; the rest must
// lie within 0.2 s.
//
// The controller is a kit view that the play's loading builds (see
// IngameLoadingAsyncAutoSyncObj) and that moves itself under the play view
// once the play scene is open; its panels, markers and buttons are built by
// BuildAutoSync.

#include <array>
#include <cstdint>
#include <vector>

#include "app/ui/view.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"

namespace gn {

class IngameView;
class KitCollider;
class UIAtlas;
class UINumber;
class UIPanel;

class IngameAutoSync : public engine::ComponentOf<IngameAutoSync, NView> {
 public:
  static constexpr int32_t kMarkerCount = 8;
  // A measurement beyond this (or a miss) does not count.
  static constexpr float kValidSecMax = 0.2f;
  // The spread the counted measurements must stay below, and the offset's bounds.
  static constexpr float kSpreadMax = 0.2f;
  static constexpr float kOffsetMax = 0.2f;
  // A marker runs during the last eighth of its note's approach.
  static constexpr float kMarkerRunFrom = 0.875f;
  // How far a marker moves a frame while the markers gather on the line.
  static constexpr float kGatherStep = 0.5f;

  enum class STATE : int32_t {
    Step0_Initial = 0,
    Step1_CheckYourRhythm = 1,
    Step1_CheckYourRhythmReady = 2,
    Step2_DefaultPlay = 3,
    Step3_Wait = 4,
    Step3_WaitFinally = 5,
    Step4_1_Nice = 6,
    Step4_2_Bad = 7,
    Step6_SyncPlay = 8,
    Step7_SyncWait = 9,
    Step8_Great = 10,
  };

  // One marker: its objects, its measurement and its timing label.
  struct SyncNote {
    engine::Ref<engine::GameObject> Base, Note, Stop, Check, Timing, TimingSign;
    engine::Ref<UINumber> TimingPos, TimingNeg;
    float DeltaSec = 0;  // the last measured offset, kept when a later one is invalid
    bool IsValid = false;
    bool IsTimingAppear = false;
    // The label: the sign, the whole seconds and the hundredths cut toward zero.
    bool TimingNegative = false;
    int32_t TimingWhole = 0;
    int32_t TimingHundredths = 0;

    void SetPos(float t01);
    float PosY() const;
    void SetPosY(float y);
    void Hide() { Show(false, false, false); }
    void ShowNote() { Show(true, false, false); }
    void ShowStop() { Show(false, true, false); }
    void ShowCheck() { Show(false, false, true); }
    bool IsNoteShown() const;
    bool IsStopShown() const;
    bool IsCheckShown() const;
    void PlayTimingAppear(float d);
    void PlayTimingDisappear();
    void SetInvalid() { IsValid = false; }

   private:
    void Show(bool note, bool stop, bool check);
  };
  struct DistanceInfo {
    float Start = 0;
    float End = 0;
    float Distance = 0;
  };

  // The step panels and their parts.
  engine::Ref<UIPanel> Panel;
  engine::Ref<engine::GameObject> Step1, Step3, Step4_1, Step4_2, Step8;
  engine::Ref<engine::GameObject> Step1Touch, Step1TouchText;
  // The step texts by language: English, koKR, esES.
  std::array<engine::Ref<engine::GameObject>, 3> Step1TouchSync, Step4_1Text, Step4_2Text, Step8Text;
  engine::Ref<KitCollider> Step4_2SkipBoxCollider, Step8BoxCollider;
  engine::Ref<engine::GameObject> TotalSync, TotalSyncSign;
  engine::Ref<UINumber> TotalSyncPos, TotalSyncNeg;
  // Local y of a marker at the start of its run and at the judgement line.
  float SyncStart_ = 220;
  float SyncCenter_ = -230;
  static inline float SyncStart = 220;
  static inline float SyncCenter = -230;

  std::array<SyncNote, kMarkerCount> SyncNotes{};
  std::vector<const SyncNote*> SortedSyncNotes;
  std::vector<DistanceInfo> Distances;
  float TotalSyncSec = 0;
  float AutoSyncWaitingStartSec = 0;
  int32_t AutoSyncWaitingStep = 0;
  bool IsAutoSyncSucceed = false;
  bool IsTutorialNotRequestLeague = true;

  IngameAutoSync();
  IngameAutoSync(const IngameAutoSync& other);

  STATE State() const { return state_; }
  void SetState(STATE state);
  // Shows one step's panel; the kit's touches are on only where buttons show.
  void SetStep(int32_t step);
  void SetLanguage(Language language);

  // The buttons, and the back key in sync mode.
  void OnTouchToStart();
  void OnReplayAndSyncApply();
  void OnReset();
  void OnNext();
  void OnBack();

  // The offset from the markers: 0 and a failure with more than two invalid.
  void CalculateTotalSyncSec();
  void AppearTotalSync(bool isGood);
  void ClearSyncNotes();
  void DisappearSyncNoteTimings();
  // Ascending offsets: 1 when l is greater, -1 when smaller, else 0.
  static int32_t SyncNoteSortComparer(const SyncNote& l, const SyncNote& r);

  // One frame of the play's tracking and of the markers' gathering; true
  // from the first frame in which every marker is on the line.
  void TrackNotes(const IngameView& view);
  bool GatherNotes();

  void Awake() override;
  void Start() override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  void EnterStep1();
  void UpdatePlay(STATE next);
  void RaiseTutorialLeague();
  void LeaveToNext();

  STATE state_ = STATE::Step0_Initial;
  bool nextPressed_ = false;
};

// Builds the calibration's panels, markers and buttons under `parent` with
// the play atlas and returns the controller.
IngameAutoSync* BuildAutoSync(engine::Transform* parent, UIAtlas* atlas);

}  // namespace gn
