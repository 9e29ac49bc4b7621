// Judgement, lane states, steering and lanes of the play view, on notes of
// charts opened through the real chart library.

#include <gtest/gtest.h>

#include <optional>

#include "native/audio/tune_weave_cs.h"
#include "platform/engine/input/input.h"
#include "platform/engine/time/clock.h"
#include "play/chart_test_support.h"
#include "play/view/ingame_view.h"
#include "play/view/play_view_test_support.h"

namespace gn {
namespace {

using J = Note::JUDGEMENT;
using TS = IngameView::TrackInfo::TRACK_STATE;
using PHASE = IngameTouch::PHASE;

// Judges notes on a view that was never loaded: SetUp() places the lanes and Hold() writes lane
// states directly, so a test picks the finger, the state and the event second itself. Build() and
// N() come from the base fixture. UpdateGame() does not run here, so tests also clear or set by
// hand what a frame would change.
class IngameJudgeTest : public playtest::ChartWorld {
 protected:
  void SetUp() override {
    ChartWorld::SetUp();
    playtest::MakeFan(fan_);
    renderer_.Perspective2dSetting = &fan_;
    renderer_.NoteScaleMaximum = {100, 30, 1};
    view_.Renderer = &renderer_;
    playtest::LayOutLanes(view_, fan_);
    // The type must be set before LoadTrackInfo(), which reads it to choose the key mode; 113
    // gives all 13 lanes.
    view_.SequenceType = 113;
    view_.LoadTrackInfo(0);
    // A sixth of a beat at half a second per beat, about 0.083 s, the same value
    // LoadViewDuration() works out from the tempo.
    view_.ComboDivision = 0.5f / 6;
  }
  void TearDown() override {
    view_.Notes.clear();
    ChartWorld::TearDown();
  }
  // Puts a finger on a lane in a state, at an event second and a distance from the lane's centre.
  IngameTouch& Hold(int32_t channel, TS state, float eventSec, float dx = 40) {
    IngameTouch& touch = touches_[static_cast<size_t>(channel)];
    // The touches are reused from row to row, so whatever the last judgement left in one is wiped
    // first.
    touch.Reset();
    touch.Pos = {view_.TouchTrackCenter13Positions[static_cast<size_t>(channel)] + dx, playtest::kJudgeLineY};
    touch.EventSec = eventSec;
    auto& track = view_.TrackInfos[static_cast<size_t>(channel)];
    track.State = state;
    // A released lane has no finger, so its event second can only be read from the lane itself.
    // That is why the second is stored in both places.
    track.Touch = state == TS::End ? nullptr : &touch;
    track.EventSec = eventSec;
    return touch;
  }
  // Passes tick 0 and the given second as the frame's time. The touch's own event second, set by
  // Hold(), is what decides the timing.
  bool Judge(Note& note, float sec) { return view_.UpdateNoteJudgement(0, sec, note); }

