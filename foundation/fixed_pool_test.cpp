#include "foundation/fixed_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/collection_test_support.h"

namespace gn::Ext::Collection::AntiGC {
namespace {

using test_support::FailureOf;

struct Touch {
  int id = 0;
};
using Pool = FixedPool<Touch>;

// A pool whose allocator numbers its objects 0, 1, 2 ... and counts its calls.
struct Numbered {
  int made = 0;
  Pool::TAllocator Allocator() {
    return [this](Pool&) { return std::make_shared<Touch>(Touch{made++}); };
  }
};

std::vector<int> LiveIds(const Pool& pool) {
  std::vector<int> ids;
  for (const auto& touch : pool) ids.push_back(touch->id);
  return ids;
}

TEST(FixedPoolTest, MakesObjectsUpToTheCapacity) {
  Numbered numbered;
  Pool pool(4, 2, numbered.Allocator());
  EXPECT_EQ(numbered.made, 2);
  EXPECT_EQ(pool.FreeCount(), 2);
  for (int i = 0; i < 4; ++i) pool.Alloc();
  EXPECT_EQ(numbered.made, 4);
  EXPECT_EQ(pool.AllocCount(), 4);
  EXPECT_EQ(FailureOf<OverflowException>([&] { pool.Alloc(); }), "ERROR: FixedPool.Add() failed. capacity = 4, count = 4");
  EXPECT_EQ(pool.Count(), 4);
  // Reserved objects come out in the reverse of their making.
  EXPECT_EQ(LiveIds(pool), (std::vector<int>{1, 0, 2, 3}));
}

TEST(FixedPoolTest, GivesBackTheLastReturnedObjectFirst) {
  Numbered numbered;
  Pool pool(8, 0, numbered.Allocator());
  auto first = pool.Alloc();
  first->id = 42;
  pool.RemoveAt(0);
  auto again = pool.Alloc();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->id, 42);  // not reset
  EXPECT_EQ(numbered.made, 1);

  struct Case {
    const char* name;
    std::function<void(Pool&)> giveBack;
    std::vector<int> live;
    std::vector<int> nextAllocs;
  };
  const std::vector<Case> cases = {
      {"clear", [](Pool& p) { p.Clear(); }, {}, {3, 2, 1, 0}},
      {"remove range", [](Pool& p) { p.RemoveRange(1, 2); }, {0, 3}, {2, 1}},
      {"remove at", [](Pool& p) { p.RemoveAt(2); }, {0, 1, 3}, {2}},
  };
  for (const Case& c : cases) {
    Numbered n;
    Pool p(8, 0, n.Allocator());
    for (int i = 0; i < 4; ++i) p.Alloc();
    c.giveBack(p);
    EXPECT_EQ(LiveIds(p), c.live) << c.name;
    for (int expected : c.nextAllocs) EXPECT_EQ(p.Alloc()->id, expected) << c.name;
    EXPECT_EQ(n.made, 4) << c.name;
  }
}

TEST(FixedPoolTest, AllocAtInsertsIntoTheLiveList) {
  Numbered numbered;
  Pool pool(4, 0, numbered.Allocator());
  pool.Alloc();
  pool.Alloc();
  EXPECT_EQ(pool.AllocAt(1)->id, 2);
  EXPECT_EQ(LiveIds(pool), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(FailureOf<ArgumentOutOfRangeException>([&] { pool.AllocAt(4); }),
            "ERROR: FixedPool.AddAt() failed. idx = 4, count = 3");
  pool.Alloc();
  EXPECT_EQ(FailureOf<OverflowException>([&] { pool.AllocAt(0); }),
            "ERROR: FixedPool.AddAt() failed. capacity = 4, count = 4");
}

TEST(FixedPoolTest, ConstructionFailures) {
  const Pool::TAllocator none;
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[] { Pool p(0); }, "ERROR: new FixedPool create failed. invalid param. capacity = 0, reserveCount = 0"},
      {[&] { Pool p(0, 0, none); }, "ERROR: new FixedPool create failed. invalid param. capacity = 0, reserveCount = 0"},
      {[&] { Pool p(3, -1, none); }, "ERROR: new FixedPool create failed. invalid param. capacity = 3, reserveCount = -1"},
      {[&] { Pool p(3, 4, none); }, "ERROR: new FixedPool create failed. capacity < reserveCount. capacity = 3, reserveCount = 4"},
      {[&] { Pool p(3, 0, none); }, "ERROR: FixedPool.ReserveAdd() failed. the allocator is null"},
  };
  for (const auto& [make, message] : cases) EXPECT_EQ(FailureOf<InvalidOperationException>(make), message);
  Pool empty;
  EXPECT_EQ(FailureOf<OverflowException>([&] { empty.Alloc(); }), "ERROR: FixedPool.Add() failed. capacity = 0, count = 0");
}

TEST(FixedPoolTest, AnAllocatorCanBeSetLater) {
  Pool pool(3);
  EXPECT_EQ(FailureOf<InvalidOperationException>([&] { pool.Alloc(); }),
            "ERROR: FixedPool.ReserveAdd() failed. the allocator is null");
  EXPECT_EQ(pool.Count(), 0);
  Numbered numbered;
  pool.SetAllocator(numbered.Allocator());
  EXPECT_EQ(pool.Alloc()->id, 0);
}

