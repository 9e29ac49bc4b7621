#include "foundation/cached_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/collection_test_support.h"

namespace gn::Ext::Collection::AntiGC {
namespace {

using test_support::FailureOf;

// A pool of numbered values that counts its allocator's calls.
struct NumberedPool {
  int made = 0;
  CachedPool<int> pool{[this](CachedPool<int>&) { return made++; }};
};

template <class T>
std::vector<T> Values(const CachedPool<T>& pool) {
  std::vector<T> values;
  for (auto* node = pool.First(); node != nullptr; node = node->Next()) values.push_back(node->Value());
  return values;
}

TEST(CachedPoolTest, GrowsBySixteenOrByDoubling) {
  NumberedPool numbered;
  CachedPool<int>& pool = numbered.pool;
  auto* first = pool.AllocLast();
  EXPECT_EQ(numbered.made, 16);
  EXPECT_EQ(pool.FreeCount(), 15);
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(first->Value(), 15);  // new nodes go out in the reverse of their making
  for (int i = 1; i < 16; ++i) pool.AllocLast();
  EXPECT_EQ(numbered.made, 16);
  pool.AllocLast();
  EXPECT_EQ(numbered.made, 32);
  EXPECT_EQ(pool.Capacity(), 32);
  EXPECT_EQ(pool.FreeCount(), 15);

  pool.Reserve(8);
  EXPECT_EQ(pool.Capacity(), 32);
  EXPECT_EQ(numbered.made, 32);
}

TEST(CachedPoolTest, TheNodeGivenBackLastIsHandedOutFirst) {
  NumberedPool numbered;
  CachedPool<int>& pool = numbered.pool;
  auto* a = pool.AllocLast();
  auto* b = pool.AllocLast();
  auto* c = pool.AllocLast();
  a->SetValue(100);
  pool.Remove(a);
  auto* again = pool.AllocLast();
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->Value(), 100);
  EXPECT_EQ(Values(pool), (std::vector<int>{14, 13, 100}));

