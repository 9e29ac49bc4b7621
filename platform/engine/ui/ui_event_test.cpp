/*
 * Drives UIEvent through the cases where a listener interferes with the call it runs in: adding
 * and removing listeners, throwing, and destroying the event's owner. The expected results rest on
 * Invoke working from the list length it read at its start and holding the list itself until it
 * ends.
 */
#include "engine/ui/ui_event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/test_support.h"

namespace engine {
namespace {

TEST(UIEventTest, ListenersRunInOrderAndChangesDuringACallTakeEffectAfterIt) {
  UIEvent<int> event;
  std::vector<std::string> calls;
  UIEvent<int>::ListenerId second = 0, added = 0;
  event.AddListener([&](int v) {
    calls.push_back("a" + std::to_string(v));
    if (v == 1) {
      event.RemoveListener(second);  // still runs in this call
      added = event.AddListener([&](int w) { calls.push_back("new" + std::to_string(w)); });  // waits
    }
  });
  // The first listener captures second by reference, so the id assigned here is the one it removes
  // during Invoke.
  second = event.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.AddListener([](int) { throw std::runtime_error("listener fails"); });
  {
    test::LogCollector log;
    event.Invoke(1);
    EXPECT_EQ(log.Count(LogType::Exception), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    // Three listeners at the start, less b, plus the new one; the one that throws stays.
    EXPECT_EQ(event.listenerCount(), 3);
    calls.clear();
    event.Invoke(2);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "new2"}));
  event.RemoveListener(added);
  event.RemoveAllListeners();
  EXPECT_EQ(event.listenerCount(), 0);

  // A copy starts without listeners.
  event.AddListener([&](int) { calls.push_back("kept"); });
  UIEvent<int> copy = event;
  EXPECT_EQ(copy.listenerCount(), 0);
}

TEST(UIEventTest, InvokingAllocatesNothingAndSurvivesItsOwnersEnd) {
  struct Owner {
    UIEvent<float> changed;
  };
  auto owner = std::make_unique<Owner>();
  float last = 0;
  double big[4] = {1, 2, 3, 4};  // a capture too large for the function's own storage
  owner->changed.AddListener([&last, big](float v) { last = v + static_cast<float>(big[0] - 1); });
  {
    // Counting starts after AddListener, which allocates the list and the entry; the calls
    // themselves may not.
    test::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) owner->changed.Invoke(static_cast<float>(i));
    EXPECT_EQ(counter.Count(), 0);
  }
  // The captured big[0] - 1 is 0, so the result is the 99 passed by the final call.
  EXPECT_EQ(last, 99);
  // A listener that ends the event's owner: the rest of the call still runs.
  bool after = false;
  owner->changed.AddListener([&owner](float) { owner.reset(); });
  owner->changed.AddListener([&after](float) { after = true; });
  owner->changed.Invoke(1);
  EXPECT_FALSE(owner);
  EXPECT_TRUE(after);
}

}  // namespace
}  // namespace engine
