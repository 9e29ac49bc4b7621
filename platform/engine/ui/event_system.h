#pragma once
// The canvas event system: each frame's touches become pointer events on the
// objects under them. A touch that goes down on a graphic presses the nearest
// object at or above it that handles pointer down or click; moving farther
// than the drag threshold from the press starts a drag on the nearest object
// that handles drags (which takes the press away from a different pressed
// object: no click follows); lifting it sends pointer up to the pressed
// object, a click when it lifts over the same object, and a drop and end of
// drag when it was dragging. Handlers are components of active objects,
// enabled, found by walking up from the touched graphic.
//
// Pointer up goes only to the press target, the object that took the pointer
// down (or, without one, the click): a component that handles pointer up
// alone is never sent it, and must also handle pointer down to get its up.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int32_t pointerId = 0;
  Vector2 position;       // pixels, origin bottom-left
  Vector2 delta;          // since the last event of this pointer
  Vector2 pressPosition;
  Vector2 scrollDelta;    // a scroll event's wheel turns (y up: away from the user)
  Ref<GameObject> pointerEnter;     // under the pointer now
  Ref<GameObject> pointerPress;     // the pressed handler's object
  Ref<GameObject> rawPointerPress;  // the touched object
  Ref<GameObject> pointerDrag;      // the drag handler's object
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  float clickTime = 0;  // unscaled time of the last click
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
class DropHandler {
 public:
  virtual ~DropHandler() = default;
  virtual void OnDrop(PointerEventData& data) = 0;
};

// The mouse wheel turned over the object (scrollDelta).
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};

// The selected object changed: OnSelect on the new one, OnDeselect on the old.
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect() = 0;
};
class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

class EventSystem {
 public:
  // Pixels a touch must move from its press before a drag starts (10).
  static int pixelDragThreshold();
  static void SetPixelDragThreshold(int pixels);
  // Off: touches reach no object.
  static bool enabled();
  static void SetEnabled(bool enabled);

  // A wheel turn over a screen point (pixels), sent as a scroll event to the
  // nearest scroll handler under it in the next Process. The window's wheel
  // comes in this way at the mouse position; tests inject their own.
  static void InjectScroll(Vector2 position, Vector2 delta);

  // One frame of touches (Input's picture of the frame) and wheel turns into events. The
  // engine calls it in each frame's early phase once attached.
  static void Process();
  // Runs Process in every frame's early phase (after input, order 100).
  static void AttachToEngine();

  // The selected object: a press selects the selectable it lands on (and
  // clears the selection when it lands elsewhere); selecting sends OnSelect
  // and OnDeselect.
  static GameObject* currentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* object);
  // Whether a given pointer is over a graphic that takes touches.
  static bool IsPointerOverGameObject(int32_t pointerId);

  // Forgets every pointer (tests, scene changes).
  static void Reset();
};

// The nearest object at or above `from` with an active, enabled component that
// is a H; none when there is none.
template <class H>
GameObject* FindEventHandler(GameObject* from);

}  // namespace engine

#include "engine/ui/event_system_inl.h"