  pool.Clear();
  EXPECT_EQ(pool.Count(), 0);
  EXPECT_EQ(pool.FreeCount(), 16);
  EXPECT_EQ(pool.AllocFirst(), a);  // a was last in use
  EXPECT_EQ(pool.AllocFirst(), c);
  EXPECT_EQ(pool.AllocFirst(), b);
  EXPECT_EQ(numbered.made, 16);
}

TEST(CachedPoolTest, NodesLinkWhereTheCallerSays) {
  NumberedPool numbered;
  CachedPool<int>& pool = numbered.pool;
  auto* middle = pool.AllocLast();
  pool.AllocBefore(middle)->SetValue(1);
  pool.AllocAfter(middle)->SetValue(3);
  middle->SetValue(2);
  pool.AllocFirst()->SetValue(0);
  EXPECT_EQ(Values(pool), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(pool.Last()->Previous(), middle);
  pool.RemoveFirst();
  pool.RemoveLast();
  EXPECT_EQ(Values(pool), (std::vector<int>{1, 2}));
  EXPECT_TRUE(pool.Remove(2));
  EXPECT_FALSE(pool.Remove(2));
  EXPECT_EQ(pool.Count() + pool.FreeCount(), pool.Capacity());
}

TEST(CachedPoolTest, FindsFromEitherEnd) {
  NumberedPool numbered;
  CachedPool<int>& pool = numbered.pool;
  int calls = 0;
  auto counting = [&](const int&) { return ++calls, true; };
  EXPECT_EQ(pool.Find(counting), nullptr);
  EXPECT_EQ(calls, 0);
  auto* x = pool.AllocLast();
  auto* y = pool.AllocLast();
  x->SetValue(7);
  y->SetValue(7);
  EXPECT_EQ(pool.Find(7), x);
  EXPECT_EQ(pool.FindLast(7), y);
  EXPECT_EQ(pool.Find([](const int& v) { return v > 5; }), x);
  EXPECT_EQ(pool.FindLast([](const int& v) { return v > 5; }), y);
  EXPECT_FALSE(pool.Contains(8));
}

TEST(CachedPoolTest, CallerErrorsChangeNothing) {
  NumberedPool numbered;
  CachedPool<int>& pool = numbered.pool;
  NumberedPool other;
  auto* foreign = other.pool.AllocLast();
  auto* mine = pool.AllocLast();
  pool.Remove(mine);  // now free
  const int freeBefore = pool.FreeCount();
  EXPECT_THROW(pool.AllocAfter(foreign), InvalidOperationException);
  EXPECT_THROW(pool.AllocBefore(mine), InvalidOperationException);
  EXPECT_THROW(pool.Remove(mine), InvalidOperationException);
  EXPECT_THROW(pool.Remove(static_cast<CachedPool<int>::Node*>(nullptr)), ArgumentNullException);
  EXPECT_THROW(pool.RemoveLast(), InvalidOperationException);
  EXPECT_EQ(pool.FreeCount(), freeBefore);
  EXPECT_EQ(pool.Count(), 0);

  CachedPool<int> noAllocator;
  EXPECT_THROW(noAllocator.AllocLast(), NullReferenceException);
  EXPECT_EQ(noAllocator.Capacity(), 0);
}

TEST(CachedPoolTest, PurgeDropsEveryNode) {
  NumberedPool numbered;
  CachedPool<int>& pool = numbered.pool;
  pool.AllocLast();
  pool.Purge();
  EXPECT_EQ(pool.Capacity(), 0);
  EXPECT_EQ(pool.First(), nullptr);
  pool.AllocLast();
  EXPECT_EQ(numbered.made, 32);
}

TEST(CachedListTest, StoresValuesInRecycledNodes) {
  CachedList<std::string> list(4);
  EXPECT_EQ(list.Capacity(), 4);
  auto* b = list.AddLast("b");
  list.AddFirst("a");
  list.AddAfter(b, "d");
  list.AddBefore(list.Last(), "c");
  EXPECT_EQ(Values(list), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(list.Capacity(), 4);
  list.Remove(b);
  EXPECT_EQ(b->Value(), "b");  // a free node keeps its value
  EXPECT_EQ(list.AddLast("e"), b);

  std::unique_ptr<CachedList<std::string>> copy = list.Clone();
  EXPECT_EQ(Values(*copy), Values(list));
  EXPECT_EQ(copy->Capacity(), 4);
}

TEST(CachedListTest, PollMovesTheBufferOver) {
  CachedList<std::string> list;
  list.AddLast("w");
  CachedList<std::string> buffer;
  buffer.AddLast("x");
  buffer.AddLast("y");
  const int bufferFree = buffer.FreeCount();
  list.Poll(&buffer);
  EXPECT_EQ(Values(list), (std::vector<std::string>{"w", "x", "y"}));
  EXPECT_EQ(buffer.Count(), 0);
  EXPECT_EQ(buffer.FreeCount(), bufferFree + 2);
  list.Poll(nullptr);
  EXPECT_THROW(list.Poll(&list), ArgumentException);
  EXPECT_EQ(list.Count(), 3);
}

TEST(CachedListTest, CopyToWritesNothingWhenTheValuesDoNotFit) {
  CachedList<int> list;
  for (int v : {1, 2, 3}) list.AddLast(v);
  std::vector<int> five(5, 0);
  list.CopyTo(five, 2);
  EXPECT_EQ(five, (std::vector<int>{0, 0, 1, 2, 3}));
  std::vector<int> four(4, 0);
  EXPECT_EQ(FailureOf<ArgumentOutOfRangeException>([&] { list.CopyTo(four, 2); }),
            "ERROR: CachedPool.CopyTo() failed. out of range(dst len = 4, end idx = 5)");
  EXPECT_EQ(four, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace gn::Ext::Collection::AntiGC
