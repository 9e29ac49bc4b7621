/*
 * Drives the cache with times passed in by hand, so the edge of the window is checked to the
 * millisecond.
 */
#include "devserver/replay_cache.h"

#include <gtest/gtest.h>

namespace gn::devserver {
namespace {

TEST(ReplayCache, KeepsAnAnswerForItsExactBytesWithinTenMinutes) {
  ReplayCache cache;
  cache.Keep("iv1", "body", {200, "answer"}, 1'000);
  struct Row {
    const char* iv;
    const char* body;
    int64_t now;
    bool found;
  };
  // The rows share one cache. The second looks at 600,999, when the answer is 599,999 ms old and
  // still kept.
  const Row rows[] = {
      {"iv1", "body", 1'000, true},
      {"iv1", "body", 1'000 + ReplayCache::kWindowMs - 1, true},
      {"iv2", "body", 1'000, false},   // another IV is another request
      {"iv1", "body2", 1'000, false},  // another body too
  };
  for (const Row& row : rows) {
    auto kept = cache.Find(row.iv, row.body, row.now);
    EXPECT_EQ(kept.has_value(), row.found) << row.iv << " " << row.body << " " << row.now;
    if (kept) {
      EXPECT_EQ(kept->body, "answer");
    }
  }
  // At an age of exactly 600,000 ms the lookup itself erases the entry, which the size check then
  // shows.
  EXPECT_FALSE(cache.Find("iv1", "body", 1'000 + ReplayCache::kWindowMs).has_value());
  EXPECT_EQ(cache.size(), 0u);  // an expired answer is dropped
}

}  // namespace
}  // namespace gn::devserver
