/*
 * Checks the input state frame by frame: events are injected, NewFrame is called, and the reported
 * touches and keys are compared with what that frame should show. The fixture resets the shared
 * input and screen state around each test, and the single-finger tests run from a table of frames.
 * Tests that compare event times switch the clock to manual and back, since the fixture does not
 * touch the clock.
 */
#include "engine/input/input.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/screen.h"
#include "engine/time/clock.h"

namespace engine {
namespace {

// Input and Screen keep static state, so it is reset both before and after a test; otherwise a
// finger left down or a changed screen size would leak into the next one.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Screen::Reset();
  }
  void TearDown() override {
    Input::Reset();
    Screen::Reset();
  }
};

// The touch of a finger in this frame, if reported.
std::optional<Touch> TouchOf(int32_t fingerId) {
  for (int32_t i = 0; i < Input::TouchCount(); ++i) {
    // Returns a copy, so the result stays valid after later NewFrame calls.
    if (Input::GetTouch(i).fingerId == fingerId) return Input::GetTouch(i);
  }
  return std::nullopt;
}

// One row of a frame table: what is injected before the frame and what finger 1 must look like in
// it. Position and delta are compared only when a phase is expected.
struct Frame {
  std::function<void()> events;  // injected before the frame starts
  std::optional<TouchPhase> phase;  // nullopt: finger 1 not reported
  Vector2 position;
  Vector2 delta;
};

// Plays the rows in order on the same input state, so each row builds on those before it. The
// trace adds the row's index to a failure message.
void RunFrames(const std::vector<Frame>& frames) {
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    // A row with a null function injects nothing and only advances the frame.
    if (frames[i].events) frames[i].events();
    Input::NewFrame();
    std::optional<Touch> t = TouchOf(1);
    // Must hold before the phase is read below, because dereferencing an empty optional is
    // undefined.
    ASSERT_EQ(t.has_value(), frames[i].phase.has_value());
    if (!t) continue;
    EXPECT_EQ(t->phase, *frames[i].phase);
    EXPECT_EQ(t->position, frames[i].position);
    EXPECT_EQ(t->deltaPosition, frames[i].delta);
  }
}

// Follows one finger from press to removal. A move to the position it already has must count as
// Stationary, and a released touch must be reported for one more frame and then vanish.
TEST_F(InputTest, ATouchGoesThroughItsPhasesAcrossFrames) {
  RunFrames({
      {[] { Input::InjectTouchDown(1, {10, 20}); }, TouchPhase::Began, {10, 20}, {0, 0}},
      {nullptr, TouchPhase::Stationary, {10, 20}, {0, 0}},
      {[] { Input::InjectTouchMove(1, {15, 20}); }, TouchPhase::Moved, {15, 20}, {5, 0}},
      {[] {
         // Two moves in one frame give one delta from the frame's start: (15, 20) to (18, 25) is
         // (3, 5), not the (2, 5) of the last move alone.
         Input::InjectTouchMove(1, {16, 20});
         Input::InjectTouchMove(1, {18, 25});
       },
       TouchPhase::Moved, {18, 25}, {3, 5}},
      {[] { Input::InjectTouchMove(1, {18, 25}); }, TouchPhase::Stationary, {18, 25}, {0, 0}},
      {[] { Input::InjectTouchUp(1, {18, 25}); }, TouchPhase::Ended, {18, 25}, {0, 0}},
      {nullptr, std::nullopt, {}, {}},
  });
}

// The press blocks the finger for the rest of its frame, so the move and the release wait. The
// next frame applies both and reports Ended with the move's delta, (4, 5) - (1, 1) = (3, 4). The
// following press then shows that the same id can be used again.
TEST_F(InputTest, PressMoveAndReleaseBetweenTwoFramesAreNotLost) {
  RunFrames({
      {[] {
         Input::InjectTouchDown(1, {1, 1});
         Input::InjectTouchMove(1, {4, 5});
         Input::InjectTouchUp(1, {4, 5});
       },
       TouchPhase::Began, {1, 1}, {0, 0}},
      {nullptr, TouchPhase::Ended, {4, 5}, {3, 4}},
      {[] { Input::InjectTouchDown(1, {7, 7}); }, TouchPhase::Began, {7, 7}, {0, 0}},  // the finger again
      {[] { Input::InjectTouchCancel(1); }, TouchPhase::Canceled, {7, 7}, {0, 0}},
      {nullptr, std::nullopt, {}, {}},
  });
}

