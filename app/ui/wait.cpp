/*
 * Starts, ages and ends timed waits kept in one list on a single registered instance. A new wait
 * is appended and, if it asks, counted as a lock holder; Update then advances it and hands it to
 * Complete once its length has run out. Complete and Stop both go through Remove, which gives back
 * the lock and, when the list is empty, asks LateUpdate to hide the object. Until Awake has
 * registered an instance, no wait can start.
 */
#include "app/ui/wait.h"

#include <algorithm>

#include "engine/time/time.h"
#include "foundation/broadcast_keys.h"

namespace gn {
namespace {
struct WaitState {
  engine::Ref<Wait> instance;
};
WaitState& State() {
  static WaitState state;
  return state;
}
}  // namespace

WaitData::WaitData(float timeLength, bool isUsingLock, bool isUsingProgress, OnProgressCallback callback)
    : TimeStart(engine::Time::unscaledTime()),
      TimeLength(timeLength),
      IsUsingLock(isUsingLock),
      IsUsingProgress(isUsingProgress),
      Callback(std::move(callback)) {}

Wait* Wait::Instance() { return State().instance.get(); }

Wait::Handle Wait::Active(float timeLength, bool isUsingLock, Data::OnProgressCallback callback) {
  return FireActive(timeLength, isUsingLock, false, std::move(callback));
}

Wait::Handle Wait::ActiveWithProgress(float timeLength, bool isUsingLock, Data::OnProgressCallback callback) {
  return FireActive(timeLength, isUsingLock, true, std::move(callback));
}

Wait::Handle Wait::FireActive(float timeLength, bool isUsingLock, bool isUsingProgress,
                              Data::OnProgressCallback callback) {
  Wait* w = Instance();
  if (!w) return nullptr;
  w->gameObject()->SetActive(true);
  w->willHide = false;
  auto handle = std::make_shared<Data>(timeLength, isUsingLock, isUsingProgress, std::move(callback));
  w->WaitList.push_back(handle);
  w->Take(*handle);
  return handle;
}

void Wait::Take(const Data& d) {
  if (!d.IsUsingLock) return;
  ++lockCount;
  if (engine::GameObject* lock = lockObject.get(); lock && !lock->activeSelf()) {
    lock->SetActive(true);
    IntBoolTunnel::Notify(SCREEN_LOCK, true);
  }
}

void Wait::Release(const Data& d) {
  if (!d.IsUsingLock) return;
  // With two holders the first release leaves 1 and returns; the second reaches 0 and unlocks. A
  // release after ClearLock would give -1, so the count is put back to 0 for the next Take.
  if (--lockCount > 0) return;
  lockCount = 0;
  if (engine::GameObject* lock = lockObject.get(); lock && lock->activeSelf()) {
    lock->SetActive(false);
    IntBoolTunnel::Notify(SCREEN_LOCK, false);
  }
}

bool Wait::Remove(const Handle& handle) {
  auto it = std::find(WaitList.begin(), WaitList.end(), handle);
  if (it == WaitList.end()) return false;
  WaitList.erase(it);
  // The list's own reference is gone by now, so handle must not refer to an element inside
  // WaitList.
  Release(*handle);
  if (WaitList.empty()) willHide = true;
  return true;
}

bool Wait::Stop(const Handle& handle) {
  Wait* w = Instance();
  return handle && w && w->Remove(handle);
}

bool Wait::Complete(const Handle& handle) {
  Wait* w = Instance();
  if (!handle || !w) return false;
  if (std::find(w->WaitList.begin(), w->WaitList.end(), handle) == w->WaitList.end()) return false;
  handle->Progress = 1;
  // Removing before calling back means a callback that stops or completes its own handle just gets
  // false.
  w->Remove(handle);
  if (handle->Callback) handle->Callback(*handle);
  return true;
}

void Wait::ClearLock() {
  lockCount = 0;
  if (engine::GameObject* lock = lockObject.get(); lock && lock->activeSelf()) lock->SetActive(false);
  IntBoolTunnel::Notify(SCREEN_LOCK, false);
  willHide = true;
}

void Wait::StopAll() {
  Wait* w = Instance();
  if (!w) return;
  w->WaitList.clear();
  w->ClearLock();
}

void Wait::CompleteAll() {
  Wait* w = Instance();
  if (!w) return;
  auto handles = w->WaitList;  // callbacks may start new waits
  w->WaitList.clear();
  // These handles are already off the list, so Stop on one of them returns false and its callback
  // still runs.
  for (const Handle& h : handles) {
    h->Progress = 1;
    if (h->Callback) h->Callback(*h);
  }
  w->ClearLock();
}

bool Wait::IsActive() {
  Wait* w = Instance();
  return w && !w->WaitList.empty();
}


void Wait::Purge() { State().instance.Reset(); }

void Wait::Awake() {
  State().instance = this;
  if (engine::GameObject* lock = lockObject.get()) lock->SetActive(false);
}

void Wait::OnDestroy() {
  // An older instance destroyed after a newer one's Awake must not unregister the newer one.
  if (State().instance.get() == this) State().instance.Reset();
}

// Callbacks may start, stop or end waits: the walk goes on from the noted
// successor, wherever it is then (or stops when it has gone).
void Wait::Update() {
  const float now = engine::Time::unscaledTime();
  auto it = WaitList.begin();
  while (it != WaitList.end()) {
    // This copy keeps the data alive when a callback takes the wait off the list.
    Handle h = *it;
    auto after = std::next(it);
    Handle next = after == WaitList.end() ? nullptr : *after;
    bool ended = true;
    if (h->TimeLength > 0) {
      // Started at 10 with length 4, a wait has progress 0.25 at time 11 and ends at 14.
      h->Progress = std::clamp((now - h->TimeStart) / h->TimeLength, 0.0f, 1.0f);
      ended = h->Progress >= 1;
      if (!ended && h->IsUsingProgress && h->Callback) h->Callback(*h);
    } else {
      h->Progress = 1;
    }
    if (ended) Complete(h);
    it = next ? std::find(WaitList.begin(), WaitList.end(), next) : WaitList.end();
  }
}

void Wait::LateUpdate() {
  if (!willHide) {
    hideFrame = 0;
    return;
  }
  if (++hideFrame < 2) return;
  hideFrame = 0;
  willHide = false;
  // CompleteAll sets willHide even when its callbacks have added waits, so the list is checked
  // again before hiding.
  if (WaitList.empty()) gameObject()->SetActive(false);
}

}  // namespace gn
