// After warm-up, the hot-path containers allocate nothing: every global
// allocation made while counting is on is counted, and each container's
// steady-state round of work must count zero.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/allocation_counter_impl.h"
#include "foundation/cached_pool.h"
#include "foundation/fast_array.h"
#include "foundation/fast_value_array.h"
#include "foundation/fixed_pool.h"
#include "foundation/pool_dictionary.h"

namespace gn::Ext::Collection::AntiGC {
namespace {

// Runs round once to warm up, then counts the allocations of three more rounds.
template <class Round>
long AllocationsOfSteadyRounds(Round&& round) {
  // The warm-up runs before the counter exists, so buffer growth and the first creation of objects
  // go uncounted. A round has to leave its containers as it found them, or they would keep growing
  // in the counted rounds.
  round();
  engine::test::AllocationCounter counter;
  for (int i = 0; i < 3; ++i) round();
  return static_cast<long>(counter.Count());
}

struct Sprite {
  int order = 0;
};

// Guards the other tests against a counter that sees nothing. A string of 100 characters is too
// long for the usual in-place buffer, so each counted round allocates once. The warm-up adds to
// sink as well: 4 rounds of 100 give 400, against a count of 3.
TEST(ContainersSteadyStateTest, CountingSeesAnAllocation) {
  size_t sink = 0;
  const long counted = AllocationsOfSteadyRounds([&] { sink += std::string(100, 'x').size(); });
  EXPECT_EQ(counted, 3);
  EXPECT_EQ(sink, 400u);
}

TEST(ContainersSteadyStateTest, FastArrayAllocatesNothingAfterWarmUp) {
  std::vector<std::shared_ptr<Sprite>> sprites;
  // Made outside the round because make_shared allocates; inside it, adding a sprite only copies a
  // shared_ptr.
  for (int i = 0; i < 100; ++i) sprites.push_back(std::make_shared<Sprite>(Sprite{i}));
  FastArray<std::shared_ptr<Sprite>> array;
  long sum = 0;
  const long counted = AllocationsOfSteadyRounds([&] {
    for (const auto& sprite : sprites) array.Add(sprite);
    // Sorts by falling order, 99 down to 0; Reverse then restores the rising order in which the
    // sprites were added.
    array.Sort([](const auto& x, const auto& y) { return y->order - x->order; });
    array.Reverse();
    array.RemoveAt(3);
    array.Remove(sprites[50]);
    array.AddAt(sprites[50], 10);
    array.RemoveRange(60, 20);
    sum += array.IndexOf(sprites[40]) + array.LastIndexOf(sprites[10]);
    for (int32_t i = 0; i < array.Count(); ++i) sum += array.Pool()[static_cast<size_t>(i)]->order;
    array.Clear();
  });
  EXPECT_EQ(counted, 0);
  EXPECT_GT(sum, 0);
}

TEST(ContainersSteadyStateTest, FastValueArrayAllocatesNothingAfterWarmUp) {
  FixedValueArray<int32_t> fixed(256);
  FastValueArray<double> scores;
  double sum = 0;
  const long counted = AllocationsOfSteadyRounds([&] {
    // Adds 200 down to 1, within the fixed room of 256, so that Sort has real work to do.
    for (int32_t i = 0; i < 200; ++i) fixed.Add(200 - i);
    for (int32_t i = 0; i < 100; ++i) scores.Add(i * 0.5);
    fixed.Sort([](int32_t x, int32_t y) { return x < y ? -1 : (x > y ? 1 : 0); });
    // The comparison is positive when the key lies after the element, the sign the search needs to
    // move right. With 1 to 200 in rising order, 77 is at index 76.
    sum += fixed.BinarySearch(77, [](int32_t element, int32_t key) { return key - element; });
    fixed.RemoveRange(10, 50);
    // 25.0 is 50 * 0.5, which a double holds exactly, so the equality search can match it.
    sum += scores.IndexOf(25.0);
    fixed.Clear();
    scores.Clear();
  });
  EXPECT_EQ(counted, 0);
  EXPECT_GT(sum, 0);
}

TEST(ContainersSteadyStateTest, FixedPoolAllocatesNothingAfterWarmUp) {
  // The factory allocates, so a zero count also shows that sprites made during the warm-up are
  // used again after Clear.
  FixedPool<Sprite> pool(128, 0, [](FixedPool<Sprite>&) { return std::make_shared<Sprite>(); });
  long sum = 0;
  const long counted = AllocationsOfSteadyRounds([&] {
    for (int i = 0; i < 100; ++i) pool.Alloc()->order = i;
    pool.AllocAt(5)->order = -1;
    pool.RemoveAt(7);
    pool.RemoveRange(20, 30);
    pool.Sort([](const auto& x, const auto& y) { return x->order - y->order; });
    pool.ForEach([&](const auto& sprite) { sum += sprite->order; });
    sum += pool.IndexOf(pool[3]);
    pool.Clear();
  });
  EXPECT_EQ(counted, 0);
  EXPECT_NE(sum, 0);
}

TEST(ContainersSteadyStateTest, CachedListAllocatesNothingAfterWarmUp) {
  CachedList<int32_t> notes;
  CachedList<int32_t> incoming;
  long sum = 0;
  const long counted = AllocationsOfSteadyRounds([&] {
    for (int32_t i = 0; i < 100; ++i) notes.AddLast(i);
    for (int32_t i = 0; i < 20; ++i) incoming.AddFirst(i);
    // The round never clears incoming itself, so the zero count relies on Poll taking its 20
    // entries out.
    notes.Poll(&incoming);
    notes.Remove(notes.Find(50));
    notes.AddAfter(notes.First(), 7);
    notes.RemoveFirst();
    for (auto* node = notes.First(); node != nullptr; node = node->Next()) sum += node->Value();
    notes.Clear();
  });
  EXPECT_EQ(counted, 0);
  EXPECT_GT(sum, 0);
}

TEST(ContainersSteadyStateTest, PoolDictionaryAllocatesNothingAfterWarmUp) {
  using Cache = gn::Ext::Collection::PoolDictionary<std::string, std::vector<char>>;
  using Handle = gn::Ext::Collection::PoolDictionaryAutoObj<std::string, std::vector<char>>;
  Cache cache(64, 1 << 20);
  std::vector<std::string> keys;
  for (int i = 0; i < 32; ++i) {
    keys.push_back(std::string("f").append(std::to_string(i)));  // short keys: no allocation when copied
    cache.Add(keys.back(), std::vector<char>(16), 16, false);
  }
  std::vector<Handle> handles(8);
  long sum = 0;
  const long counted = AllocationsOfSteadyRounds([&] {
    // Takes keys 0, 3, 6 up to 21, which leaves keys 1 and 2 free for the direct commit and the
    // abandoned handle below.
    for (size_t i = 0; i < handles.size(); ++i) handles[i].Commit(keys[i * 3], &cache);
    for (const std::string& key : keys) {
      Cache::Record record;
      if (cache.TryGetValue(key, record) != Cache::FLAG::Null) sum += record->Weight;
    }
    cache.Commit(keys[1]);
    cache.ModifyWeight(keys[1], 32);
    cache.Decommit(keys[1], false);
    for (Handle& handle : handles) handle.Close();
    {
      // Never closed by hand: the final commit count of 0 holds only if leaving the scope gives
      // the commit back.
      Handle abandoned;
      abandoned.Commit(keys[2], &cache);
    }
    cache.UpdateGarbages();
    cache.UpdateGarbages();  // nothing left: one unlocked test
  });
  EXPECT_EQ(counted, 0);
  EXPECT_GT(sum, 0);
  EXPECT_EQ(cache.CommitCount(), 0);
}

}  // namespace
}  // namespace gn::Ext::Collection::AntiGC
