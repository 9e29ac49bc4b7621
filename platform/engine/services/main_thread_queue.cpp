/*
 * Collects functions from any thread in one locked queue and runs them in batches on the thread
 * that calls Drain.
 */
#include "engine/services/main_thread_queue.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct Queue {
  std::mutex lock;
  std::vector<std::function<void()>> work;
  std::vector<std::function<void()>> running;  // reused: no allocation once warm
};
Queue& Q() {
  static Queue queue;
  return queue;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  // Calling an empty function would throw in Drain.
  if (!work) return;
  std::lock_guard<std::mutex> hold(Q().lock);
  Q().work.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  Queue& q = Q();
  {
    std::lock_guard<std::mutex> hold(q.lock);
    if (q.work.empty()) return;
    // Swapped under the lock but run outside it, so that work may itself call Post without a
    // deadlock.
    q.running.swap(q.work);
  }
  for (auto& work : q.running) work();
  q.running.clear();
}

size_t MainThreadQueue::Pending() {
  std::lock_guard<std::mutex> hold(Q().lock);
  return Q().work.size();
}

}  // namespace engine
