/*
 * Runs the calibration play as a state machine: the player hits notes, the timing errors are
 * measured, and an offset is computed and tried in a second play. SetState does the work of
 * entering a state, Update polls for the moment to leave it, and the button handlers move on from
 * states that wait for the player. During a play, TrackNotes ties markers to the notes of the
 * IngameView and stores each valid hit's error in its marker. GatherNotes then draws the markers
 * to the centre, and CalculateTotalSyncSec turns their errors into one offset. That offset reaches
 * Setting when the player applies it, and every change of the calibration is followed by
 * ResyncNotes so that the view's notes match it.
 */
#include "play/view/ingame_auto_sync.h"

#include <algorithm>
#include <cmath>

#include "app/sprite_ui/core/kit_collider.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "app/sprite_ui/core/ui_panel.h"
#include "app/sprite_ui/sprites/ui_number.h"
#include "app/ui/fade.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/wait.h"
#include "engine/time/time.h"
#include "features/settings/setting.h"
#include "play/render/ingame_renderer.h"
#include "play/view/ingame_view.h"
#include "play/view/note.h"

namespace gn {

namespace {

// The seconds of the two pauses before the result shows.
constexpr float kWaitCalculateSec = 0.25f;
constexpr float kWaitResultSec = 0.5f;
constexpr float kNextFadeSec = 0.6f;
constexpr float kNextFadeDepth = -100;
// Long enough never to run out: the wait ends when the play scene is ready.
constexpr float kTutorialWaitSec = 1e8f;

// A missing object counts as hidden. The test reads the object's own flag, so a hidden parent
// makes no difference.
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
void ShowIf(const engine::Ref<engine::GameObject>& go, bool on) { SetActiveIfDifferent(go.get(), on); }

// A label's sign, whole seconds and hundredths (cut toward zero).
void ShowSeconds(float d, const engine::Ref<engine::GameObject>& sign, UINumber* whole, UINumber* hundredths) {
  // The sign is shown apart because the digits are unsigned. For -1.257 the sign goes on, whole
  // gets 1 and hundredths gets 25, not 26.
  const float a = std::fabs(d);
  const float w = std::trunc(a);
  ShowIf(sign, d < 0);
  if (whole) whole->SetValue(static_cast<uint32_t>(w));
  if (hundredths) hundredths->SetValue(static_cast<uint32_t>(std::trunc((a - w) * 100)));
}

}  // namespace

// ---- the markers ----

void IngameAutoSync::SyncNote::SetPos(float t01) { SetPosY(SyncStart + (SyncCenter - SyncStart) * t01); }

// Without a Base the marker reports the start position, and SetPosY does nothing.
float IngameAutoSync::SyncNote::PosY() const { return Base ? Base->transform()->localPosition().y : SyncStart; }

void IngameAutoSync::SyncNote::SetPosY(float y) {
  if (!Base) return;
  engine::Vector3 p = Base->transform()->localPosition();
  p.y = y;
  Base->transform()->SetLocalPosition(p);
}

void IngameAutoSync::SyncNote::Show(bool note, bool stop, bool check) {
  ShowIf(Note, note);
  ShowIf(Stop, stop);
  ShowIf(Check, check);
}

bool IngameAutoSync::SyncNote::IsNoteShown() const { return Shown(Note); }
bool IngameAutoSync::SyncNote::IsStopShown() const { return Shown(Stop); }
bool IngameAutoSync::SyncNote::IsCheckShown() const { return Shown(Check); }

// Stores the error of a valid hit and shows it: negative is early, positive is late. DeltaSec and
// IsValid are what CalculateTotalSyncSec reads later, while the whole and hundredths repeat what
// the label displays.
void IngameAutoSync::SyncNote::PlayTimingAppear(float d) {
  TimingNegative = d < 0;
  const float a = std::fabs(d);
  const float whole = std::trunc(a);
  TimingWhole = static_cast<int32_t>(whole);
  TimingHundredths = static_cast<int32_t>(std::trunc((a - whole) * 100));
  ShowSeconds(d, TimingSign, TimingPos.get(), TimingNeg.get());
  ShowIf(Timing, true);
  IsValid = true;
  DeltaSec = d;
  IsTimingAppear = true;
}

// Hides the label but keeps DeltaSec and IsValid. The wait states call this before the offset is
// computed, so clearing the measurement here would lose it.
void IngameAutoSync::SyncNote::PlayTimingDisappear() {
  ShowIf(Timing, false);
  IsTimingAppear = false;
}

// ---- the controller ----

IngameAutoSync::IngameAutoSync() {
  // Space is taken once, as clear() keeps a vector's capacity. Sorted neighbours form one gap
  // fewer than there are markers.
  SortedSyncNotes.reserve(kMarkerCount);
  Distances.reserve(kMarkerCount - 1);
}

// A copy measures afresh: the sorted list points into its own markers.
IngameAutoSync::IngameAutoSync(const IngameAutoSync& other)
    : engine::ComponentOf<IngameAutoSync, NView>(other),
      Panel(other.Panel),
      Step1(other.Step1),
      Step3(other.Step3),
      Step4_1(other.Step4_1),
      Step4_2(other.Step4_2),
      Step8(other.Step8),
      Step1Touch(other.Step1Touch),
      Step1TouchText(other.Step1TouchText),
      Step1TouchSync(other.Step1TouchSync),
      Step4_1Text(other.Step4_1Text),
      Step4_2Text(other.Step4_2Text),
      Step8Text(other.Step8Text),
      Step4_2SkipBoxCollider(other.Step4_2SkipBoxCollider),
      Step8BoxCollider(other.Step8BoxCollider),
      TotalSync(other.TotalSync),
      TotalSyncSign(other.TotalSyncSign),
      TotalSyncPos(other.TotalSyncPos),
      TotalSyncNeg(other.TotalSyncNeg),
      SyncStart_(other.SyncStart_),
      SyncCenter_(other.SyncCenter_),
      SyncNotes(other.SyncNotes) {
  // SortedSyncNotes holds pointers to markers, so copying it would leave the copy pointing into
  // the other object. The running state isn't copied either; a new field that a copy must keep has
  // to be added to the list above.
  SortedSyncNotes.reserve(kMarkerCount);
  Distances.reserve(kMarkerCount - 1);
}

// References are listed by hand, grouped by type. A new one must be added here as well, or the
// visitor won't see it.
void IngameAutoSync::VisitRefs(engine::RefVisitor& v) {
  v(Panel);
  for (auto* r : {&Step1, &Step3, &Step4_1, &Step4_2, &Step8, &Step1Touch, &Step1TouchText, &TotalSync, &TotalSyncSign})
    v(*r);
  for (auto* set : {&Step1TouchSync, &Step4_1Text, &Step4_2Text, &Step8Text})
    for (auto& r : *set) v(r);
  v(Step4_2SkipBoxCollider);
  v(Step8BoxCollider);
  v(TotalSyncPos);
  v(TotalSyncNeg);
  for (SyncNote& n : SyncNotes) {
    for (auto* r : {&n.Base, &n.Note, &n.Stop, &n.Check, &n.Timing, &n.TimingSign}) v(*r);
    v(n.TimingPos);
    v(n.TimingNeg);
  }
}

// Clears the static tutorial flag, which could still be set from an earlier play and would make
// LeaveToNext skip its wait. The language texts stay hidden until SetLanguage picks one.
void IngameAutoSync::Awake() {
  IngameView::IsTutorialNext = false;
  for (auto* set : {&Step1TouchSync, &Step4_1Text, &Step4_2Text, &Step8Text})
    for (auto& r : *set) ShowIf(r, false);
}

void IngameAutoSync::Start() {
  // The markers read these two static values, so they must be set before the first state change
  // places a marker.
  SyncStart = SyncStart_;
  SyncCenter = SyncCenter_;
  SetState(STATE::Step0_Initial);
}

int32_t IngameAutoSync::SyncNoteSortComparer(const SyncNote& l, const SyncNote& r) {
  return l.DeltaSec > r.DeltaSec ? 1 : l.DeltaSec < r.DeltaSec ? -1 : 0;
}

void IngameAutoSync::CalculateTotalSyncSec() {
  const auto valid = std::count_if(SyncNotes.begin(), SyncNotes.end(), [](const SyncNote& n) { return n.IsValid; });
  // Counted from the fixed number of markers.
  if (kMarkerCount - valid > 2) {
    TotalSyncSec = 0;
    IsAutoSyncSucceed = false;
    return;
  }
  SortedSyncNotes.clear();
  // The list holds pointers, so sorting leaves SyncNotes in the order that TrackNotes relies on.
  for (const SyncNote& n : SyncNotes) SortedSyncNotes.push_back(&n);
  std::stable_sort(SortedSyncNotes.begin(), SortedSyncNotes.end(),
                   [](const SyncNote* l, const SyncNote* r) { return SyncNoteSortComparer(*l, *r) < 0; });
  Distances.clear();
  for (size_t k = 1; k < SortedSyncNotes.size(); ++k) {
    const float a = SortedSyncNotes[k - 1]->DeltaSec, b = SortedSyncNotes[k]->DeltaSec;
    Distances.push_back({std::min(a, b), std::max(a, b), std::max(a, b) - std::min(a, b)});
  }
  // The two largest gaps go, the first of equal ones first.
  for (int pass = 0; pass < 2 && !Distances.empty(); ++pass) {
    size_t best = 0;
    // The strict comparison keeps the earlier of two equal gaps as the one to remove.
    for (size_t i = 1; i < Distances.size(); ++i)
      if (Distances[i].Distance > Distances[best].Distance) best = i;
    Distances.erase(Distances.begin() + static_cast<std::ptrdiff_t>(best));
  }
  if (Distances.empty()) {
    TotalSyncSec = 0;
    IsAutoSyncSucceed = false;
    return;
  }
  // The spread runs from the start of the first gap kept to the end of the last. A gap removed
  // between two kept ones therefore doesn't narrow it.
  const float spread = Distances.back().End - Distances.front().Start;
  // A spread of exactly kSpreadMax fails. A failure sets the offset to 0, and a success is limited
  // to kOffsetMax in both directions.
  IsAutoSyncSucceed = spread < kSpreadMax;
  TotalSyncSec =
      IsAutoSyncSucceed ? std::clamp(Distances.front().Start + spread * 0.5f, -kOffsetMax, kOffsetMax) : 0.0f;
}

// Shows TotalSyncSec as it stands, so CalculateTotalSyncSec must have run before.
// Step3_WaitFinally sees to that.
void IngameAutoSync::AppearTotalSync(bool /*isGood*/) {
  ShowSeconds(TotalSyncSec, TotalSyncSign, TotalSyncPos.get(), TotalSyncNeg.get());
  ShowIf(TotalSync, true);
}

// Needed before another play: TrackNotes skips a marker whose Stop is shown, and GatherNotes
// counts one whose Check is shown as done.
void IngameAutoSync::ClearSyncNotes() {
  for (SyncNote& n : SyncNotes) {
    n.SetPos(0);
    n.Hide();
  }
}

void IngameAutoSync::DisappearSyncNoteTimings() {
  for (SyncNote& n : SyncNotes) n.PlayTimingDisappear();
}

// Shows the panel of a step, hides the others and switches UI touch to match. 41 and 42 are the
// good and bad results of step 4, and 3 and 7 share one panel. Steps 2 and 6 have no panel and
// turn touch off during the play; a number without a row has the same effect.
void IngameAutoSync::SetStep(int32_t step) {
  struct Row {
    int32_t step;
    engine::Ref<engine::GameObject> IngameAutoSync::*panel;
    bool touch;
  };
  const Row rows[] = {{1, &IngameAutoSync::Step1, true},    {2, nullptr, false},
                      {6, nullptr, false},                  {3, &IngameAutoSync::Step3, false},
                      {7, &IngameAutoSync::Step3, false},   {41, &IngameAutoSync::Step4_1, true},
                      {42, &IngameAutoSync::Step4_2, true}, {8, &IngameAutoSync::Step8, true}};
  const Row* shown = nullptr;
  for (const Row& r : rows)
    if (r.step == step) shown = &r;
  // Panels are compared as member pointers, so a row without a panel matches none of them and all
  // five are hidden.
  for (auto panel : {&IngameAutoSync::Step1, &IngameAutoSync::Step3, &IngameAutoSync::Step4_1,
                     &IngameAutoSync::Step4_2, &IngameAutoSync::Step8})
    ShowIf(this->*panel, shown && shown->panel == panel);
  UICamera::SetEnableProcessTouch(shown && shown->touch);
}

void IngameAutoSync::SetLanguage(Language language) {
  // The index is the place of the text within each set: 1 for Korean, 2 for Spanish and 0 for any
  // other language. The order of the objects in the four sets has to agree with it.
  const size_t shown = language == Language::koKR ? 1 : language == Language::esES ? 2 : 0;
  for (auto* set : {&Step1TouchSync, &Step4_1Text, &Step4_2Text, &Step8Text})
    for (size_t i = 0; i < set->size(); ++i) ShowIf((*set)[i], i == shown);
}

// ---- states ----

void IngameAutoSync::SetState(STATE state) {
  // The entry work below runs on every call, also when the state is set again to the same value.
  // Work that has to repeat each frame belongs in Update.
  state_ = state;
  IngameView* view = IngameView::Instance;
  switch (state) {
    case STATE::Step0_Initial: break;
    case STATE::Step1_CheckYourRhythm: EnterStep1(); break;
    case STATE::Step1_CheckYourRhythmReady:
      ShowIf(Step1Touch, true);
      ShowIf(Step1TouchText, true);
      break;
    case STATE::Step2_DefaultPlay:
      SetStep(2);
      if (view) view->GameFireRun();
      break;
    case STATE::Step3_Wait:
      SetStep(3);
      DisappearSyncNoteTimings();
      break;
    case STATE::Step3_WaitFinally:
      // Both pauses are measured from this one moment, so the result shows about 0.5 s after it
      // and not 0.75 s.
      AutoSyncWaitingStartSec = engine::Time::time();
      AutoSyncWaitingStep = 0;
      break;
    case STATE::Step4_1_Nice:
      SetStep(41);
      AppearTotalSync(true);
      break;
    case STATE::Step4_2_Bad:
      SetStep(42);
      RaiseTutorialLeague();
      break;
    case STATE::Step6_SyncPlay:
      SetStep(6);
      if (view) view->GameFireRun();
      break;
    case STATE::Step7_SyncWait:
      SetStep(7);
      DisappearSyncNoteTimings();
      break;
    case STATE::Step8_Great:
      SetStep(8);
      RaiseTutorialLeague();
      break;
  }
}

// Starts the measurement from a calibration of 0, as an offset already in force would be part of
// the errors measured. The touch prompt stays hidden until the view is ready to start.
void IngameAutoSync::EnterStep1() {
  SetStep(1);
  ShowIf(TotalSync, false);
  ShowIf(Step1Touch, false);
  ShowIf(Step1TouchText, false);
  ClearSyncNotes();
  Setting::SetCalibration(0);
  if (IngameView* view = IngameView::Instance) {
    view->ResyncNotes();
    // The view keeps this callback after the function returns, so it holds a Ref and tests it on
    // every call instead of relying on a raw pointer.
    view->SyncModeOnBackDel = [self = engine::Ref<IngameAutoSync>(this)] {
      if (self) self->OnBack();
    };
  }
}

// The tutorial's league step is raised once, at the first end of the calibration.
void IngameAutoSync::RaiseTutorialLeague() {
  // Both ends of the calibration come through here, and the flag lets the first one pass. It is
  // cleared even when there is no view or no tutorial play.
  if (!IsTutorialNotRequestLeague) return;
  IsTutorialNotRequestLeague = false;
  if (IngameView* view = IngameView::Instance; view && IngameView::IsTutorialPlay)
    view->DoEvent(IngameView::EVENT::DeprecatedInterface_SendLeague);
}

void IngameAutoSync::Update() {
  IngameView* view = IngameView::Instance;
  switch (state_) {
    case STATE::Step0_Initial:
      // The renderer may not exist yet in the first frames, so the state polls until it does. The
      // component then moves beside the renderer, or under it if the renderer has no parent.
      if (view && view->Renderer) {
        engine::Transform* root = view->Renderer->transform()->parent();
        if (root == nullptr) root = view->Renderer->transform();
        transform()->SetParent(root, false);
        // SetParent is told not to keep the world position, and the scale is set back to 1 under
        // the new parent. The panel looks for its root after the move, since its place in the
        // hierarchy has changed.
        transform()->SetLocalScale({1, 1, 1});
        if (Panel) Panel->ResetRoot();
        SetState(STATE::Step1_CheckYourRhythm);
      }
      break;
    case STATE::Step1_CheckYourRhythm:
      if (view && view->State == IngameView::STATE::ReadyToStart) SetState(STATE::Step1_CheckYourRhythmReady);
      break;
    case STATE::Step2_DefaultPlay: UpdatePlay(STATE::Step3_Wait); break;
    case STATE::Step6_SyncPlay: UpdatePlay(STATE::Step7_SyncWait); break;
    case STATE::Step3_Wait:
      if (GatherNotes()) SetState(STATE::Step3_WaitFinally);
      break;
    case STATE::Step7_SyncWait:
      if (GatherNotes()) SetState(STATE::Step8_Great);
      break;
    case STATE::Step3_WaitFinally: {
      const float waited = engine::Time::time() - AutoSyncWaitingStartSec;
      // The calculation and the result fall in different frames because of the else. If one frame
      // takes 0.6 s, this Update calculates and the next one changes the state.
      if (AutoSyncWaitingStep == 0 && waited >= kWaitCalculateSec) {
        CalculateTotalSyncSec();
        AutoSyncWaitingStep = 1;
      } else if (AutoSyncWaitingStep == 1 && waited >= kWaitResultSec) {
        AutoSyncWaitingStep = 2;
        SetState(IsAutoSyncSucceed ? STATE::Step4_1_Nice : STATE::Step4_2_Bad);
      }
      break;
    }
    // The remaining states wait for a button or the back key.
    default: break;
  }
}

// Shared by both plays, which differ in the state that follows. The view is reset before the
// change of state; while it is neither stopped nor running, nothing happens.
void IngameAutoSync::UpdatePlay(STATE next) {
  IngameView* view = IngameView::Instance;
  if (!view) return;
  if (view->State == IngameView::STATE::Stopped) {
    view->Reset();
    SetState(next);
  } else if (view->State == IngameView::STATE::Running) {
    TrackNotes(*view);
  }
}

// Pairs the markers with the playable notes in the order of view.Notes, and a long note counts
// once, by its start. The pairing is rebuilt every frame, so that order has to stay the same
// during a play.
void IngameAutoSync::TrackNotes(const IngameView& view) {
  size_t marker = 0;
  for (const auto& ptr : view.Notes) {
    const Note& note = *ptr;
    if (!note.IsPlayNote || (note.IsLongNote && !note.IsLongStart())) continue;
    if (marker >= SyncNotes.size()) break;
    // The index moves on before any of the skips below. Otherwise a finished marker would shift
    // all later notes onto the wrong ones.
    SyncNote& m = SyncNotes[marker++];
    // A shown Stop means that the hit has been recorded, so a marker is measured once in a play.
    if (m.IsStopShown()) continue;
    const float p = note.PosCali01;
    if (p < kMarkerRunFrom) continue;
    // An eighth of the note's way is stretched to the marker's whole way: 0.0625 past
    // kMarkerRunFrom gives 0.5, halfway, and 0.125 gives 1, the centre. There is no upper limit,
    // so a late hit stops beyond the centre.
    const float t = (p - kMarkerRunFrom) * 8;
    if (t <= 0) continue;
    if (!m.IsNoteShown()) m.ShowNote();
    m.SetPos(t);
    if (!note.IsJudged()) continue;
    m.ShowStop();
    // Negative for an early hit: judged at tick 960 with the note at 1000, delta is -40. The
    // length of 40 ticks is converted to seconds and the sign is put back when the error is
    // stored.
    const int32_t delta = note.JudgeTick - note.TickCali;
    const float d = view.Context ? view.Context->TickToSec(std::abs(delta)) : 0;
    // An error of exactly kValidSecMax still counts. Misses and larger errors make the marker
    // invalid, and CalculateTotalSyncSec tolerates two of those.
    if (note.Judge == Note::JUDGEMENT::Miss || d > kValidSecMax) {
      m.SetInvalid();
    } else {
      m.PlayTimingAppear(delta > 0 ? d : -d);
    }
    // Leaves the newest timing label alone on the screen. It runs after an invalid hit too, so an
    // older label doesn't stay beside it.
    for (SyncNote& other : SyncNotes)
      if (&other != &m && other.IsTimingAppear) other.PlayTimingDisappear();
  }
}

// Moves every unchecked marker one kGatherStep toward the centre per call and checks it on
// arrival. True comes on the call after the last arrival, so the final check mark is set one frame
// before the state changes.
bool IngameAutoSync::GatherNotes() {
  bool allChecked = true;
  for (const SyncNote& m : SyncNotes) allChecked = allChecked && m.IsCheckShown();
  if (allChecked) return true;
  for (SyncNote& m : SyncNotes) {
    if (m.IsCheckShown()) continue;
    const float y = m.PosY();
    const float next = y < SyncCenter ? y + kGatherStep : y - kGatherStep;
    // A step that reaches or crosses the centre is snapped onto it; otherwise the marker would
    // swing around it. With the centre at 0 and a step of 20, -50 goes to -30, then -10, and the
    // next step would be 10, so it lands on 0.
    if ((y < SyncCenter && next >= SyncCenter) || (y >= SyncCenter && next <= SyncCenter)) {
      m.SetPosY(SyncCenter);
      m.ShowCheck();
    } else {
      m.SetPosY(next);
    }
  }
  return false;
}

// ---- buttons ----

void IngameAutoSync::OnTouchToStart() {
  // A touch before the view is ready, or a second one after the play has begun, is ignored, so
  // GameFireRun isn't called twice.
  if (state_ != STATE::Step1_CheckYourRhythmReady) return;
  if (IngameView* view = IngameView::Instance) view->PlaySfx(IngameView::INGAME_SFX::SELECT);
  SetState(STATE::Step2_DefaultPlay);
}

// Puts the measured offset into force and plays again to try it. The calibration is written before
// ResyncNotes, and both come before the state change that starts the play.
void IngameAutoSync::OnReplayAndSyncApply() {
  Setting::SetCalibration(TotalSyncSec);
  if (IngameView* view = IngameView::Instance) {
    view->ResyncNotes();
    view->PlaySfx(IngameView::INGAME_SFX::SELECT);
  }
  ClearSyncNotes();
  SetState(STATE::Step6_SyncPlay);
}

// Throws the offset away and goes straight back to the first play, again measuring from a
// calibration of 0. The touch prompt of step 1 isn't shown again.
void IngameAutoSync::OnReset() {
  TotalSyncSec = 0;
  Setting::SetCalibration(0);
  if (IngameView* view = IngameView::Instance) {
    view->ResyncNotes();
    view->PlaySfx(IngameView::INGAME_SFX::CANCEL);
  }
  ShowIf(TotalSync, false);
  ClearSyncNotes();
  SetState(STATE::Step2_DefaultPlay);
}

void IngameAutoSync::OnNext() {
  IngameView* view = IngameView::Instance;
  if (!view || nextPressed_) return;
  // Works once: the button's collider goes off.
  if (state_ == STATE::Step8_Great && Step8BoxCollider) Step8BoxCollider->SetEnabled(false);
  if (state_ == STATE::Step4_2_Bad && Step4_2SkipBoxCollider) Step4_2SkipBoxCollider->SetEnabled(false);
  // The colliders stop a second press of the button, while this flag also stops the back key,
  // which gets here through OnBack. It is set after the check for a view, so a press without one
  // can be repeated.
  nextPressed_ = true;
  view->PlaySfx(IngameView::INGAME_SFX::SELECT);
  Fade::Out(
      engine::Color(0, 0, 0, 1), kNextFadeSec,
      [self = engine::Ref<IngameAutoSync>(this)] {
        // The component may be gone by the time the fade ends, so the Ref is tested first.
        if (self) self->LeaveToNext();
      },
      kNextFadeDepth);
}

// Leaves at once outside the tutorial or when IsTutorialNext is already set. Otherwise a wait
// polls that flag, and the same event is sent once it turns true.
void IngameAutoSync::LeaveToNext() {
  IngameView* view = IngameView::Instance;
  if (!view) return;
  if (!IngameView::IsTutorialPlay || IngameView::IsTutorialNext) {
    view->DoEvent(IngameView::EVENT::DeprecatedInterface_ClearTutorial);
    return;
  }
  // The tutorial's league step is still on its way: wait for it under the
  // loading indicator.
  auto handle = std::make_shared<Wait::Handle>();
  *handle = Wait::FireActive(kTutorialWaitSec, true, true, [handle](Wait::Data&) {
    // The handler runs many times during the wait, so the indicator is raised only if it isn't
    // active yet.
    if (!LoadingIndicator::IsActive()) LoadingIndicator::Active();
    if (!IngameView::IsTutorialNext) return;
    LoadingIndicator::Complete();
    // Stopped, not completed: completing would call this handler once more
    // and leave twice.
    Wait::Stop(*handle);
    handle->reset();
    // The view is looked up again because it may have changed or gone during the wait.
    if (IngameView* v = IngameView::Instance) v->DoEvent(IngameView::EVENT::DeprecatedInterface_ClearTutorial);
  });
}

// The back key does what the button of the shown result does: it leaves after step 8 or a bad
// result and applies the offset after a good one. During the plays and waits it has no effect.
void IngameAutoSync::OnBack() {
  switch (state_) {
    case STATE::Step8_Great:
    case STATE::Step4_2_Bad: OnNext(); break;
    case STATE::Step4_1_Nice: OnReplayAndSyncApply(); break;
    default: break;
  }
}

}  // namespace gn
