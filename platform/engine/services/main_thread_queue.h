#pragma once
// Hands work from any thread to the main thread: Post queues a function under
// a lock; the engine runs everything queued at the start of the next frame,
// in posting order. Work posted while the queue runs waits for the frame
// after.

#include <functional>

namespace engine {

class MainThreadQueue {
 public:
  static void Post(std::function<void()> work);
  // Runs what was queued before this call (the engine, once a frame).
  static void Drain();
  static size_t Pending();
};

}  // namespace engine