TEST_F(InputTest, FingersAreIndependentAndMultiTouchOffReportsOnlyTheFirst) {
  Input::InjectTouchDown(1, {1, 1});
  Input::NewFrame();
  // Finger 2's press must not hold back finger 1's move, as blocking goes by finger.
  Input::InjectTouchDown(2, {2, 2});
  Input::InjectTouchMove(1, {3, 1});
  Input::NewFrame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(TouchOf(1)->phase, TouchPhase::Moved);
  EXPECT_EQ(TouchOf(2)->phase, TouchPhase::Began);
  Input::InjectTouchUp(1, {3, 1});
  Input::InjectTouchUp(2, {2, 2});
  Input::NewFrame();
  // The first frame still reports both touches as Ended; only the second removes them.
  Input::NewFrame();
  ASSERT_EQ(Input::TouchCount(), 0);

  Input::SetMultiTouchEnabled(false);
  Input::InjectTouchDown(1, {1, 1});
  Input::InjectTouchDown(2, {2, 2});  // ignored: finger 1 is down
  Input::NewFrame();
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // Finger 1 lifts while finger 3 presses: 3 begins in the next frame, not lost.
  Input::InjectTouchUp(1, {1, 1});
  // Deferred rather than dropped, because by the time it is applied finger 1 has already ended in
  // the same frame.
  Input::InjectTouchDown(3, {3, 3});
  Input::NewFrame();
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Input::NewFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Finger 2's press was discarded while finger 1 was down, so it does not appear later either.
  EXPECT_FALSE(TouchOf(2).has_value());
  // With one touch the only valid index is 0.
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

// Each step lists the three flags expected after its frame. A repeated press must not set down
// again, and down and up must each last a single frame.
TEST_F(InputTest, KeysAreDownInTheFrameOfThePressHeldAfterAndUpInTheFrameOfTheRelease) {
  struct Step {
    std::function<void()> events;
    bool down, held, up;
  };
  const Step steps[] = {
      {[] { Input::InjectKeyDown(KeyCode::Escape); }, true, true, false},
      {[] { Input::InjectKeyDown(KeyCode::Escape); }, false, true, false},  // key repeat
      {[] { Input::InjectKeyUp(KeyCode::Escape); }, false, false, true},
      {nullptr, false, false, false},
      {[] {
         // The release is deferred, so this frame shows the press and the next one, with no new
         // events, shows the release.
         Input::InjectKeyDown(KeyCode::Escape);
         Input::InjectKeyUp(KeyCode::Escape);
       },
       true, true, false},
      {nullptr, false, false, true},
      {nullptr, false, false, false},
  };
  int frame = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("frame " + std::to_string(frame++));
    if (step.events) step.events();
    Input::NewFrame();
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), step.down);
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), step.held);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), step.up);
    // A key that was never injected must stay unaffected by the events of another.
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
  }
}

