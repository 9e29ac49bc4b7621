#include "foundation/coroutine_task_manager.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/log/logger.h"
#include "foundation/debug_x.h"
#include "foundation/type_name.h"

namespace gn {
namespace {

struct HostState {
  engine::Ref<CoroutineTaskManager> singleton;
};

HostState& State() {
  static HostState state;
  return state;
}

// The two records of a caught failure: where it was caught, as a warning (the
// trace is a message, never a format), then the failure itself as an error.
void LogFailure(std::exception_ptr error) {
  Ext::DebugX::LogWarning(std::string_view(engine::Logger::CaptureStackTrace(2)));
  Ext::DebugX::LogError(std::string_view(FailureText(error)));
}

}  // namespace

engine::Ref<CoroutineTaskManager> CoroutineTaskManager::Singleton() { return State().singleton; }

engine::TaskHandle CoroutineTaskManager::AddTask(engine::Task routine) {
  CoroutineTaskManager* host = State().singleton.get();
  if (!host || !host->gameObject()->activeSelf()) return {};
  try {
    if (!routine) throw std::invalid_argument("AddTask: the routine is absent");
    return host->StartCoroutine(std::move(routine));
  } catch (...) {
    LogFailure(std::current_exception());
    return {};
  }
}

void CoroutineTaskManager::RemoveTask(const engine::TaskHandle& handle) {
  CoroutineTaskManager* host = State().singleton.get();
  if (!host) return;
  try {
    if (!handle) throw std::invalid_argument("RemoveTask: the handle is absent");
    host->StopCoroutine(handle);
  } catch (...) {
    LogFailure(std::current_exception());
  }
}

void CoroutineTaskManager::ClearTasks() {
  if (CoroutineTaskManager* host = State().singleton.get()) host->StopAllCoroutines();
}

void CoroutineTaskManager::Awake() {
  engine::Object::DontDestroyOnLoad(gameObject());
  State().singleton = this;  // a later host replaces an earlier one
}

void CoroutineTaskManager::OnDestroy() {
  // Only when this host is the Singleton: a Ref to a destroyed host already
  // reads as absent, while a later live host stays.
  auto& s = State();
  if (!s.singleton) s.singleton.Reset();
}

}  // namespace gn
