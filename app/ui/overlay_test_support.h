#pragma once
// Covers for tests of what the overlays hold back (the back key, scene
// switches): a real wait or toast is started and ended, on the overlay object
// the persistent UI made or, without one, on an object made here.

#include <memory>

#include "app/ui/toast.h"
#include "app/ui/wait.h"
#include "engine/core/game_object.h"

namespace gn::ui_test {

// A wait of an hour while on; stopped (no callback) when switched off.
inline void CoverWithWait(bool on) {
  static std::shared_ptr<WaitData> held;
  if (on) {
    if (!Wait::Instance()) engine::GameObject::Create("Wait")->AddComponent<Wait>();
    held = Wait::Active(3600, false, {});
  } else if (held) {
    Wait::Stop(held);
    held.reset();
  }
}

// An untouchable toast of an hour while on; completed when switched off.
inline void CoverWithToast(bool on) {
  if (on) {
    if (!Toast::Instance()) engine::GameObject::Create("Toast")->AddComponent<Toast>();
    Toast::Active("", false, 3600);
  } else if (Toast* toast = Toast::Instance(); toast && Toast::IsActive()) {
    toast->Complete();
  }
}

}  // namespace gn::ui_test
