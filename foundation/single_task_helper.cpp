/*
 * Keeps one map, behind one lock, from each name to the stamp of its newest start. A signal holds
 * only its own name and stamp and looks the map up when asked: a newer start has overwritten the
 * entry, or a cancel has erased it, so the older signal finds a mismatch.
 */
#include "foundation/single_task_helper.h"

#include <map>
#include <mutex>

#include "engine/time/clock.h"

namespace gn {
namespace {

struct SingleTaskState {
  std::mutex lock;
  std::map<std::string, float, std::less<>> SingleTaskSync;  // name -> stamp of its newest start
};

SingleTaskState& State() {
  static SingleTaskState state;
  return state;
}

}  // namespace

std::shared_ptr<SingleTaskHelper::CancellableSignal> SingleTaskHelper::GenerateSignal(
    std::string taskName, CancellableSignal::BooleanFunction funcAdditional) {
  const float stamp = static_cast<float>(engine::Clock::NowSeconds());
  {
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.SingleTaskSync[taskName] = stamp;
  }
  return CancellableSignal::Create([name = std::move(taskName), stamp, extra = std::move(funcAdditional)] {
    // std::mutex is not recursive: a callback that calls back into GenerateSignal or Cancel would
    // lock it twice if run further down.
    if (extra && extra()) return true;  // outside the lock
    auto& s = State();
    std::lock_guard guard(s.lock);
    auto it = s.SingleTaskSync.find(name);
    return it == s.SingleTaskSync.end() || it->second != stamp;
  });
}

bool SingleTaskHelper::Cancel(std::string_view taskName) {
  auto& s = State();
  std::lock_guard guard(s.lock);
  auto it = s.SingleTaskSync.find(taskName);
  if (it == s.SingleTaskSync.end()) return false;
  s.SingleTaskSync.erase(it);
  return true;
}

void SingleTaskHelper::CancelAll() {
  auto& s = State();
  std::lock_guard guard(s.lock);
  s.SingleTaskSync.clear();
}

}  // namespace gn
