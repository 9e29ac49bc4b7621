/*
 * Turns each frame's touches and wheel movement into handler calls on canvas objects. Process
 * sends the pending scroll first, then passes each touch to Press, Move or Release. A touch that
 * begins claims a pointer slot, later phases find that slot by finger id, and Release frees it.
 * The slots, the selection and the settings live in one shared state, and the handler calls go
 * through Send.
 */
#include "engine/ui/event_system.h"

#include <array>
#include <exception>
#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/log/logger.h"
#include "engine/render/render_pipeline.h"
#include "engine/time/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"

namespace engine {

namespace {

constexpr int kPointers = 16;

// The data belongs to a finger only while the slot is active; Slot wipes it when a new finger
// takes the slot.
struct Pointer {
  bool active = false;
  PointerEventData data;
};

struct EventState {
  std::array<Pointer, kPointers> pointers;
  int dragThreshold = 10;
  bool enabled = true;
  bool attached = false;
  Ref<GameObject> selected;
  bool scrollPending = false;
  Vector2 scrollPosition;
  Vector2 scrollDelta;
  PointerEventData scrollData;
};

// A function-local static is built on first use, so the settings can be reached before main
// without depending on initialisation order.
EventState& State() {
  static EventState state;
  return state;
}

// Looks for the finger's own slot before a free one, so an id never holds two. With take false it
// only searches, and a null result means the finger has no press on record.
Pointer* Slot(int32_t id, bool take) {
  auto& ps = State().pointers;
  for (Pointer& p : ps)
    if (p.active && p.data.pointerId == id) return &p;
  if (!take) return nullptr;
  for (Pointer& p : ps)
    if (!p.active) {
      p = Pointer();
      p.active = true;
      p.data.pointerId = id;
      return &p;
    }
  return nullptr;  // more fingers than slots: ignored until one lifts
}

// Calls one kind of handler on an object; a failing handler is logged and the others still run.
template <class H, class F>
void Send(GameObject* object, F&& call) {
  // Reaches the handlers on this object alone and does not climb, so callers find the object
  // first. An object with no handler of the kind gets no call, which lets Press send pointer down
  // to an object that handles clicks only.
  ForEachHandler<H>(object, [&](H& h) {
    try {
      call(h);
    } catch (const std::exception& e) {
      Logger::Log(LogType::Exception, std::string("UI event handler: ") + e.what());
    } catch (...) {
      Logger::Log(LogType::Exception, "UI event handler: unknown failure");
    }
  });
}

GameObject* Under(Vector2 position) {
  Graphic* g = GraphicRaycaster::RaycastTop(position);
  return g ? g->gameObject() : nullptr;
}

void Press(Pointer& p, const Touch& touch) {
  PointerEventData& d = p.data;
  d.position = d.pressPosition = touch.position;
  d.delta = {};
  GameObject* hit = Under(touch.position);
  d.pointerEnter = hit;
  d.rawPointerPress = hit;
  d.eligibleForClick = true;
  d.dragging = false;
  // A press away from the selected object clears the selection; a selectable
  // it lands on selects itself when it takes the press.
  if (FindEventHandler<SelectHandler>(hit) != State().selected.get()) EventSystem::SetSelectedGameObject(nullptr);
  GameObject* press = FindEventHandler<PointerDownHandler>(hit);
  // An object that handles clicks but not pointer down must still become the press target, because
  // Release compares the click handler under the finger with it.
  if (!press) press = FindEventHandler<PointerClickHandler>(hit);
  d.pointerPress = press;
  if (press) Send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(d); });
  // The drag target is looked up separately and may be another object, such as a list around a
  // button. It hears of the possible drag now, before the threshold is reached.
  GameObject* drag = FindEventHandler<DragHandler>(hit);
  d.pointerDrag = drag;
  if (drag) Send<InitializePotentialDragHandler>(drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void Move(Pointer& p, const Touch& touch) {
  PointerEventData& d = p.data;
  // The delta has to be taken before the stored position is overwritten.
  d.delta = touch.position - d.position;
  d.position = touch.position;
  // Stationary touches come through here too, so this follows objects that move under a resting
  // finger.
  d.pointerEnter = Under(touch.position);
  GameObject* drag = d.pointerDrag.get();
  // The distance is measured from the press, not from the last frame, so slow movement adds up.
  // Reaching the threshold exactly is enough: with 10, a move of 10 pixels starts the drag.
  if (drag && !d.dragging &&
      (d.position - d.pressPosition).magnitude() >= static_cast<float>(State().dragThreshold)) {
    d.dragging = true;
    Send<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
    GameObject* press = d.pointerPress.get();
    // When another object takes the drag, the pressed one gets its pointer up here and is then
    // forgotten, so Release sends it neither a second up nor a click. An object that handles both
    // keeps its press and can still be clicked.
    if (press && press != drag) {
      Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
      d.eligibleForClick = false;
      d.pointerPress = nullptr;
    }
  }
  // The move that starts a drag is also reported as its first drag step: a jump of 15 pixels sends
  // begin and then a drag with delta 15.
  if (d.dragging && drag && (d.delta.x != 0 || d.delta.y != 0))
    Send<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(d); });
}

