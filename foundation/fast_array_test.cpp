/*
 * Checks FastArray and FixedArray with shared pointers as elements, which lets a test tell one
 * object from another of equal name and see when a slot releases its object. Small helpers build
 * numbered items, load them into an array of a chosen capacity and read the counted items back as
 * one string. Each test builds its own arrays, so the tests share no state and can run in any
 * order. Failures are checked by exception type and often by exact message, and many tests then
 * read the count or the contents again to pin down what a failed call leaves behind.
 */
#include "foundation/fast_array.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/collection_test_support.h"

namespace gn::Ext::Collection::AntiGC {
namespace {

using test_support::FailureOf;

struct Item {
  std::string name;
};
using Ref = std::shared_ptr<Item>;

Ref Make(std::string name) { return std::make_shared<Item>(Item{std::move(name)}); }

// Names are the positions in decimal, so up to ten items read back through Names as one digit
// each: three items give "012".
std::vector<Ref> MakeMany(int n) {
  std::vector<Ref> items;
  for (int i = 0; i < n; ++i) items.push_back(Make(std::to_string(i)));
  return items;
}

// Capacity must be at least the number of items, or Add grows the array and the caller gets
// another capacity than it asked for. When the items come from a temporary vector, the array is
// their only owner once the statement ends.
FastArray<Ref> Holding(const std::vector<Ref>& items, int32_t capacity) {
  FastArray<Ref> array(capacity);
  for (const Ref& item : items) array.Add(item);
  return array;
}

// Dereferences every slot below the count, so it must not be called while a counted slot is null,
// as after Resize past the items or Purge with a count.
std::string Names(const FastArray<Ref>& array) {
  std::string out;
  for (int32_t i = 0; i < array.Count(); ++i) out += array.Pool()[static_cast<size_t>(i)]->name;
  return out;
}

TEST(FastArrayTest, GrowsToMaxOf32AndTwiceTheCountWhenFull) {
  struct Case {
    const char* name;
    // A factory rather than a ready array, so each case builds its own when its turn comes.
    std::function<FastArray<Ref>()> make;
    int32_t capacityBefore;
    int32_t capacityAfterAdd;
  };
  // Growth from a full array goes to the larger of 32 and twice the count: 10 items give max(32,
  // 20) = 32, and 40 items give max(32, 80) = 80. With 5 of 8 slots used nothing grows.
  const std::vector<Case> cases = {
      {"no storage", [] { return FastArray<Ref>(); }, 0, 32},
      {"capacity 0 is one slot, full", [] { return Holding(MakeMany(1), 0); }, 1, 32},
      {"capacity -5 is one slot, full", [] { return Holding(MakeMany(1), -5); }, 1, 32},
      {"10 of 10", [] { return Holding(MakeMany(10), 10); }, 10, 32},
      {"40 of 40", [] { return Holding(MakeMany(40), 40); }, 40, 80},
      {"room left", [] { return Holding(MakeMany(5), 8); }, 8, 8},
  };
  for (const Case& c : cases) {
    FastArray<Ref> array = c.make();
    // Taken before Add, because the new item must land at exactly this index.
    const int32_t count = array.Count();
    EXPECT_EQ(array.Capacity(), c.capacityBefore) << c.name;
    array.Add(Make("new"));
    EXPECT_EQ(array.Capacity(), c.capacityAfterAdd) << c.name;
    EXPECT_EQ(array.Count(), count + 1) << c.name;
    EXPECT_EQ(array[count]->name, "new") << c.name;
  }
}

TEST(FastArrayTest, ResizeGrowsToTheCountUnlessFixed) {
  FastArray<Ref> growable = Holding(MakeMany(10), 32);
  // Resize sets capacity and count to exactly 100, not to a doubled size, and keeps the ten items
  // in front. Slot 9 is the last of them.
  growable.Resize(100);
  EXPECT_EQ(growable.Capacity(), 100);
  EXPECT_EQ(growable.Count(), 100);
  EXPECT_EQ(growable[9]->name, "9");

  FixedArray<Ref> fixed(32);
  for (const Ref& item : MakeMany(10)) fixed.Add(item);
  // The message carries the state before the call, 32 and 10, and not the requested 100. The
  // checks after it show that neither number moved.
  EXPECT_EQ(FailureOf<OverflowException>([&] { fixed.Resize(100); }),
            "ERROR: FastArray.AllocateMore() failed. capacity:32, count:10");
  EXPECT_EQ(fixed.Capacity(), 32);
  EXPECT_EQ(fixed.Count(), 10);
}

TEST(FastArrayTest, FixedArrayOverflowsButAnExplicitReserveEnlargesIt) {
  FixedArray<Ref> fixed(4);
  for (const Ref& item : MakeMany(4)) fixed.Add(item);
  EXPECT_EQ(FailureOf<OverflowException>([&] { fixed.Add(Make("x")); }),
            "ERROR: FastArray.AllocateMore() failed. capacity:4, count:4");
  EXPECT_EQ(Names(fixed), "0123");

  // Reserve enlarges the storage without lifting the fixed mark: six more items fill slots 4 to 9,
  // and the eleventh item overflows again.
  fixed.Reserve(10);
  EXPECT_EQ(fixed.Capacity(), 10);
  for (int i = 4; i < 10; ++i) fixed.Add(Make("y"));
  EXPECT_THROW(fixed.Add(Make("z")), OverflowException);
  EXPECT_EQ(fixed.Count(), 10);

  // A range that does not fit fails before adding anything.
  FixedArray<Ref> small(3);
  // Four items against three slots: the whole run is measured first, so the count stays 0 instead
  // of stopping at 3.
  const std::vector<Ref> four = MakeMany(4);
  EXPECT_THROW(small.AddRange(four, 0, 4), OverflowException);
  EXPECT_EQ(small.Count(), 0);
  // The count given at construction still grows it.
  FixedArray<Ref> presized(4, 40);
  EXPECT_EQ(presized.Capacity(), 40);
  EXPECT_TRUE(presized.Fix());
}

TEST(FastArrayTest, ClearKeepsTheStorageAndEmptiesTheSlots) {
  FastArray<Ref> array = Holding(MakeMany(3), 8);
  // A weak pointer watches the item without owning it. The array holds the only strong reference,
  // so expiry proves that Clear emptied the slot and did not just reset the count.
  std::weak_ptr<Item> watched = array[0];
  array.Clear();
  EXPECT_EQ(array.Count(), 0);
  EXPECT_EQ(array.Capacity(), 8);
  EXPECT_EQ(array[0], nullptr);
  EXPECT_TRUE(watched.expired());
  // Slots past the count still read and write.
  array[5] = Make("five");
  EXPECT_EQ(array[5]->name, "five");
  EXPECT_EQ(array.Count(), 0);
  // The indexer is bounded by the capacity, 8, and not by the count, so 5 is accepted on an empty
  // array while 8 is the first index refused.
  EXPECT_THROW(array[8], IndexOutOfRangeException);
  EXPECT_THROW(array[-1], IndexOutOfRangeException);
}

TEST(FastArrayTest, RemoveAtShiftsDownAndEmptiesTheReleasedSlot) {
  FastArray<Ref> array = Holding(MakeMany(3), 4);
  array.RemoveAt(0);
  EXPECT_EQ(Names(array), "12");
  EXPECT_EQ(array[2], nullptr);
  array.RemoveAt(1);
  EXPECT_EQ(Names(array), "1");
  EXPECT_EQ(array[1], nullptr);
  // RemoveAt is bounded by the count, unlike the indexer: slot 1 exists in the storage, but only
  // index 0 holds an item here.
  EXPECT_THROW(array.RemoveAt(1), ArgumentOutOfRangeException);
  EXPECT_EQ(array.Count(), 1);

  // This copy keeps the object alive after its slot is emptied, so the second Remove searches for
  // a real pointer that is no longer in the array and answers false.
  Ref kept = array[0];
  EXPECT_TRUE(array.Remove(kept));
  EXPECT_FALSE(array.Remove(kept));
}

TEST(FastArrayTest, RemoveRangeClampsToTheEnd) {
  struct Case {
    int32_t start;
    int32_t count;
    const char* left;
  };
  // A count of -1 means up to the end, so {2, -1} leaves "01". A longer count is cut off: 3 + 10 =
  // 13 becomes 5 and removes items 3 and 4. A start equal to the count is legal and removes
  // nothing.
  const std::vector<Case> cases = {
      {2, -1, "01"}, {5, 3, "01234"}, {1, 2, "034"}, {3, 10, "012"}, {0, 5, ""}, {4, 0, "01234"},
  };
  for (const Case& c : cases) {
    FastArray<Ref> array = Holding(MakeMany(5), 8);
    array.RemoveRange(c.start, c.count);
    EXPECT_EQ(Names(array), c.left) << c.start << "," << c.count;
    // Each slot from the new count up to the capacity must be null, both those just released and
    // those never used.
    for (int32_t i = array.Count(); i < array.Capacity(); ++i) EXPECT_EQ(array[i], nullptr) << c.start << "," << c.count;
  }
  FastArray<Ref> array = Holding(MakeMany(5), 8);
  // Start 6 is refused because it is past the count of 5, although it lies inside the eight slots.
  EXPECT_EQ(FailureOf<ArgumentOutOfRangeException>([&] { array.RemoveRange(6, 1); }),
            "ERROR: FastArray.RemoveRange() failed. start idx:6, count:5");
  EXPECT_EQ(FailureOf<ArgumentOutOfRangeException>([&] { array.RemoveRange(-1, 1); }),
            "ERROR: FastArray.RemoveRange() failed. start idx:-1, count:5");
  EXPECT_EQ(array.Count(), 5);
}

TEST(FastArrayTest, SearchWindows) {
  // Kept outside the array because searches compare identity, so the test needs the very pointers
  // that were added.
  const std::vector<Ref> items = MakeMany(5);
  FastArray<Ref> array = Holding(items, 8);
  array.Add(items[1]);  // items[1] at 1 and 5
  EXPECT_EQ(array.IndexOf(items[1]), 1);
  EXPECT_EQ(array.LastIndexOf(items[1]), 5);
  // Without a count the window runs from the start to the item count: slots 2 to 5 here, which
  // skips the match at 1.
  EXPECT_EQ(array.IndexOf(items[1], 2), 5);
  EXPECT_EQ(array.IndexOf(items[2], 3), -1);
  EXPECT_EQ(array.IndexOf(items[4], 3), 4);
  // The window covers slots 0 to 4, so the later match at 5 is out of reach.
  EXPECT_EQ(array.LastIndexOf(items[1], 0, 5), 1);
  // The start is the low end of the window for LastIndexOf too. It looks at slots 4 and 5 and
  // misses the item at 3, rather than walking down from 4.
  EXPECT_EQ(array.LastIndexOf(items[3], 4), -1);
  EXPECT_TRUE(array.Contains(items[0]));
  EXPECT_FALSE(array.Contains(Make("0")));  // equal name, another object
  // Windows are checked against the backing array, not the count.
  EXPECT_EQ(array.IndexOf(items[0], 6, 2), -1);
  // 6 + 3 = 9 runs past the eight slots, while 6 + 2 just fits.
  EXPECT_THROW(array.IndexOf(items[0], 6, 3), IndexOutOfRangeException);
  EXPECT_THROW(array.IndexOf(items[0], 7), IndexOutOfRangeException);
  // A null key is a failure, not a search, even though slots 6 and 7 hold null.
  EXPECT_THROW(array.IndexOf(nullptr), NullReferenceException);
}

TEST(FastArrayTest, SortAndReverseWorkInPlaceOnAWindow) {
  FastArray<Ref> array(8);
  for (const char* name : {"d", "b", "a", "c", "e"}) array.Add(Make(name));
  // Sort expects a three-way result (negative, zero or positive), not a less-than answer.
  auto byName = [](const Ref& x, const Ref& y) { return x->name.compare(y->name); };
  // The arguments are a start and a length: slots 1 to 3 hold b, a, c and become a, b, c, while d
  // and e stay put.
  array.Sort(1, 3, byName);
  EXPECT_EQ(Names(array), "dabce");
  array.Sort(byName);
  EXPECT_EQ(Names(array), "abcde");
  array.Reverse(0, 2);
  EXPECT_EQ(Names(array), "bacde");
  array.Reverse();
  EXPECT_EQ(Names(array), "edcab");
  // The window is refused before the comparison runs. That matters because slots from 5 on are
  // null and byName dereferences both arguments.
  EXPECT_THROW(array.Sort(6, 3, byName), IndexOutOfRangeException);
  EXPECT_EQ(Names(array), "edcab");
}

TEST(FastArrayTest, CastTakesTheStorageOverUntilItGrows) {
  // The vector's length becomes both capacity and count, so the array starts full and the next Add
  // grows it to max(32, 6) = 32.
  FastArray<Ref> array = FastArray<Ref>::Cast(MakeMany(3));
  EXPECT_EQ(array.Capacity(), 3);
  EXPECT_EQ(array.Count(), 3);
  EXPECT_EQ(Names(array), "012");
  array.Add(Make("3"));
  EXPECT_EQ(array.Capacity(), 32);
  EXPECT_EQ(Names(array), "0123");
  // ToArray is the backing array: its length is the capacity.
  EXPECT_EQ(array.ToArray().size(), 32u);
  EXPECT_EQ(array.ToArray().data(), array.Pool().data());
}

TEST(FastArrayTest, TrimCopiesAWindowOfTheItems) {
  FastArray<Ref> array = Holding(MakeMany(4), 8);
  std::vector<Ref> trimmed = array.Trim(1, 2);
  ASSERT_EQ(trimmed.size(), 2u);
  EXPECT_EQ(trimmed[0]->name, "1");
  EXPECT_EQ(trimmed[1]->name, "2");
  // Trim is bounded by the item count, not the capacity: 3 + 2 = 5 exceeds 4, although slot 4
  // exists.
  EXPECT_EQ(FailureOf<InvalidOperationException>([&] { array.Trim(3, 2); }),
            "ERROR: FastArray.Trim() failed. list.count:4, start:3, count:2, max:5");
}

TEST(FastArrayTest, CopyToChecksInOrder) {
  FastArray<Ref> three = Holding(MakeMany(3), 8);
  FastArray<Ref> none(4);
  std::vector<Ref> len3(3), len4(4), empty;
  struct Case {
    const char* name;
    std::function<std::string()> outcome;
    std::string message;
  };
  // Each row passes the checks of the rows before it or fails at the one it names. An index equal
  // to the length is refused even when there is nothing to copy, hence the empty case. In the last
  // row 4 - 2 = 2 free places cannot take 3 items.
  const std::vector<Case> cases = {
      {"absent array", [&] { return FailureOf<ArgumentNullException>([&] { three.CopyTo(nullptr, 0); }); },
       "ERROR: FastArray.CopyTo() failed. array is null"},
      {"negative index", [&] { return FailureOf<ArgumentOutOfRangeException>([&] { three.CopyTo(&len3, -1); }); },
       "ERROR: FastArray.CopyTo() failed. arrayIndex is negative:-1"},
      {"index at the length", [&] { return FailureOf<ArgumentException>([&] { three.CopyTo(&len3, 3); }); },
       "ERROR: FastArray.CopyTo() failed. invalid arrayIndex:3, array.Length:3"},
      {"empty into empty", [&] { return FailureOf<ArgumentException>([&] { none.CopyTo(&empty, 0); }); },
       "ERROR: FastArray.CopyTo() failed. invalid arrayIndex:0, array.Length:0"},
      {"too little room", [&] { return FailureOf<ArgumentException>([&] { three.CopyTo(&len4, 2); }); },
       "ERROR: FastArray.CopyTo() failed. remain array size:2, list.Count:3, arrayIndex:2, array.Length:4"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.outcome(), c.message) << c.name;
  // The room check comes before the first copy, so the destination is still all null.
  EXPECT_EQ(len4, std::vector<Ref>(4));

  three.CopyTo(&len3, 0);
  EXPECT_EQ(len3[2]->name, "2");
  // Sits right behind the three copied places, 1 to 3, and shows that the copy stops at the count
  // although the source has eight slots.
  Ref sentinel = Make("kept");
  std::vector<Ref> longer = {nullptr, nullptr, nullptr, nullptr, sentinel};
  three.CopyTo(&longer, 1);
  EXPECT_EQ(longer[0], nullptr);
  EXPECT_EQ(longer[3]->name, "2");
  EXPECT_EQ(longer[4], sentinel);
}

TEST(FastArrayTest, CopyRangeChecksTheDestinationThenCopiesSlotBySlot) {
  FastArray<Ref> array = Holding(MakeMany(3), 4);
  std::vector<Ref> dest(6);
  // The arguments are source start, destination, destination index and count: 4 + 3 = 7 is past
  // the length of 6, and nothing has been written yet.
  EXPECT_EQ(FailureOf<ArgumentOutOfRangeException>([&] { array.CopyTo(0, dest, 4, 3); }),
            "ERROR: FastArray.CopyTo() failed. out of range:dest.Length:6, end:7)");
  EXPECT_EQ(dest, std::vector<Ref>(6));
  // Slots past the count but inside the backing array are copied; the part of
  // the range past the backing array fails after the part inside it was copied.
  EXPECT_THROW(array.CopyTo(1, dest, 0, 4), IndexOutOfRangeException);
  // Source slots 1 to 3 go to places 0 to 2, the last of them null. The fourth step asks for slot
  // 4, past the capacity, and throws.
  EXPECT_EQ(dest[0]->name, "1");
  EXPECT_EQ(dest[1]->name, "2");
  EXPECT_EQ(dest[2], nullptr);
}

TEST(FastArrayTest, IterationCoversTheItemsCountedAtTheStart) {
  // Full from the start, so the first Add inside the loop replaces the storage while the iteration
  // is running.
  FastArray<Ref> array = Holding(MakeMany(3), 3);
  std::string seen;
  for (const Ref& item : array) {
    // The name is read before Add, since growth can leave the reference pointing into the old
    // storage.
    seen += item->name;
    if (array.Count() < 6) array.Add(Make("x"));  // grows on the first step
  }
  EXPECT_EQ(seen, "012");
  EXPECT_EQ(array.Count(), 6);
  EXPECT_EQ(array.Capacity(), 32);
}

TEST(FastArrayTest, FillCallsTheCreatorInOrderAndNeverGrows) {
  FastArray<Ref> array(8);
  std::vector<int32_t> calls;
  array.Fill(0, 3, [&](int32_t idx) {
    calls.push_back(idx);
    return Make(std::to_string(idx));
  });
  EXPECT_EQ(calls, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(array.Count(), 3);
  // The range ends at 2, below the count of 3, so the slot is overwritten and the count does not
  // drop.
  array.Fill(1, 1, [](int32_t) { return Make("f"); });
  EXPECT_EQ(Names(array), "0f2");
  // 6 + 3 = 9 exceeds the eight slots, and Fill refuses where Add would have grown.
  EXPECT_THROW(array.Fill(6, 3, [](int32_t) { return Make("g"); }), ArgumentOutOfRangeException);
  EXPECT_EQ(array.Count(), 3);
}

TEST(FastArrayTest, AddAtAndInsertKeepTheRunInOrder) {
  FastArray<Ref> array = Holding(MakeMany(2), 2);
  const std::vector<Ref> run = {Make("a"), Make("b"), Make("c")};
  // Inserts three items at index 1, read from position 0 of the run. The array is full, so it has
  // to grow and move "1" to slot 4.
  array.AddAtRange(run, 1, 0, 3);
  EXPECT_EQ(Names(array), "0abc1");
  array.Insert(0, Make("z"));
  EXPECT_EQ(Names(array), "z0abc1");
  // With six items, placing one at 7 would leave an empty slot inside the count.
  EXPECT_THROW(array.AddAt(Make("q"), 7), ArgumentOutOfRangeException);
  EXPECT_EQ(array.Count(), 6);
}

TEST(FastArrayTest, PurgeReplacesTheStorage) {
  FastArray<Ref> array = Holding(MakeMany(5), 8);
  // The capacity is checked before the old storage is dropped, so the five items survive.
  EXPECT_EQ(FailureOf<InvalidOperationException>([&] { array.Purge(0); }),
            "ERROR: FastArray.Purge() failed. capacity:0");
  EXPECT_EQ(array.Count(), 5);
  // Purge may shrink the storage. Its second argument becomes the count, so two counted slots are
  // null here, and leaving it out gives a count of 0.
  array.Purge(4, 2);
  EXPECT_EQ(array.Capacity(), 4);
  EXPECT_EQ(array.Count(), 2);
  EXPECT_EQ(array[0], nullptr);
  array.Purge(2);
  EXPECT_EQ(array.Capacity(), 2);
  EXPECT_EQ(array.Count(), 0);
}

TEST(FastArrayTest, CopyOfAFixedArrayGrows) {
  FixedArray<Ref> fixed(2);
  fixed.Add(Make("a"));
  fixed.Add(Make("b"));
  // The source is full, so the Add on the clone succeeds only because the fixed mark is not
  // carried over.
  FastArray<Ref> copy = fixed.Clone();
  EXPECT_FALSE(copy.Fix());
  copy.Add(Make("c"));
  EXPECT_EQ(Names(copy), "abc");
  EXPECT_EQ(copy[0], fixed[0]);  // the same objects
  EXPECT_EQ(fixed.Count(), 2);
}

}  // namespace
}  // namespace gn::Ext::Collection::AntiGC
