#pragma once
// Work a service answers on a later frame: posted functions run at the start
// of the next engine frame, in posting order; work posted while they run
// waits for the frame after. The frame hook stays only while work is due,
// and a shutdown drops what is still due with the engine's hooks.

#include <functional>
#include <vector>

#include "engine/engine.h"

namespace engine {

class NextFrameQueue {
 public:
  void Post(std::function<void()> work);
  void Clear() { pending_.clear(); }

 private:
  void Run();
  void Unhook();

  std::vector<std::function<void()>> pending_;
  Engine::HookId hook_{};
  Engine::HookId shutdownHook_{};
  bool hooked_ = false;
};

}  // namespace engine