TEST(FixedPoolTest, ReserveAddRespectsTheCapacity) {
  Numbered numbered;
  Pool pool(4, 3, numbered.Allocator());
  EXPECT_EQ(FailureOf<OverflowException>([&] { pool.ReserveAdd(2); }),
            "ERROR: FixedPool.ReserveAdd() failed. capacity = 4, alloc count = 3, add count = 2, alloc count + add count = 5");
  EXPECT_EQ(numbered.made, 3);
  pool.ReserveAddSafe(10);
  EXPECT_EQ(numbered.made, 4);
  EXPECT_EQ(pool.AllocCount(), 4);
  EXPECT_EQ(pool.FreeCount(), 4);
}

TEST(FixedPoolTest, PurgeForgetsEveryObject) {
  Numbered numbered;
  Pool pool(4, 0, numbered.Allocator());
  std::weak_ptr<Touch> first = pool.Alloc();
  pool.Alloc();
  pool.Purge();
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(pool.AllocCount(), 0);
  EXPECT_EQ(pool.FreeCount(), 0);
  EXPECT_EQ(pool.Alloc()->id, 2);
}

TEST(FixedPoolTest, RemovalFailures) {
  Numbered numbered;
  Pool pool(8, 0, numbered.Allocator());
  for (int i = 0; i < 4; ++i) pool.Alloc();
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { pool.RemoveAt(4); }, "ERROR: FixedPool.RemoveAt() failed. idx = 4, count = 4"},
      {[&] { pool.RemoveAt(-1); }, "ERROR: FixedPool.RemoveAt() failed. idx = -1, count = 4"},
      {[&] { pool.RemoveRange(4, 1); }, "ERROR: FixedPool.RemoveRange() failed. start idx = 4, end idx = 5, count = 4"},
      {[&] { pool.RemoveRange(2, 3); }, "ERROR: FixedPool.RemoveRange() failed. start idx = 2, end idx = 5, count = 4"},
  };
  for (const auto& [call, message] : cases) EXPECT_EQ(FailureOf<ArgumentOutOfRangeException>(call), message);
  pool.RemoveRange(9, 0);  // a count of 0 does nothing
  EXPECT_EQ(pool.Count(), 4);
  EXPECT_EQ(pool.FreeCount(), 0);
}

TEST(FixedPoolTest, SearchesCompareIdentityOverTheLiveList) {
  Numbered numbered;
  Pool pool(8, 0, numbered.Allocator());
  std::vector<Pool::Object> live;
  for (int i = 0; i < 5; ++i) live.push_back(pool.Alloc());
  EXPECT_EQ(pool.IndexOf(live[3], 2), 3);
  EXPECT_EQ(pool.IndexOf(live[1], 2), -1);
  EXPECT_EQ(pool.LastIndexOf(live[4], 2), 4);
  EXPECT_EQ(pool.IndexOf(live[4], 5), -1);
  EXPECT_EQ(FailureOf<IndexOutOfRangeException>([&] { pool.IndexOf(live[0], 6); }),
            "ERROR: FixedPool.IndexOf(startIdx) failed. start idx = 6, count = 5");
  EXPECT_EQ(FailureOf<IndexOutOfRangeException>([&] { pool.LastIndexOf(live[0], 6); }),
            "ERROR: FixedPool.LastIndexOf(startIdx) failed. start idx = 6, count = 5");
  EXPECT_FALSE(pool.Contains(std::make_shared<Touch>(Touch{0})));
  EXPECT_TRUE(pool.Remove(live[2]));
  EXPECT_FALSE(pool.Remove(live[2]));
  EXPECT_EQ(LiveIds(pool), (std::vector<int>{0, 1, 3, 4}));
}

TEST(FixedPoolTest, OrderingAndWalking) {
  Numbered numbered;
  Pool pool(8, 0, numbered.Allocator());
  for (int i = 0; i < 5; ++i) pool.Alloc();
  pool.Sort([](const Pool::Object& x, const Pool::Object& y) { return y->id - x->id; });
  EXPECT_EQ(LiveIds(pool), (std::vector<int>{4, 3, 2, 1, 0}));
  pool.Reverse(1, 3);
  EXPECT_EQ(LiveIds(pool), (std::vector<int>{4, 1, 2, 3, 0}));
  pool.Sort([](const Pool::Object& x, const Pool::Object& y) { return x->id - y->id; });
  auto keyOrder = [](const Pool::Object& x, int key) { return key - x->id; };
  EXPECT_EQ(pool.BinarySearch(3, keyOrder), 3);
  EXPECT_EQ(pool.BinarySearch(7, keyOrder), -1);
  EXPECT_EQ(pool.Trim().size(), 5u);
  EXPECT_EQ(pool.ToArray().size(), 8u);

  // The walk re-reads the count: objects removed on the way are not visited.
  std::vector<int> visited;
  pool.ForEach([&](const Pool::Object& touch) {
    visited.push_back(touch->id);
    if (pool.Count() > 3) pool.RemoveAt(pool.Count() - 1);
  });
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace gn::Ext::Collection::AntiGC
