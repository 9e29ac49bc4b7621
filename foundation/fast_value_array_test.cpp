/*
 * Checks FastValueArray and FixedValueArray with integers, doubles and a small record, mainly
 * where inline values behave differently from shared pointers. The tests read slots past the count
 * to show that old values remain, search by value, and compare failure messages that carry the
 * value array's name. Binary search and copying are covered as well. Each test fills its own array
 * through Add or the Ints helper, so none depends on another.
 */
#include "foundation/fast_value_array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "foundation/collection_test_support.h"

namespace gn::Ext::Collection::AntiGC {
namespace {

using test_support::FailureOf;

// A record of plain fields, stored inline.
struct Slice {
  int32_t no;
  uint32_t timeMs;
  uint32_t latencyMs;
  int32_t callCount;
  // Compares all four fields, so records differing in a single field are different search keys.
  bool operator==(const Slice&) const = default;
};

// Keeps the given capacity only if it is at least the number of values, since Add grows a full
// array.
FastValueArray<int32_t> Ints(std::initializer_list<int32_t> values, int32_t capacity) {
  FastValueArray<int32_t> array(capacity);
  for (int32_t v : values) array.Add(v);
  return array;
}

TEST(FastValueArrayTest, SlotsKeepTheirValuesAfterClearAndRemoval) {
  FastValueArray<int32_t> array = Ints({10, 20, 30, 40, 50}, 8);
  // The removed pair is at the end, so nothing shifts over it and 40 and 50 stay readable.
  array.RemoveRange(3, 2);
  EXPECT_EQ(array.Count(), 3);
  EXPECT_EQ(array[3], 40);
  EXPECT_EQ(array[4], 50);

  // Shifting 10, 20, 30 down by one gives 20, 30, 30: slot 2 is released but not overwritten.
  array.RemoveAt(0);
  EXPECT_EQ(array.Count(), 2);
  EXPECT_EQ(array[0], 20);
  EXPECT_EQ(array[2], 30);  // the shifted slot keeps its old value

  array.Clear();
  EXPECT_EQ(array.Count(), 0);
  // Reads 20 rather than 10 because of the earlier shift, as Clear only resets the count.
  EXPECT_EQ(array[0], 20);
  EXPECT_EQ(array.Capacity(), 8);
}

TEST(FastValueArrayTest, SearchesCompareByValue) {
  FastValueArray<double> doubles(4);
  doubles.Add(1.5);
  doubles.Add(std::numeric_limits<double>::quiet_NaN());
  doubles.Add(-0.0);
  // NaN is unequal to itself under ==, so a plain comparison would never find it.
  EXPECT_TRUE(doubles.Contains(std::nan("")));
  EXPECT_EQ(doubles.IndexOf(std::nan("")), 1);
  // Negative and positive zero are equal as numbers though their bits differ, so a bytewise
  // comparison would miss this match.
  EXPECT_EQ(doubles.IndexOf(0.0), 2);
  EXPECT_TRUE(doubles.Remove(1.5));
  EXPECT_EQ(doubles.Count(), 2);

  FastValueArray<Slice> slices(4);
  slices.Add({1, 10, 2, 3});
  slices.Add({1, 10, 2, 4});
  EXPECT_EQ(slices.IndexOf({1, 10, 2, 4}), 1);
  EXPECT_EQ(slices.IndexOf({1, 10, 3, 4}), -1);
}

TEST(FastValueArrayTest, FailuresNameTheValueArray) {
  FixedValueArray<int32_t> fixed(4);
  for (int32_t v : {1, 2, 3, 4}) fixed.Add(v);
  EXPECT_EQ(FailureOf<OverflowException>([&] { fixed.Add(5); }),
            "ERROR: FastValueArray.AllocateMore() failed. capacity:4, count:4");
  // The refused value leaves the count and the last item as they were.
  EXPECT_EQ(fixed.Count(), 4);
  EXPECT_EQ(fixed[3], 4);

  FastValueArray<int32_t> array = Ints({10, 20, 30, 40}, 4);
  std::vector<int32_t> two(2);
  EXPECT_EQ(FailureOf<ArgumentOutOfRangeException>([&] { array.RemoveRange(5, 1); }),
            "ERROR: FastValueArray.RemoveRange() failed. start idx:5, count:4");
  EXPECT_EQ(FailureOf<InvalidOperationException>([&] { array.Trim(3, 2); }),
            "ERROR: FastValueArray.Trim() failed. list.count:4, start:3, count:2, max:5");
  EXPECT_EQ(FailureOf<ArgumentException>([&] { array.CopyTo(&two, 0); }),
            "ERROR: FastValueArray.CopyTo() failed. remain array size:2, list.Count:4, arrayIndex:0, array.Length:2");
  EXPECT_EQ(FailureOf<ArgumentNullException>([&] { array.CopyTo(nullptr, 0); }),
            "ERROR: FastValueArray.CopyTo() failed. array is null");
  EXPECT_EQ(array.Trim(1, 2), (std::vector<int32_t>{20, 30}));
}

TEST(FastValueArrayTest, BinarySearchFindsAMatchInASortedWindow) {
  FastValueArray<int32_t> array = Ints({5, 3, 9, 1, 7}, 8);
  // Comparing explicitly avoids the overflow that returning x - y could cause for distant values.
  // The order becomes 1, 3, 5, 7, 9.
  array.Sort([](int32_t x, int32_t y) { return x < y ? -1 : (x > y ? 1 : 0); });
  // The comparison answers where the key lies relative to the element.
  auto keyOrder = [](int32_t element, int32_t key) { return key > element ? 1 : (key < element ? -1 : 0); };
  // The sign is opposite to the one Sort uses: for element 5 and key 7 this gives 1, while the
  // sort comparison gives -1. Passing the sort comparison here would send the search the wrong
  // way.
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(array.BinarySearch(array[i], keyOrder), i);
  // A missing key gives plain -1, not an encoded insertion point.
  EXPECT_EQ(array.BinarySearch(4, keyOrder), -1);
  // The window holds 3, 5, 7 in slots 1 to 3. The result is the index in the array, 3, not the
  // offset 2 within the window, and keys 9 and 1 lie outside it.
  EXPECT_EQ(array.BinarySearch(1, 3, 7, keyOrder), 3);
  EXPECT_EQ(array.BinarySearch(1, 3, 9, keyOrder), -1);
  EXPECT_EQ(array.BinarySearch(1, 3, 1, keyOrder), -1);

  int calls = 0;
  // This comparison would call anything a match, so -1 and zero calls prove that an empty window
  // ends before comparing.
  EXPECT_EQ(array.BinarySearch(2, 0, 5, [&](int32_t, int32_t) { return ++calls, 0; }), -1);
  EXPECT_EQ(calls, 0);
}

TEST(FastValueArrayTest, CopyHasAtLeastOneSlotAndGrows) {
  FixedValueArray<int32_t> fixed(3);
  fixed.Add(7);
  FastValueArray<int32_t> copy = FastValueArray<int32_t>::Copy(fixed);
  EXPECT_FALSE(copy.Fix());
  // The copy keeps the source's capacity instead of shrinking to its single item.
  EXPECT_EQ(copy.Capacity(), 3);
  EXPECT_EQ(copy.Count(), 1);
  // The source has no storage, yet its copy gets one slot.
  FastValueArray<int32_t> empty = FastValueArray<int32_t>().Clone();
  EXPECT_EQ(empty.Capacity(), 1);
}

}  // namespace
}  // namespace gn::Ext::Collection::AntiGC