  Perspective2dSettings fan_;
  IngameRenderer renderer_;
  IngameView view_;
  // One touch per lane, kept in the fixture because the lanes store pointers to them.
  std::array<IngameTouch, 13> touches_{};
};

// The rate falls in a straight line from 1 at the note's second to 0 at 0.3 s away. At 0.15 s it
// is (0.3 - 0.15) / 0.3 = 0.5, at 0.05 s it is 0.8333. A finger near the lane centre lifts a
// Perfect to SuperPerfect with rate 1, whatever its timing rate was.
TEST_F(IngameJudgeTest, TimingAndPositionGiveTheJudgement) {
  // tick, duration, channel, object, property; tick 96 is second 1.
  struct Row {
    float offset, dx;
    // Empty when the note must stay unjudged; the note's Judge then still reads Max.
    std::optional<J> judge;
    float rate;
  };
  const Row rows[] = {
      {-0.15f, 40, J::Perfect, 0.5f},       // half the front window early
      {0.2999f, 40, J::Good, 0.000333f},    // just inside the rear window
      {0.3f, 40, std::nullopt, 0},          // the rear window's edge: no judgement
      {-0.301f, 40, std::nullopt, 0},       // before the front window
      {0.0f, 31.7f, J::SuperPerfect, 1.0f},  // near the lane centre
      {0.05f, 31.8f, J::Perfect, 0.8333f},  // at the distance: stays Perfect
      {0.1f, -31.7f, J::SuperPerfect, 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "offset " << row.offset << " dx " << row.dx);
    Build({{96, 0, 5, -1, 0}});
    // A lane takes one judgement per frame, so without this the mark of the row before would block
    // lane 5.
    view_.TouchTrackJudgement.fill(0);
    Hold(5, TS::UseBegan, 1.0f + row.offset, row.dx);
    ASSERT_FLOAT_EQ(N(0).SecCali, 1.0f);
    // The frame's second is 1.0 in each row, so the offset reaches the judgement only through the
    // touch event.
    EXPECT_EQ(Judge(N(0), 1.0f), row.judge.has_value());
    EXPECT_EQ(N(0).Judge, row.judge.value_or(J::Max));
    if (row.judge) {
      EXPECT_NEAR(N(0).JudgeRate, row.rate, 1e-4);
    }
  }
  // The limits belong to the better side: exactly 0.5 is still Perfect and 0.00001 still Good. A
  // smaller rate gives Max, which means no judgement.
  EXPECT_EQ(IngameView::CheckJudgementByTiming(0.5f), J::Perfect);
  EXPECT_EQ(IngameView::CheckJudgementByTiming(0.49999f), J::Good);
  EXPECT_EQ(IngameView::CheckJudgementByTiming(0.00001f), J::Good);
  EXPECT_EQ(IngameView::CheckJudgementByTiming(0.000009f), J::Max);
}

// Which lane states let a note be judged. Starting a tap needs a fresh press, a long note can also
// be caught by sliding in, and its later notes accept a finger that is merely held.
TEST_F(IngameJudgeTest, LaneGatesByNoteKind) {
  // The order matters: the test compares with >= Later to pick the kinds that aim at the middle of
  // the long note and need its start judged first.
  enum Kind { Tap, LongStart, Later, LaterOfMissed, LaterOfReleased };
  struct Row {
    Kind kind;
    std::vector<TS> allowed;
  };
  // Lost still serves a later note of an unbroken hold, but no longer once the hold has been
  // released. A missed start leaves nothing to judge in any state.
  const Row rows[] = {
      {Tap, {TS::UseBegan}},
      {LongStart, {TS::UseBegan, TS::UseMoved}},
      {Later, {TS::UseBegan, TS::UseMoved, TS::Use, TS::Lost}},
      {LaterOfMissed, {}},
      {LaterOfReleased, {TS::UseBegan, TS::UseMoved, TS::Use}},
  };
  const TS states[] = {TS::Idle, TS::UseBegan, TS::UseMoved, TS::Use, TS::Lost, TS::End};
  for (const Row& row : rows) {
    for (TS state : states) {
      SCOPED_TRACE(testing::Message() << "kind " << row.kind << " state " << static_cast<int>(state));
      // A tap on lane 0; a long note on lane 2 (start, middle, end).
      Build({{96, 0, 0, -1, 0}, {96, 0, 2, -1, 11}, {120, 0, 2, -1, 12}, {192, 0, 2, -1, 12}});
      view_.TouchTrackJudgement.fill(0);
      Note* note = &N(0);
      if (row.kind == LongStart) note = &N(1);
      if (row.kind >= Later) {
        // Gives the start a Perfect by hand, so that the middle note follows a judged one.
        N(1).OnJudgement(view_.JudgementCount, 0.8f, J::Perfect, 0);
        note = &N(2);
        // The long note's notes share one LongInfo, so a flag set through the start is seen when
        // the middle is judged.
        if (row.kind == LaterOfMissed) N(1).LongInfo->IsMiss = true;
        if (row.kind == LaterOfReleased) N(1).LongInfo->IsReleased = true;
      }
      // The event falls exactly on the note's second, so timing can't be the reason for a refusal;
      // only the lane state can.
      Hold(note->ChannelId, state, note->SecCali);
      const bool allowed = std::find(row.allowed.begin(), row.allowed.end(), state) != row.allowed.end();
      EXPECT_EQ(Judge(*note, note->SecCali), allowed);
    }
  }
}

TEST_F(IngameJudgeTest, ATouchIsJudgedAtTheTimeOfItsEventNotOfTheFrameThatHandlesIt) {
  // The manual clock lets the test place the touch at an exact microsecond between two frames.
  engine::Clock::UseManual(true);
  engine::Input::Reset();
  struct Row {
    float offset;
    J judge;
    float rate;
  };
  // At the lane centre (a Perfect becomes SuperPerfect); the Good rates show the event's second.
  const Row rows[] = {
      {-0.15f, J::SuperPerfect, 1.0f}, {0.2999f, J::Good, 0.000333f}, {0.25f, J::Good, 0.16667f}, {-0.29f, J::Good, 0.03333f}};
  int32_t finger = 1;
  for (const Row& row : rows) {
    // The delays all fit inside one frame of 16.667 ms, and each must give the same judgement as
    // no delay.
    for (int32_t lateMs : {0, 8, 16}) {
      SCOPED_TRACE(testing::Message() << "offset " << row.offset << " handled " << lateMs << " ms later");
      Build({{96, 0, 5, -1, 0}});  // judged at second 1
      view_.LoadTrackInfo(0);
      view_.Touches.Clear();
      view_.BottomNotes.clear();
      engine::Clock::Advance(1'000'000);
      // Marks the end of the frame before; the finger lands after it and before the frame that
      // handles it.
      view_.framePrevMicros = engine::Clock::NowMicros();
      const engine::Vector2 at{view_.TouchTrackCenter13Positions[5], playtest::kJudgeLineY};
      // The finger lands `lateMs` before the frame that handles it.
      engine::Clock::Advance(16'667 - lateMs * 1000);
      engine::Input::InjectTouchDown(finger, playtest::ToPixels(view_, at));
      engine::Clock::Advance(lateMs * 1000);
      engine::Input::NewFrame();
      // The song second of the handling frame. For offset 0.2999 and 16 ms it is 1.3159, beyond
      // the 0.3 s window, yet the note must still be Good because the finger landed at 1.2999.
      const float frameSec = 1.0f + row.offset + static_cast<float>(lateMs) / 1000.0f;
      view_.UpdateInput(true, frameSec);
      ASSERT_EQ(view_.TrackInfos[5].State, TS::UseBegan);
      EXPECT_TRUE(view_.UpdateNoteJudgement(0, frameSec, N(0)));
      EXPECT_EQ(N(0).Judge, row.judge);
      // A rate error of 2e-4 is 0.06 ms of the 0.3 s window, so being wrong by even one
      // millisecond, 0.0033 in rate, fails the Good rows.
      EXPECT_NEAR(N(0).JudgeRate, row.rate, 2e-4);
      // The finger is lifted, two input frames pass and the next row takes a new id, so no touch
      // carries over.
      engine::Input::InjectTouchUp(finger++, playtest::ToPixels(view_, at));
      engine::Input::NewFrame();
      engine::Input::NewFrame();
    }
  }
  // Clock and input are shared by the whole process and must be handed back for the tests that
  // follow.
  engine::Input::Reset();
  engine::Clock::UseManual(false);
}

TEST_F(IngameJudgeTest, OneJudgementPerLanePerFrame) {
  // Tick 100 is second 1.0417, so a press at second 1 is well inside both notes' windows. Only the
  // lane's mark for this frame keeps the second note from being judged.
  Build({{96, 0, 4, -1, 0}, {100, 0, 4, -1, 0}});
  Hold(4, TS::UseBegan, 1.0f);
  EXPECT_TRUE(Judge(N(0), 1.0f));
  EXPECT_FALSE(Judge(N(1), 1.0f));  // the second finger of the frame judges nothing
  EXPECT_EQ(view_.JudgementCount[static_cast<size_t>(J::Perfect)] +
                view_.JudgementCount[static_cast<size_t>(J::SuperPerfect)],
            1);
  view_.TouchTrackJudgement.fill(0);  // the next frame
  EXPECT_TRUE(Judge(N(1), 1.0f));
}

// By timing alone a lift 0.2 s early would rate 0.333, a Good. The expected Perfect with the fixed
// rate 0.1 shows that the end takes the judgement of the note before it.
TEST_F(IngameJudgeTest, ALongNoteLiftedNearItsEndJudgesTheEndLikeTheNoteBefore) {
  for (float early : {0.2f, 0.3f}) {
    SCOPED_TRACE(early);
    // Lane 3: start at second 1, end at second 2.
    Build({{96, 0, 3, -1, 11}, {192, 0, 3, -1, 12}});
    view_.TouchTrackJudgement.fill(0);
    // The start is pressed 0.05 s late and off the centre, which gives a plain Perfect with rate
    // 0.8333 for the end to take over.
    Hold(3, TS::UseBegan, 1.05f);
    ASSERT_TRUE(Judge(N(0), 1.05f));
    ASSERT_EQ(N(0).Judge, J::Perfect);
    // The finger lifts `early` seconds before the end; the frame loop marks the release.
    LongNoteInfo& info = *N(0).LongInfo;
    // UpdateGame() sets both flags when the holding finger ends; no frame runs here, so the test
    // does it.
    info.IsReleased = info.IsReleasedEvenOnce = true;
    view_.TouchTrackJudgement.fill(0);
    Hold(3, TS::End, 2.0f - early);
    const bool judged = Judge(N(1), 2.0f - early);
    // The end accepts a lift 0.2 s early and refuses one 0.3 s early.
    EXPECT_EQ(judged, early < 0.25f);
    if (judged) {
      EXPECT_EQ(N(1).Judge, J::Perfect);
      EXPECT_FLOAT_EQ(N(1).JudgeRate, 0.1f);
    } else {
      EXPECT_FALSE(N(1).IsJudged());  // left to be missed
    }
  }
}

TEST_F(IngameJudgeTest, HoldCombosCountSixthsOfABeatWhileAnyLaneIsHeld) {
  Build({{96, 0, 3, -1, 11}, {192, 0, 3, -1, 12}});
  LongNoteInfo& info = *N(0).LongInfo;
  // Minus one means that no finger holds any lane, unlike 0, where a hold is running but no whole
  // combo is due. The time of this call isn't saved up, or the sums below would be off.
  EXPECT_EQ(view_.UpdateLongTouch(0, 1, 0.0625f, info), -1);  // nothing held
  auto& touch = *view_.Touches.Alloc();
  touch.Reset();
  touch.OriginChannelId = 9;  // another lane than the long note's
  view_.TrackInfos[9].State = TS::Use;
  // An eighth of a second keeps the sums exact in binary: 0.0625 / 0.125 = 0.5, then 0.5 + 0.375 /
  // 0.125 = 3.5.
  view_.ComboDivision = 0.125f;
  EXPECT_EQ(view_.UpdateLongTouch(0, 1, 0.0625f, info), 0);  // half a combo
  EXPECT_EQ(view_.UpdateLongTouch(0, 1, 0.375f, info), 3);   // 3.5: its whole part goes out
  // The fraction stays with the long note and counts towards its next combo, so short frames lose
  // nothing.
  EXPECT_FLOAT_EQ(info.ComboDuration, 0.5f);
}

// Feeds one touch at a time to UpdateInputParse() and checks the lane it came from and the lane it
// is on now. A lane the finger leaves becomes Lost, a lane it lifts from becomes End, and a
// cancelled touch counts as a lift.
TEST_F(IngameJudgeTest, LaneStatesFollowTheFingers) {
  struct Row {
    PHASE phase;
    int32_t oldChannel, newChannel;
    // Where the old and new lanes are the same, both columns must hold equal values, since they
    // describe one lane.
    TS oldBefore, newBefore, oldAfter, newAfter;
  };
  const Row rows[] = {
      {PHASE::Began, -1, 3, TS::Idle, TS::Idle, TS::Idle, TS::UseBegan},
      {PHASE::Began, 2, 3, TS::Use, TS::Idle, TS::Lost, TS::UseBegan},
      {PHASE::Moved, 3, 3, TS::UseBegan, TS::UseBegan, TS::Use, TS::Use},
      {PHASE::Stationary, 3, 3, TS::Use, TS::Use, TS::Use, TS::Use},
      {PHASE::Moved, 2, 3, TS::Use, TS::Idle, TS::Lost, TS::UseMoved},   // slides into a lane and takes it
      {PHASE::Moved, 2, 3, TS::Idle, TS::Idle, TS::Lost, TS::Idle},      // not held: the old lane is let go
      {PHASE::Moved, -1, 3, TS::Idle, TS::Idle, TS::Idle, TS::Idle},
      {PHASE::Moved, 3, -1, TS::Use, TS::Idle, TS::Lost, TS::Idle},      // slides off every lane
      {PHASE::Moved, 2, 3, TS::End, TS::Use, TS::End, TS::UseMoved},     // a released lane stays End
      {PHASE::Ended, 3, 3, TS::Use, TS::Use, TS::End, TS::End},
      {PHASE::Ended, 2, 3, TS::Use, TS::Use, TS::End, TS::End},
      {PHASE::Canceled, 2, 3, TS::Use, TS::Idle, TS::End, TS::End},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "phase " << static_cast<int>(row.phase) << " " << row.oldChannel << " -> "
                                    << row.newChannel << " row " << (&row - rows));
    // Puts the lanes back to their starting states, so a row doesn't inherit from the one before.
    view_.LoadTrackInfo(0);
    IngameTouch touch;
    touch.Phase = row.phase;
    touch.OldChannelId = row.oldChannel;
    touch.OriginChannelId = row.newChannel;
    if (row.oldChannel >= 0) view_.TrackInfos[static_cast<size_t>(row.oldChannel)].State = row.oldBefore;
    if (row.newChannel >= 0) view_.TrackInfos[static_cast<size_t>(row.newChannel)].State = row.newBefore;
    view_.UpdateInputParse(touch);
    // A channel of -1 is off the lanes and has no state to read; None stands in for it.
    auto stateOf = [&](int32_t c) { return c >= 0 ? view_.TrackInfos[static_cast<size_t>(c)].State : TS::None; };
    EXPECT_EQ(stateOf(row.oldChannel), row.oldChannel >= 0 ? row.oldAfter : TS::None);
    EXPECT_EQ(stateOf(row.newChannel), row.newChannel >= 0 ? row.newAfter : TS::None);
  }
}

TEST_F(IngameJudgeTest, AFingerNearANoteOfTheNextLaneIsSteeredToIt) {
  Build({{96, 0, 6, -1, 0}});
  Note& note = N(0);
  renderer_.UpdateNotePosition(note, static_cast<float>(note.Tick) + 96.0f, 96);  // at the judgement line
  // Steering searches this list, so the note has to be in it as well as placed on the screen.
  view_.BottomNotes = {&note};
  const float laneWidth = fan_.BottomCenPos[1].x - fan_.BottomCenPos[0].x;
  IngameTouch touch;
  touch.Reset();
  touch.Phase = PHASE::Began;
  // 0.65 of a lane left of lane 6's centre is 0.35 right of lane 5's centre. The border is at 0.5,
  // so the finger is clearly on lane 5.
  touch.Pos = {fan_.BottomCenPos[6].x - laneWidth * 0.65f, playtest::kJudgeLineY};  // inside lane 5's rectangle
  ASSERT_LT(touch.Pos.x, fan_.BottomCenPos[5].x + laneWidth / 2);
  EXPECT_TRUE(view_.ContainsTrack(touch, 1.0f));
  // ChannelId() answers with the lane the finger was steered to, while OriginChannelId keeps the
  // lane it really touches.
  EXPECT_EQ(touch.ChannelId(), 6);
  EXPECT_EQ(touch.AutoAimNote, &note);
  EXPECT_EQ(touch.OriginChannelId, 5);

  // Without the note the same finger is on lane 5; outside the area on none.
  IngameTouch plain;
  plain.Reset();
  plain.Pos = touch.Pos;
  view_.BottomNotes.clear();
  EXPECT_TRUE(view_.ContainsTrack(plain, 1.0f));
  EXPECT_EQ(plain.ChannelId(), 5);
  // The same touch had lane 5 a moment ago; a miss must overwrite that with -1.
  plain.Pos = {0, 300};
  EXPECT_FALSE(view_.ContainsTrack(plain, 1.0f));
  EXPECT_EQ(plain.ChannelId(), -1);
}

// Twice as many fingers as the pool holds go down; the first sixteen are kept in order and the
// rest are dropped.
TEST_F(IngameJudgeTest, TheTouchPoolHoldsSixteenFingersAndReportsAVanishedOneOnceAsCanceled) {
  engine::Input::Reset();
  for (int32_t finger = 1; finger <= 32; ++finger) {
    engine::Input::InjectTouchDown(finger, playtest::ToPixels(view_, {0, playtest::kJudgeLineY}));
  }
  engine::Input::NewFrame();
  view_.MakeIngameTouches(1.0f);
  ASSERT_EQ(view_.Touches.Count(), 16);
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(view_.Touches[i]->Id, i + 1);
  // The position must come back exactly after the trip to pixels and back to view units.
  EXPECT_EQ(view_.Touches[0]->Pos, (engine::Vector2{0, playtest::kJudgeLineY}));

  engine::Input::Reset();  // every finger vanishes without a release
  engine::Input::NewFrame();
  // The vanished fingers stay in the pool for this one frame as Canceled, the phase UpdateGame()
  // looks for to release a held long note. The next call removes them.
  view_.MakeIngameTouches(1.0f);
  ASSERT_EQ(view_.Touches.Count(), 16);
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(view_.Touches[i]->Phase, PHASE::Canceled);
  engine::Input::NewFrame();
  view_.MakeIngameTouches(1.0f);
  EXPECT_EQ(view_.Touches.Count(), 0);
  engine::Input::Reset();
}

// Each mode uses channels of the same 13, spaced by its stride, so the last lane is channel 12 in
// all of them. A stride of 4 gives 0, 4, 8 and 12. The unknown type 999 falls back to four keys.
TEST_F(IngameJudgeTest, ChartTypesSelectTheKeyMode) {
  struct Row {
    int32_t type;
    IngameView::MODE mode;
    int32_t stride;
    std::vector<int32_t> lanes;
  };
  const Row rows[] = {
      {104, IngameView::MODE::_4K, 4, {0, 4, 8, 12}},
      {107, IngameView::MODE::_7K, 2, {0, 2, 4, 6, 8, 10, 12}},
      {113, IngameView::MODE::_13K, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {999, IngameView::MODE::_4K, 4, {0, 4, 8, 12}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    view_.SequenceType = row.type;
    view_.LoadTrackInfo(0);
    EXPECT_EQ(view_.Mode, row.mode);
    EXPECT_EQ(view_.TouchTrackStride, row.stride);
    EXPECT_EQ(view_.TouchTrackRects.size(), row.lanes.size());
    std::vector<int32_t> used;
    for (int32_t c = 0; c < 13; ++c) {
      // Only the lanes of the mode start as Idle; the channels between them must not.
      if (view_.TrackInfos[static_cast<size_t>(c)].State == TS::Idle) used.push_back(c);
    }
    EXPECT_EQ(used, row.lanes);
    // A finger on the last lane's rectangle is on the last lane channel; one beside the lanes on 12.
    IngameTouch touch;
    touch.Reset();
    const Rect2& last = view_.TouchTrackRects.back();
    touch.Pos = {last.x + last.width / 2, last.y + last.height / 2};
    view_.ContainsTrack(touch, 0);
    EXPECT_EQ(touch.ChannelId(), 12);
    // One unit inside the right-hand side area: a finger just beside the lanes still counts for
    // the outermost one.
    touch.Pos = {view_.TouchTrackSideRects[1].x + 1, playtest::kJudgeLineY};
    view_.ContainsTrack(touch, 0);
    EXPECT_EQ(touch.ChannelId(), 12);
  }
}

// The duration is a number of seconds in ticks: at 960 ticks per second Easy shows 5 s (4800),
// Normal 4.25 s (4080) and Hard 3.5 s (3360).
TEST_F(IngameJudgeTest, ViewDurationAndComboDivisionComeFromTheFirstTempo) {
  view_.Tempo.tickPerSec = 960;
  view_.Tempo.secPerBeat = 0.5;
  struct Row {
    IngameView::DIFFICULT_MODE difficult;
    int32_t duration;
  };
  for (const Row& row : {Row{IngameView::DIFFICULT_MODE::Easy, 4800}, Row{IngameView::DIFFICULT_MODE::Normal, 4080},
                         Row{IngameView::DIFFICULT_MODE::Hard, 3360}}) {
    view_.Difficult = row.difficult;
    view_.LoadViewDuration();
    EXPECT_EQ(view_.ViewDuration, row.duration);
  }
  EXPECT_FLOAT_EQ(view_.ComboDivision, 0.5f / 6);
}

// Runs UpdateAudioSync() against a replaced sound library: the state is constantly playing, the
// song's second is whatever the test sets, and each seek is recorded instead of carried out.
class IngameAudioSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& plug = TuneWeaveCS::Plug();
    plug.tnwv_get_state.Override([](int32_t) { return TuneWeaveCS::TNWV_STATE_PLAYING; });
    plug.tnwv_get_sec_time.Override([](int32_t) { return songSec; });
    plug.tnwv_set_sec_time.Override([](int32_t, float sec) {
      moves.push_back(sec);
      return 0;
    });
    // Static members outlive a test, so the seeks of an earlier one are dropped.
    moves.clear();
    view_.AudioHandle = 3;
    view_.AudioStartSec = -10;  // no sequencer: the chart is at second 10 for the song
  }
  // The replaced functions sit in a table shared by the process and would otherwise reach other
  // tests.
  void TearDown() override { TuneWeaveCS::Plug().RestoreAll(); }
  // The song stands at one second for all n frames, so the drift is constant while they are
  // counted.
  void Frames(int32_t n, float song) {
    songSec = song;
    for (int32_t i = 0; i < n; ++i) view_.UpdateAudioSync();
  }

  // Static because the replacement functions capture nothing and so can't reach the fixture.
  static inline float songSec = 0;
  static inline std::vector<float> moves;
  IngameView view_;
};

// A gap must last 21 frames in a row before the song is moved. When it lags, the target overshoots
// by half the gap: 10 - 9.92 = 0.08, so it goes to 10.04. When it leads, it goes to the chart's
// second itself.
TEST_F(IngameAudioSyncTest, OnlyADriftOfTwentyOneFramesInARowIsCorrected) {
  Frames(20, 9.92f);  // 0.08 s behind for 20 frames: left alone
  EXPECT_TRUE(moves.empty());
  Frames(1, 9.92f);  // the 21st: half the gap past the chart
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_NEAR(moves[0], 10.04f, 1e-4);

  moves.clear();
  Frames(21, 10.06f);  // ahead: moved to the chart
  // A single seek in 21 frames shows that the correction before it set the count back to zero.
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_NEAR(moves[0], 10.0f, 1e-4);

  moves.clear();
  Frames(15, 9.9f);
  Frames(1, 9.97f);  // a frame under 0.05 s resets the count
  // 35 frames have been off by now, but at most 20 in a row, so nothing moves until the next one.
  Frames(20, 9.9f);
  EXPECT_TRUE(moves.empty());
  Frames(1, 9.9f);
  EXPECT_EQ(moves.size(), 1u);
}

}  // namespace
}  // namespace gn
