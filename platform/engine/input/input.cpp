/*
 * Queues touch and key events as they arrive and turns them into per-frame state when NewFrame
 * runs. The mouse, touch-screen and key-finger entry points track what is held at the moment of
 * the call, translate it to a finger id and go through the same Inject functions. NewFrame first
 * drops finished touches, then drains the touch queue and the key queue; an event whose subject
 * has already made a transition stays queued for the next frame. The state is one static object
 * without locks, so calls must come from one thread, and queued changes become readable only after
 * the next NewFrame.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device/screen.h"
#include "engine/time/clock.h"

namespace engine {
namespace {

enum class EventKind : uint8_t { Down, Move, Up, Cancel };

// One queued change of a finger or a key (the subject).
struct Event {
  EventKind kind;
  int32_t subject;
  Vector2 position;
  int64_t micros = 0;  // engine-clock time of the event
};

// Resolves kNow when the event is queued, not when it is applied, so an event keeps its arrival
// time however late the next frame starts.
int64_t Stamp(int64_t atMicros) { return atMicros == Input::kNow ? Clock::NowMicros() : atMicros; }

// Subjects that already made a transition (press or release) in this frame;
// their later events wait for the next frame.
class Blocked {
 public:
  Blocked() { subjects_.reserve(16); }
  void Clear() { subjects_.clear(); }
  void Add(int32_t subject) { subjects_.push_back(subject); }
  // A linear search is enough here, because the list holds only the subjects that changed in one
  // frame.
  bool Has(int32_t subject) const { return std::find(subjects_.begin(), subjects_.end(), subject) != subjects_.end(); }

 private:
  std::vector<int32_t> subjects_;
};

// An event queue applied once per frame. Apply answers whether the event was a
// transition (which blocks its subject for the rest of the frame), or defers it.
class EventQueue {
 public:
  enum class Result { Applied, Transition, Defer };

  EventQueue() {
    events_.reserve(64);
    deferred_.reserve(64);
  }
  void Push(const Event& e) { events_.push_back(e); }
  void Clear() { events_.clear(); }

  template <typename Apply>
  void Drain(Apply apply) {
    blocked_.Clear();
    deferred_.clear();
    for (const Event& e : events_) {
      if (blocked_.Has(e.subject)) {
        deferred_.push_back(e);
        continue;
      }
      switch (apply(e)) {
        case Result::Applied: break;
        case Result::Transition: blocked_.Add(e.subject); break;
        case Result::Defer:
          blocked_.Add(e.subject);  // keep the subject's order
          deferred_.push_back(e);
          break;
      }
    }
    // Deferred events become the head of the next frame's queue, ahead of anything pushed later.
    // Swapping also keeps the capacity of both vectors.
    events_.swap(deferred_);
  }

 private:
  std::vector<Event> events_;
  std::vector<Event> deferred_;
  Blocked blocked_;
};

struct InputState {
  InputState() {
    touches.reserve(16);
    startPositions.reserve(16);
  }

  std::vector<Touch> touches;
  std::vector<Vector2> startPositions;  // per touch: its position at the start of the frame
  EventQueue touchEvents;
  EventQueue keyEvents;
  bool multiTouch = true;
  // held lasts until the opposite event is applied, while down and up are cleared at each
  // NewFrame. All three are indexed by the key's code.
  std::array<bool, kKeyCodeCount> held{};
  std::array<bool, kKeyCodeCount> down{};
  std::array<bool, kKeyCodeCount> up{};
  // Changes at the call, ahead of the touch list, so that repeated button reports are filtered
  // before they reach the queue.
  bool mouseHeld = false;
  Vector2 mouse;
  // The touch screen's fingers down, by slot: the device's id, and whether held.
  std::array<int64_t, Input::kScreenFingerMax> screenFinger{};
  std::array<bool, Input::kScreenFingerMax> screenFingerHeld{};
  // The key-finger map and which of its fingers are held.
  std::array<Input::KeyFinger, Input::kKeyFingerMax> keyFingers{};
  std::array<bool, Input::kKeyFingerMax> keyFingerHeld{};
  // Only the first keyFingerCount entries of keyFingers are valid; what lies beyond may be left
  // from an earlier map.
  int32_t keyFingerCount = 0;
};

InputState& State() {
  static InputState state;
  return state;
}

bool IsLive(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

// Gives -1 for KeyCode::None and for codes outside the arrays, so callers must test the sign
// before indexing.
int32_t KeyIndex(KeyCode key) {
  auto index = static_cast<int32_t>(key);
  return index > 0 && index < kKeyCodeCount ? index : -1;
}

// Flips y from top-down to bottom-up: on a screen 600 high, window y 50 becomes 550. The height is
// read at the time of the call.
Vector2 FromWindow(float x, float y) { return {x, static_cast<float>(Screen::Height()) - y}; }

Touch* FindTouch(InputState& s, int32_t fingerId) {
  for (Touch& t : s.touches) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

// Applies one touch event to the list and tells Drain whether the finger's later events must wait.
// A press or a release is a transition, so Began and Ended of one touch fall in different frames;
// moves are not, so several merge into one.
EventQueue::Result ApplyTouch(InputState& s, const Event& e) {
  using R = EventQueue::Result;
  Touch* touch = FindTouch(s, e.subject);
  // The position in touches is also the position in startPositions. The 0 for a missing touch is a
  // placeholder that the branches below return before using.
  size_t index = touch != nullptr ? static_cast<size_t>(touch - s.touches.data()) : 0;
  switch (e.kind) {
    case EventKind::Down: {
      if (touch != nullptr) return R::Applied;  // already down: a repeated press means nothing
      if (!s.multiTouch && !s.touches.empty()) {
        bool anyLive = std::any_of(s.touches.begin(), s.touches.end(), IsLive);
        // With multi-touch off, a press is dropped while a finger is down, but deferred when the
        // list holds only touches that finished in this frame. NewFrame removes those before the
        // next drain, and the press then succeeds.
        return anyLive ? R::Applied : R::Defer;  // ignored while another finger is down
      }
      s.touches.push_back({e.subject, TouchPhase::Began, e.position, Vector2(), e.micros});
      // Both vectors must grow together, as later events index them with the same number.
      s.startPositions.push_back(e.position);
      return R::Transition;
    }
    case EventKind::Move: {
      if (touch == nullptr) return R::Applied;
      touch->position = e.position;
      // Measured from the start of the frame, not from the previous move, so it sums all moves:
      // from (15, 20) through (16, 20) to (18, 25) gives (3, 5). A finger that ends where it
      // started has a zero delta and counts as Stationary.
      touch->deltaPosition = e.position - s.startPositions[index];
      touch->phase = touch->deltaPosition == Vector2() ? TouchPhase::Stationary : TouchPhase::Moved;
      if (touch->phase == TouchPhase::Moved) touch->timeMicros = e.micros;
      return R::Applied;
    }
    case EventKind::Up:
    case EventKind::Cancel: {
      if (touch == nullptr) return R::Applied;
      // A cancel carries no position, so the touch keeps its last position and delta.
      if (e.kind == EventKind::Up) {
        touch->position = e.position;
        touch->deltaPosition = e.position - s.startPositions[index];
      }
      touch->phase = e.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      touch->timeMicros = e.micros;
      return R::Transition;
    }
  }
  return R::Applied;
}

// Records a key change only if it differs from the held state. The subject is an index already
// checked by KeyIndex, so it is used without a range test.
EventQueue::Result ApplyKey(InputState& s, const Event& e) {
  using R = EventQueue::Result;
  auto i = static_cast<size_t>(e.subject);
  bool press = e.kind == EventKind::Down;
  if (s.held[i] == press) return R::Applied;  // key repeat, or a release of a key not held
  s.held[i] = press;
  (press ? s.down : s.up)[i] = true;
  return R::Transition;
}

}  // namespace

int32_t Input::TouchCount() {
  auto& s = State();
  auto count = static_cast<int32_t>(s.touches.size());
  // With multi-touch off at most one touch is reported, even if others began before it was
  // switched off; they stay in the list.
  return s.multiTouch ? count : std::min(count, 1);
}

const Touch& Input::GetTouch(int32_t index) {
  if (index < 0 || index >= TouchCount()) {
    throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " of " + std::to_string(TouchCount()));
  }
  // The reference points into the live vector, so copy the touch if it is needed after the next
  // NewFrame or Reset.
  return State().touches[static_cast<size_t>(index)];
}

bool Input::MultiTouchEnabled() { return State().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }

bool Input::GetKeyDown(KeyCode key) {
  int32_t i = KeyIndex(key);
  return i >= 0 && State().down[static_cast<size_t>(i)];
}

bool Input::GetKey(KeyCode key) {
  int32_t i = KeyIndex(key);
  return i >= 0 && State().held[static_cast<size_t>(i)];
}

bool Input::GetKeyUp(KeyCode key) {
  int32_t i = KeyIndex(key);
  return i >= 0 && State().up[static_cast<size_t>(i)];
}

// Builds the new frame's state. The sweep of old touches must come before the drain: it frees the
// id of a finished finger for a deferred press and sets the start positions from which moves are
// measured.
void Input::NewFrame() {
  auto& s = State();
  const int64_t now = Clock::NowMicros();
  // Touches released in the last frame are gone; the others start still.
  size_t kept = 0;
  for (size_t i = 0; i < s.touches.size(); ++i) {
    if (!IsLive(s.touches[i])) continue;
    // Compacts in place. kept never exceeds i, so no entry is overwritten before it has been read.
    s.touches[kept] = s.touches[i];
    s.touches[kept].phase = TouchPhase::Stationary;
    s.touches[kept].deltaPosition = Vector2();
    s.touches[kept].timeMicros = now;
    s.startPositions[kept] = s.touches[i].position;
    ++kept;
  }
  s.touches.resize(kept);
  s.startPositions.resize(kept);
  s.touchEvents.Drain([&s](const Event& e) { return ApplyTouch(s, e); });

  // Cleared before the drain, so a down or up flag lasts exactly one frame; held is left alone.
  s.down.fill(false);
  s.up.fill(false);
  s.keyEvents.Drain([&s](const Event& e) { return ApplyKey(s, e); });
}

void Input::InjectTouchDown(int32_t fingerId, Vector2 position, int64_t atMicros) {
  State().touchEvents.Push({EventKind::Down, fingerId, position, Stamp(atMicros)});
}
void Input::InjectTouchMove(int32_t fingerId, Vector2 position, int64_t atMicros) {
  State().touchEvents.Push({EventKind::Move, fingerId, position, Stamp(atMicros)});
}
void Input::InjectTouchUp(int32_t fingerId, Vector2 position, int64_t atMicros) {
  State().touchEvents.Push({EventKind::Up, fingerId, position, Stamp(atMicros)});
}
void Input::InjectTouchCancel(int32_t fingerId, int64_t atMicros) {
  State().touchEvents.Push({EventKind::Cancel, fingerId, Vector2(), Stamp(atMicros)});
}

// Queues the key event and, for a mapped key, a press of its finger. Repeats go into the key
// queue, where ApplyKey ignores them, but keyFingerHeld stops them from queuing another touch.
void Input::InjectKeyDown(KeyCode key, int64_t atMicros) {
  auto& s = State();
  const int32_t i = KeyIndex(key);
  if (i < 0) return;
  // Stamped once, so that the key and its finger carry the same time.
  const int64_t at = Stamp(atMicros);
  s.keyEvents.Push({EventKind::Down, i, Vector2(), at});
  const int32_t finger = KeyFingerIndex(key);
  if (finger < 0 || s.keyFingerHeld[static_cast<size_t>(finger)]) return;  // no finger, or a repeat
  s.keyFingerHeld[static_cast<size_t>(finger)] = true;
  InjectTouchDown(kKeyFingerBase + finger, s.keyFingers[static_cast<size_t>(finger)].position, at);
}
void Input::InjectKeyUp(KeyCode key, int64_t atMicros) {
  auto& s = State();
  const int32_t i = KeyIndex(key);
  if (i < 0) return;
  const int64_t at = Stamp(atMicros);
  s.keyEvents.Push({EventKind::Up, i, Vector2(), at});
  const int32_t finger = KeyFingerIndex(key);
  // A finger already lifted by SetKeyFingers is not held, so a later key release queues no second
  // touch up.
  if (finger < 0 || !s.keyFingerHeld[static_cast<size_t>(finger)]) return;
  s.keyFingerHeld[static_cast<size_t>(finger)] = false;
  InjectTouchUp(kKeyFingerBase + finger, s.keyFingers[static_cast<size_t>(finger)].position, at);
}

// Replaces the map. Held fingers are lifted first, while their old indexes and positions are still
// in place. A null pointer or a count of zero leaves the map empty.
void Input::SetKeyFingers(const KeyFinger* fingers, int32_t count) {
  auto& s = State();
  const int64_t now = Clock::NowMicros();
  for (int32_t i = 0; i < s.keyFingerCount; ++i) {
    if (!s.keyFingerHeld[static_cast<size_t>(i)]) continue;
    s.keyFingerHeld[static_cast<size_t>(i)] = false;
    InjectTouchUp(kKeyFingerBase + i, s.keyFingers[static_cast<size_t>(i)].position, now);
  }
  s.keyFingerCount = 0;
  for (int32_t i = 0; fingers != nullptr && i < count && s.keyFingerCount < kKeyFingerMax; ++i) {
    // Entries without a usable key are skipped and later ones move up, so the touch id follows the
    // position among the kept entries: in S, None, F the key F gets index 1.
    if (KeyIndex(fingers[i].key) < 0) continue;
    s.keyFingers[static_cast<size_t>(s.keyFingerCount++)] = fingers[i];
  }
}

int32_t Input::KeyFingerIndex(KeyCode key) {
  const auto& s = State();
  if (key == KeyCode::None) return -1;
  // If a key appears twice in the map, the first entry wins.
  for (int32_t i = 0; i < s.keyFingerCount; ++i)
    if (s.keyFingers[static_cast<size_t>(i)].key == key) return i;
  return -1;
}

int32_t Input::KeyFingerCount() { return State().keyFingerCount; }

void Input::MouseButton(int32_t button, bool pressed, float windowX, float windowY, int64_t atMicros) {
  auto& s = State();
  s.mouse = FromWindow(windowX, windowY);
  // The position above is stored for every button, but only a real change of button 0 makes a
  // touch event.
  if (button != 0 || pressed == s.mouseHeld) return;
  s.mouseHeld = pressed;
  if (pressed) {
    InjectTouchDown(kMouseFingerId, s.mouse, atMicros);
  } else {
    InjectTouchUp(kMouseFingerId, s.mouse, atMicros);
  }
}

void Input::MouseMotion(float windowX, float windowY, int64_t atMicros) {
  auto& s = State();
  s.mouse = FromWindow(windowX, windowY);
  if (s.mouseHeld) InjectTouchMove(kMouseFingerId, s.mouse, atMicros);
}

// Maps the device's finger id to a slot, and the slot to a touch id. The slot is taken and freed
// at the call, not at the next frame, so a new finger may reuse a slot whose release is still
// queued; Drain then defers its press by one frame.
void Input::ScreenFinger(int64_t deviceFinger, FingerEvent kind, float windowX, float windowY, int64_t atMicros) {
  auto& s = State();
  int32_t slot = -1;
  for (int32_t i = 0; i < kScreenFingerMax && slot < 0; ++i)
    if (s.screenFingerHeld[static_cast<size_t>(i)] && s.screenFinger[static_cast<size_t>(i)] == deviceFinger) slot = i;
  const Vector2 at = FromWindow(windowX, windowY);
  if (kind == FingerEvent::Down) {
    if (slot >= 0) return;  // already down
    for (int32_t i = 0; i < kScreenFingerMax && slot < 0; ++i)
      if (!s.screenFingerHeld[static_cast<size_t>(i)]) slot = i;
    if (slot < 0) return;  // every slot held: ignored
    s.screenFingerHeld[static_cast<size_t>(slot)] = true;
    s.screenFinger[static_cast<size_t>(slot)] = deviceFinger;
    InjectTouchDown(kScreenFingerBase + slot, at, atMicros);
    return;
  }
  if (slot < 0) return;
  switch (kind) {
    case FingerEvent::Move: InjectTouchMove(kScreenFingerBase + slot, at, atMicros); break;
    case FingerEvent::Up:
      s.screenFingerHeld[static_cast<size_t>(slot)] = false;
      InjectTouchUp(kScreenFingerBase + slot, at, atMicros);
      break;
    case FingerEvent::Cancel:
      s.screenFingerHeld[static_cast<size_t>(slot)] = false;
      InjectTouchCancel(kScreenFingerBase + slot, atMicros);
      break;
    // Cannot be reached, as Down returned above; it keeps the switch complete.
    case FingerEvent::Down: break;
  }
}

Vector2 Input::MousePosition() { return State().mouse; }

// The stored device ids and map entries stay in their arrays, but the cleared held flags and the
// zero count make them unreachable.
void Input::Reset() {
  auto& s = State();
  s.touches.clear();
  s.startPositions.clear();
  s.touchEvents.Clear();
  s.keyEvents.Clear();
  s.multiTouch = true;
  s.held.fill(false);
  s.down.fill(false);
  s.up.fill(false);
  s.mouseHeld = false;
  s.mouse = Vector2();
  s.screenFingerHeld.fill(false);
  s.keyFingerHeld.fill(false);
  s.keyFingerCount = 0;
}

}  // namespace engine
