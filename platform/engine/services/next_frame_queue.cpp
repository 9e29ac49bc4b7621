#include "engine/services/next_frame_queue.h"

#include <utility>

namespace engine {

void NextFrameQueue::Post(std::function<void()> work) {
  pending_.push_back(std::move(work));
  if (hooked_) return;
  hook_ = Engine::AddFrameHook(FramePhase::Early, [this] { Run(); });
  // A shutdown drops the hooks: answers still due then are dropped with them.
  shutdownHook_ = Engine::AddShutdownHook([this] {
    pending_.clear();
    hooked_ = false;
  });
  hooked_ = true;
}

void NextFrameQueue::Run() {
  std::vector<std::function<void()>> due;
  due.swap(pending_);
  for (auto& f : due) f();
  if (pending_.empty()) Unhook();
}

void NextFrameQueue::Unhook() {
  if (!hooked_) return;
  Engine::RemoveFrameHook(hook_);
  Engine::RemoveFrameHook(shutdownHook_);
  hooked_ = false;
}

}  // namespace engine
