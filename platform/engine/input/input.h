#pragma once
// Touches and keys as the game reads them, one consistent picture per frame.
//
// Events (injected by tests and scripted runs, or given by the backend) queue
// between frames; NewFrame(), which the frame driver calls once at the start of
// every frame, applies them:
// - a touch is Began in the frame of its press, Moved in a frame in which its
//   position changed, Stationary in a frame without movement, Ended (or
//   Canceled) in the frame of its release, and gone in the frame after;
// - a press and a release between the same two frames are not lost: the touch
//   is Began in one frame and Ended in the next (keys likewise: down, then up);
// - several moves between two frames make one Moved with the summed delta.
// With multi-touch off only the first finger is reported and presses of other
// fingers are ignored while it is down.
//
// Positions are in pixels with the origin at the bottom left of the screen
// (y up). The mouse entry points take window coordinates (origin top left) and
// turn them over with Screen::Height(); the left button is finger 0.
//
// A desktop has more fingers than the mouse: a touch screen's fingers (the
// window's finger events, several at once) take touch ids from
// kScreenFingerBase on, and keys of the key-finger map (which the game sets,
// for example to its lanes) are fingers held at the map's positions while the
// keys are held, with ids from kKeyFingerBase on. Every event carries its own
// time, which the touch it makes reports.
//
// Main thread only. Nothing allocates per frame once the queues have grown to
// the busiest frame seen (they start with room for 64 events and 16 fingers).

#include <cstdint>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

enum class TouchPhase : int32_t {
  Began = 0,
  Moved = 1,
  Stationary = 2,
  Ended = 3,
  Canceled = 4,
};

struct Touch {
  int32_t fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;       // pixels, origin bottom left
  Vector2 deltaPosition;  // change since the previous frame
  // Engine-clock time (Clock::NowMicros) of the event that gave the touch its
  // phase: the press, the last move, the release; for a still touch the start
  // of the frame.
  int64_t timeMicros = 0;
};

class Input {
 public:
  static constexpr int32_t kMouseFingerId = 0;

  // ---- the frame's picture ----
  static int32_t TouchCount();
  // index in [0, TouchCount()); throws std::out_of_range otherwise.
  static const Touch& GetTouch(int32_t index);
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  static bool GetKeyDown(KeyCode key);  // went down in this frame
  static bool GetKey(KeyCode key);      // is held in this frame
  static bool GetKeyUp(KeyCode key);    // went up in this frame

  // Advances to the next frame (the frame driver, first thing in a frame).
  static void NewFrame();

  // ---- events: tests, scripted runs, backends ----
  // An event happens at `atMicros` on the engine clock; kNow (the default)
  // stamps it with the time of the call.
  static constexpr int64_t kNow = -1;
  static void InjectTouchDown(int32_t fingerId, Vector2 position, int64_t atMicros = kNow);
  static void InjectTouchMove(int32_t fingerId, Vector2 position, int64_t atMicros = kNow);
  static void InjectTouchUp(int32_t fingerId, Vector2 position, int64_t atMicros = kNow);
  static void InjectTouchCancel(int32_t fingerId, int64_t atMicros = kNow);
  // A key of the key-finger map also presses or lifts its finger.
  static void InjectKeyDown(KeyCode key, int64_t atMicros = kNow);
  static void InjectKeyUp(KeyCode key, int64_t atMicros = kNow);

  // The desktop's mouse as a touch: window coordinates, origin top left.
  // Only the left button (0) touches; motion with it held moves the touch.
  static void MouseButton(int32_t button, bool pressed, float windowX, float windowY, int64_t atMicros = kNow);
  static void MouseMotion(float windowX, float windowY, int64_t atMicros = kNow);

  // ---- a touch screen's fingers (the window's finger events) ----
  static constexpr int32_t kScreenFingerBase = 20;
  static constexpr int32_t kScreenFingerMax = 16;
  enum class FingerEvent : int32_t { Down, Move, Up, Cancel };
  // `deviceFinger` is the device's own id of the finger (any value); window
  // coordinates, origin top left. A finger down beyond kScreenFingerMax held
  // at once is ignored, and so are the moves and lift of a finger not down.
  static void ScreenFinger(int64_t deviceFinger, FingerEvent kind, float windowX, float windowY,
                           int64_t atMicros = kNow);

  // ---- keys as fingers ----
  static constexpr int32_t kKeyFingerBase = 1000;
  static constexpr int32_t kKeyFingerMax = 16;
  struct KeyFinger {
    KeyCode key = KeyCode::None;
    Vector2 position;  // pixels, origin bottom left
  };
  // Entry i of the map is touch id kKeyFingerBase + i (at most kKeyFingerMax
  // entries are kept). A new map lifts every key finger still held.
  static void SetKeyFingers(const KeyFinger* fingers, int32_t count);
  // The map's entry of a key, -1 when the key is no finger.
  static int32_t KeyFingerIndex(KeyCode key);
  static int32_t KeyFingerCount();
  // The last mouse position, in the touches' coordinates.
  static Vector2 MousePosition();

  // Back to the start state: no touches, keys or events; multi-touch on.
  static void Reset();
};

}  // namespace engine