// Sends pointer up, click, drop and end of drag, in that order. A canceled touch counts as over
// nothing, so click and drop are left out, but up and end of drag still go out and let handlers
// undo their pressed or dragging state.
void Release(Pointer& p, const Touch& touch, bool canceled) {
  PointerEventData& d = p.data;
  d.delta = touch.position - d.position;
  d.position = touch.position;
  GameObject* over = canceled ? nullptr : Under(touch.position);
  d.pointerEnter = over;
  GameObject* press = d.pointerPress.get();
  if (press) Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
  if (!canceled && press && d.eligibleForClick && FindEventHandler<PointerClickHandler>(over) == press) {
    ++d.clickCount;
    d.clickTime = Time::unscaledTime();
    Send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(d); });
  }
  GameObject* drag = d.pointerDrag.get();
  if (d.dragging && drag) {
    if (!canceled)
      if (GameObject* drop = FindEventHandler<DropHandler>(over))
        Send<DropHandler>(drop, [&](DropHandler& h) { h.OnDrop(d); });
    Send<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(d); });
  }
  // The slot is freed after the last handler has run, since they all receive a reference to its
  // data.
  p.active = false;
  p.data = PointerEventData();
}

}  // namespace

int EventSystem::pixelDragThreshold() { return State().dragThreshold; }
// With a threshold of 0 the first Move starts a drag even if the finger has not moved.
void EventSystem::SetPixelDragThreshold(int pixels) { State().dragThreshold = pixels < 0 ? 0 : pixels; }
bool EventSystem::enabled() { return State().enabled; }
void EventSystem::SetEnabled(bool enabled) { State().enabled = enabled; }

void EventSystem::InjectScroll(Vector2 position, Vector2 delta) {
  auto& st = State();
  st.scrollPosition = position;
  // Turns that arrive before the next Process add up, while the position is that of the latest:
  // (0, 1) and then (0, 2) are sent as one delta of (0, 3).
  st.scrollDelta = st.scrollPending ? st.scrollDelta + delta : delta;
  st.scrollPending = true;
}

namespace {

void SendScroll() {
  auto& st = State();
  if (RenderDevice* device = RenderPipeline::device()) {
    const Vector2 wheel = device->TakeWheelDelta();
    if (wheel.x != 0 || wheel.y != 0) EventSystem::InjectScroll(Input::MousePosition(), wheel);
  }
  if (!st.scrollPending) return;
  // Cleared before the handlers run, so a scroll injected by a handler is kept for the next frame.
  st.scrollPending = false;
  PointerEventData& d = st.scrollData;
  d = PointerEventData();
  d.pointerId = -1;
  d.position = st.scrollPosition;
  d.scrollDelta = st.scrollDelta;
  GameObject* hit = Under(st.scrollPosition);
  d.pointerEnter = hit;
  if (GameObject* target = FindEventHandler<ScrollHandler>(hit))
    Send<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(d); });
}

}  // namespace

void EventSystem::Process() {
  if (!State().enabled) {
    // Drops the turn so that it does not fire late when events are switched on again.
    State().scrollPending = false;
    return;
  }
  SendScroll();
  for (int32_t i = 0; i < Input::TouchCount(); ++i) {
    const Touch& touch = Input::GetTouch(i);
    const bool began = touch.phase == TouchPhase::Began;
    // Only a touch that begins may claim a slot. A finger whose beginning was not handled, because
    // events were off or the slots were full, is ignored until it touches down again.
    Pointer* p = Slot(touch.fingerId, began);
    if (!p) continue;
    switch (touch.phase) {
      case TouchPhase::Began:
        Press(*p, touch);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        Move(*p, touch);
        break;
      case TouchPhase::Ended:
        Release(*p, touch, false);
        break;
      case TouchPhase::Canceled:
        Release(*p, touch, true);
        break;
    }
  }
}

void EventSystem::AttachToEngine() {
  auto& st = State();
  // Before the engine runs this does nothing and has to be called again; the flag keeps a second
  // call from adding the hook twice.
  if (st.attached || !Engine::IsRunning()) return;
  st.attached = true;
  Engine::AddFrameHook(FramePhase::Early, [] { Process(); }, 100);
  Engine::AddShutdownHook([] {
    // The flag is cleared at shutdown so that a later engine run can attach again.
    State().attached = false;
    Reset();
  });
}

GameObject* EventSystem::currentSelectedGameObject() { return State().selected.get(); }
void EventSystem::SetSelectedGameObject(GameObject* object) {
  auto& st = State();
  GameObject* old = st.selected.get();
  if (old == object) return;
  // The new selection is stored before either side is told, so a handler that asks for the
  // selected object already sees the new one.
  st.selected = object;
  if (old) Send<DeselectHandler>(old, [](DeselectHandler& h) { h.OnDeselect(); });
  if (object) Send<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) {
  Pointer* p = Slot(pointerId, false);
  return p && p->data.pointerEnter;
}

// Pointers and selection are dropped without any up, end-of-drag or deselect call. The drag
// threshold and the enabled flag keep their values.
void EventSystem::Reset() {
  auto& st = State();
  for (Pointer& p : st.pointers) p = Pointer();
  st.selected = nullptr;
  st.scrollPending = false;
}

}  // namespace engine