TEST_F(InputTest, TheLeftMouseButtonIsFingerZeroInBottomLeftCoordinates) {
  Screen::SetSize(800, 600);
  // Motion without the button still updates the stored mouse position, which is checked below: 600
  // - 50 = 550.
  Input::MouseMotion(100, 50);  // no button: no touch
  Input::MouseButton(2, true, 100, 50);  // right button: no touch
  Input::NewFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::MousePosition(), Vector2(100, 550));

  Input::MouseButton(0, true, 100, 50);
  Input::NewFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 550));
  // The window y falls from 50 to 40, so the touch's y rises from 550 to 560; with x from 100 to
  // 110 the delta is (10, 10).
  Input::MouseMotion(110, 40);
  Input::NewFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 10));
  Input::MouseButton(0, false, 110, 40);
  Input::NewFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Input::NewFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(InputTest, ATouchCarriesTheTimeOfTheEventThatGaveItsPhase) {
  // With the manual clock, time moves only through Advance, so stamps can be compared exactly.
  Clock::UseManual(true);
  Clock::Advance(1'000'000);
  const int64_t t0 = Clock::NowMicros();
  Input::InjectTouchDown(1, {10, 20}, t0 - 5000);  // at a time the script names
  Input::NewFrame();
  EXPECT_EQ(TouchOf(1)->timeMicros, t0 - 5000);

  Clock::Advance(16'000);
  Input::NewFrame();  // still: the start of the frame
  EXPECT_EQ(TouchOf(1)->timeMicros, t0 + 16'000);

  // Stamped here at t0 + 16000. The clock advances before the frame starts, so the check below
  // fails if the stamp is taken in NewFrame instead.
  Input::InjectTouchMove(1, {12, 20});  // now, by default
  Clock::Advance(16'000);
  Input::NewFrame();
  EXPECT_EQ(TouchOf(1)->phase, TouchPhase::Moved);
  EXPECT_EQ(TouchOf(1)->timeMicros, t0 + 16'000);
  // Names a time before the start of the frame that applies it, t0 + 48000; the touch must report
  // the event's time.
  Input::InjectTouchUp(1, {12, 20}, t0 + 30'000);
  Clock::Advance(16'000);
  Input::NewFrame();
  EXPECT_EQ(TouchOf(1)->phase, TouchPhase::Ended);
  EXPECT_EQ(TouchOf(1)->timeMicros, t0 + 30'000);
  Clock::UseManual(false);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A touch screen's fingers come several at once, each a touch of its own from
// kScreenFingerBase on, at their window positions and their events' times.
TEST_F(InputTest, TouchScreenFingersAreTouchesOfTheirOwnAtOnce) {
  Clock::UseManual(true);
  Screen::SetSize(800, 600);
  const int64_t t0 = Clock::NowMicros();
  // The device ids are arbitrary and may be negative. The first two fingers take slots 0 and 1,
  // whatever their ids are.
  Input::ScreenFinger(7001, Input::FingerEvent::Down, 100, 50, t0 - 3000);
  Input::ScreenFinger(-42, Input::FingerEvent::Down, 300, 500, t0 - 1000);
  Input::ScreenFinger(9, Input::FingerEvent::Move, 1, 1, t0);  // a finger not down: nothing
  Input::NewFrame();
  ASSERT_EQ(Input::TouchCount(), 2);
  const auto a = TouchOf(Input::kScreenFingerBase), b = TouchOf(Input::kScreenFingerBase + 1);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->position, Vector2(100, 550));
  EXPECT_EQ(a->timeMicros, t0 - 3000);
  EXPECT_EQ(b->position, Vector2(300, 100));
  EXPECT_EQ(b->timeMicros, t0 - 1000);

  // The first lifts while the second slides; a new finger takes the free id.
  Input::ScreenFinger(7001, Input::FingerEvent::Up, 100, 50, t0 + 10);
  // Finger -42 keeps slot 1 although slot 0 is freed just before, so its touch id does not change
  // while it is down.
  Input::ScreenFinger(-42, Input::FingerEvent::Move, 320, 500, t0 + 20);
  Input::NewFrame();
  EXPECT_EQ(TouchOf(Input::kScreenFingerBase)->phase, TouchPhase::Ended);
  EXPECT_EQ(TouchOf(Input::kScreenFingerBase + 1)->phase, TouchPhase::Moved);
  EXPECT_EQ(TouchOf(Input::kScreenFingerBase + 1)->timeMicros, t0 + 20);
  // Takes slot 0, the lowest free one, and so the id of the finger that lifted. That touch was
  // Ended in the last frame and is removed before this press is applied.
  Input::ScreenFinger(55, Input::FingerEvent::Down, 10, 10, t0 + 30);
  Input::NewFrame();
  ASSERT_TRUE(TouchOf(Input::kScreenFingerBase));
  EXPECT_EQ(TouchOf(Input::kScreenFingerBase)->phase, TouchPhase::Began);
  // The coordinates of a cancel are not used.
  Input::ScreenFinger(-42, Input::FingerEvent::Cancel, 0, 0, t0 + 40);
  Input::NewFrame();
  EXPECT_EQ(TouchOf(Input::kScreenFingerBase + 1)->phase, TouchPhase::Canceled);
  Clock::UseManual(false);
}

// Keys of the key-finger map are fingers held at their positions while the
// keys are held; a repeated press means nothing, and a new map lifts them.
TEST_F(InputTest, KeysOfTheKeyFingerMapAreHeldFingers) {
  Clock::UseManual(true);
  const Input::KeyFinger lanes[] = {{KeyCode::S, {100, 40}}, {KeyCode::D, {200, 40}}, {KeyCode::F, {300, 40}}};
  // Entry order sets the ids: S, D and F become kKeyFingerBase, + 1 and + 2.
  Input::SetKeyFingers(lanes, 3);
  EXPECT_EQ(Input::KeyFingerCount(), 3);
  EXPECT_EQ(Input::KeyFingerIndex(KeyCode::D), 1);
  EXPECT_EQ(Input::KeyFingerIndex(KeyCode::J), -1);
  const int64_t t0 = Clock::NowMicros();
  Input::InjectKeyDown(KeyCode::D, t0 - 2500);
  Input::InjectKeyDown(KeyCode::F, t0 - 100);
  // J sets its key state but adds no touch, so the count below stays at 2.
  Input::InjectKeyDown(KeyCode::J, t0);  // no finger: a key only
  Input::NewFrame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
  EXPECT_TRUE(Input::GetKey(KeyCode::J));
  auto d = TouchOf(Input::kKeyFingerBase + 1);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->phase, TouchPhase::Began);
  EXPECT_EQ(d->position, Vector2(200, 40));
  EXPECT_EQ(d->timeMicros, t0 - 2500);
  // Must queue no second press for the finger, which is why the next frame finds it Stationary.
  Input::InjectKeyDown(KeyCode::D, t0 + 5);  // key repeat
  Clock::Advance(16'000);
  Input::NewFrame();
  EXPECT_EQ(TouchOf(Input::kKeyFingerBase + 1)->phase, TouchPhase::Stationary);
  Input::InjectKeyUp(KeyCode::D, t0 + 9000);
  Input::NewFrame();
  EXPECT_EQ(TouchOf(Input::kKeyFingerBase + 1)->phase, TouchPhase::Ended);
  EXPECT_EQ(TouchOf(Input::kKeyFingerBase + 1)->timeMicros, t0 + 9000);
  EXPECT_EQ(TouchOf(Input::kKeyFingerBase + 2)->phase, TouchPhase::Stationary);
  // Queues the lift under F's old id although the map is empty afterwards, so one more frame
  // reports it as Ended.
  Input::SetKeyFingers(nullptr, 0);  // the play ends: F's finger lifts
  Input::NewFrame();
  EXPECT_EQ(TouchOf(Input::kKeyFingerBase + 2)->phase, TouchPhase::Ended);
  Input::NewFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::KeyFingerIndex(KeyCode::S), -1);
  Clock::UseManual(false);
}

}  // namespace
}  // namespace engine
