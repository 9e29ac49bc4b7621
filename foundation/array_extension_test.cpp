/*
 * Checks the array helpers through their results, their exact failure texts and the draws they
 * request. Two local random sources take the place of the shared generator: one returns scripted
 * values and records the ranges asked, the other draws from a fixed seed. Where the draws are not
 * under the test's control, it checks what holds for any order, such as the sorted contents, the
 * uniqueness or the bounds of the result. The shared generator itself is covered by seeding it
 * twice and comparing both rounds.
 */
#include "foundation/array_extension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/collection_test_support.h"
#include "foundation/system_extension.h"

namespace gn::Ext::Collection {
namespace {

using test_support::FailureOf;

// A random source whose draws the test decides; it records the ranges asked.
struct ScriptedRandom {
  // When left empty, each draw returns min, so an array shuffle swaps every element with itself
  // and keeps the order.
  std::function<int32_t(int32_t, int32_t)> range;
  double value = 0;
  std::vector<std::pair<int32_t, int32_t>> calls;
  int32_t RandomRange(int32_t min, int32_t max) {
    calls.emplace_back(min, max);
    return range ? range(min, max) : min;
  }
  double RandomValue() { return value; }
};

struct SeededRandom {
  std::mt19937 rng{12345};
  int32_t RandomRange(int32_t min, int32_t max) {
    // The distribution includes both ends, hence max - 1; an empty range must return early because
    // the distribution requires its lower bound not to exceed its upper one.
    return min == max ? min : std::uniform_int_distribution<int32_t>(min, max - 1)(rng);
  }
  double RandomValue() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }
};

TEST(ArrayExtensionTest, RangeSearchOfNumbers) {
  const std::vector<int32_t> five = {1, 2, 3, 2, 5};
  const std::vector<int32_t> empty;
  struct Case {
    int32_t start;
    int32_t end;
    int32_t value;
    int32_t first;
    int32_t last;
  };
  // Columns are start, end, value, first match and last match; -1 means not found, and -2 marks a
  // backward scan that must throw. With {0, 10, 3} the forward scan returns 2 before it reaches
  // the missing index 5, while the backward scan begins at index 9 and fails at once. A start
  // beyond the end, as in {4, 2, 5}, is just an empty range.
  const std::vector<Case> cases = {
      {0, 5, 2, 1, 3}, {2, 2, 2, -1, -1}, {4, 2, 5, -1, -1}, {2, 5, 1, -1, -1}, {0, 10, 3, 2, -2}, {0, 10, 1, 0, -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArrayExtension::IndexOf(&five, c.start, c.end, c.value), c.first) << c.start << "," << c.end;
    if (c.last == -2) {
      // The backward scan starts past the end.
      EXPECT_THROW(ArrayExtension::LastIndexOf(&five, c.start, c.end, c.value), IndexOutOfRangeException);
    } else {
      EXPECT_EQ(ArrayExtension::LastIndexOf(&five, c.start, c.end, c.value), c.last) << c.start << "," << c.end;
    }
  }
  // 7 is absent, so the scan runs on to index 5 and throws instead of returning -1.
  EXPECT_THROW(ArrayExtension::IndexOf(&five, 0, 10, 7), IndexOutOfRangeException);
  EXPECT_TRUE(ArrayExtension::Contains(&five, 0, 5, 5));
  // The negative start is rejected before any element is read, so the empty array does not matter.
  EXPECT_EQ(FailureOf<ArgumentException>([&] { ArrayExtension::IndexOf(&empty, -1, 0, 3); }),
            "INDEXOF_INVALID_ARGS! START:-1, END:0, VALUE:3, TYPE:Int32");
  // The element type is spelled out because a bare nullptr gives nothing to deduce it from.
  // Contains delegates to IndexOf, so the message carries that prefix.
  EXPECT_EQ(FailureOf<ArgumentNullException>([] { ArrayExtension::Contains<int16_t>(nullptr, 0, 1, 3); }),
            "INDEXOF_ARRAY_IS_NULL! START:0, END:1, VALUE:3, TYPE:Int16");
  const std::vector<uint8_t> bytes = {7};
  EXPECT_EQ(FailureOf<ArgumentException>([&] { ArrayExtension::LastIndexOf(&bytes, -2, 1, 7); }),
            "INDEXOF_INVALID_ARGS! START:-2, END:1, VALUE:7, TYPE:Byte");
}

TEST(ArrayExtensionTest, FloatingPointSearchUsesFloatingPointEquality) {
  const std::vector<double> values = {std::nan(""), -0.0, 2.5};
  // NaN is unequal even to itself, so the NaN at index 0 is not found; in the next search 0.0
  // equals the stored -0.0.
  EXPECT_EQ(ArrayExtension::IndexOf(&values, 0, 3, std::nan("")), -1);
  EXPECT_EQ(ArrayExtension::IndexOf(&values, 0, 3, 0.0), 1);
  const std::vector<float> floats = {1.5f};
  EXPECT_EQ(FailureOf<ArgumentException>([&] { ArrayExtension::IndexOf(&floats, -1, 1, 1.5f); }),
            "INDEXOF_INVALID_ARGS! START:-1, END:1, VALUE:1.5, TYPE:Single");
}

struct Card {
  int id;
};

TEST(ArrayExtensionTest, TheClassFormComparesIdentity) {
  auto a = std::make_shared<Card>(Card{1});
  // Same content as a but a separate object, so the identity search must not find it.
  auto b = std::make_shared<Card>(Card{1});
  const std::vector<std::shared_ptr<Card>> cards = {a, a};
  EXPECT_EQ(ArrayExtension::IndexOf(&cards, 0, 2, a), 0);
  EXPECT_EQ(ArrayExtension::LastIndexOf(&cards, 0, 2, a), 1);
  EXPECT_FALSE(ArrayExtension::Contains(&cards, 0, 2, b));
  const std::vector<std::shared_ptr<Card>>* none = nullptr;
  const std::string message = FailureOf<ArgumentNullException>([&] { ArrayExtension::IndexOf(none, 0, 2, a); });
  // A reverse search limited to position 0 is a prefix test. The rest of the text holds the type
  // name, whose qualification is left open by looking just for "Card".
  EXPECT_EQ(message.rfind("INDEXOF(CLASS)_ARRAY_IS_NULL! START:0, END:2, VALUE:", 0), 0u) << message;
  EXPECT_NE(message.find("Card"), std::string::npos) << message;
  EXPECT_THROW(ArrayExtension::IndexOf(&cards, -1, 2, a), ArgumentException);
}

TEST(ArrayExtensionTest, IndexArrays) {
  EXPECT_EQ(ArrayExtension::ToIndexArray<int32_t>(4), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(ArrayExtension::ToIndexArray<uint8_t>(3), (std::vector<uint8_t>{0, 1, 2}));
  EXPECT_EQ(ArrayExtension::ToIndexArray<double>(2.7), (std::vector<double>{0.0, 1.0}));
  EXPECT_TRUE(ArrayExtension::ToIndexArray<int64_t>(0).empty());
  EXPECT_TRUE(ArrayExtension::ToIndexArray<int16_t>(-3).empty());
  // Every comparison with NaN is false, so the helper tests !(count >= 1) and returns an empty
  // array before any conversion to an integer.
  EXPECT_TRUE(ArrayExtension::ToIndexArray<float>(std::nanf("")).empty());
  // 2^40 exceeds the int32_t maximum, and the check throws before anything is allocated.
  EXPECT_THROW(ArrayExtension::ToIndexArray<uint64_t>(uint64_t{1} << 40), OverflowException);
  EXPECT_EQ(ArrayExtension::ToIndexArray<int32_t>(3, ArrayExtension::numberPolicy_int), (std::vector<int32_t>{0, 1, 2}));

  SeededRandom random;
  std::vector<int32_t> shuffled = ArrayExtension::ToIndexArrayWithRandom<int32_t>(4, random);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(ArrayExtensionTest, UniqueRandomIndexes) {
  SeededRandom random;
  for (int run = 0; run < 20; ++run) {
    // Equal minimum and maximum fix the count at 2 whatever value is drawn. The two are distinct
    // because they are the first entries of a shuffled array holding 10 to 19 once each.
    std::vector<int32_t> picked = ArrayExtension::ToIndexArrayAdvanced(2, 2, 10, 20, random);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_NE(picked[0], picked[1]);
    for (int32_t index : picked) EXPECT_TRUE(index >= 10 && index < 20) << index;
  }
  EXPECT_TRUE(ArrayExtension::ToIndexArrayAdvanced(0, 0, 0, 5, random).empty());

  // The count is rounded half to even.
  struct Case {
    int32_t countMin;
    int32_t countMax;
    double value;
    size_t count;
  };
  // The unrounded counts are 0.5 * 1 + 1 = 1.5, 0.5 * 1 + 2 = 2.5, 0.1 * 4 = 0.4 and 0.9 * 4 =
  // 3.6. Both halves go to the even 2, which rounding half up would not give.
  for (const Case& c : std::vector<Case>{{1, 2, 0.5, 2}, {2, 3, 0.5, 2}, {0, 4, 0.1, 0}, {0, 4, 0.9, 4}}) {
    ScriptedRandom scripted;
    scripted.value = c.value;
    EXPECT_EQ(ArrayExtension::ToIndexArrayAdvanced(c.countMin, c.countMax, 0, 10, scripted).size(), c.count)
        << c.countMin << "-" << c.countMax << " at " << c.value;
  }

  // The first call has valid arguments, but its range of 3 is compared with the maximum count of
  // 5, so it fails even though a draw could have asked for fewer.
  const std::vector<std::pair<std::function<void()>, std::string>> failures = {
      {[&] { ArrayExtension::ToIndexArrayAdvanced(0, 5, 0, 3, random); },
       "GENERATE_UNIQUE_RANDOM_INDEXES_FAILED:CANT_GENERATE:RANDOM_RANGE:3, C_MIN:0, C_MAX:5, S:0, E:3"},
      {[&] { ArrayExtension::ToIndexArrayAdvanced(3, 2, 0, 9, random); },
       "GENERATE_UNIQUE_RANDOM_INDEXES_FAILED:INVALID_ARGS:C_MIN:3, C_MAX:2, S:0, E:9"},
      {[&] { ArrayExtension::ToIndexArrayAdvanced(0, 1, 5, 4, random); },
       "GENERATE_UNIQUE_RANDOM_INDEXES_FAILED:INVALID_ARGS:C_MIN:0, C_MAX:1, S:5, E:4"},
      {[&] { ArrayExtension::ToIndexArrayAdvanced(-1, 1, 0, 4, random); },
       "GENERATE_UNIQUE_RANDOM_INDEXES_FAILED:INVALID_ARGS:C_MIN:-1, C_MAX:1, S:0, E:4"},
  };
  for (const auto& [call, message] : failures) EXPECT_EQ(FailureOf<ArgumentException>(call), message);
}

TEST(ArrayExtensionTest, WithoutASourceTheSharedGeneratorDraws) {
  SystemExtension::RandomSeed(7);
  const std::vector<int32_t> picked = ArrayExtension::ToIndexArrayAdvanced(3, 3, 10, 20);
  const std::vector<int32_t> shuffled = ArrayExtension::ToIndexArrayWithRandom<int32_t>(8);
  std::vector<uint8_t> bytes = ArrayExtension::ToIndexArray<uint8_t>(6);
  ArrayExtension::Shuffle(&bytes);

  // Both rounds must make the same calls in the same order, since each draw advances the shared
  // generator and a changed sequence would shift the later results.
  SystemExtension::RandomSeed(7);
  EXPECT_EQ(ArrayExtension::ToIndexArrayAdvanced(3, 3, 10, 20), picked);
  EXPECT_EQ(ArrayExtension::ToIndexArrayWithRandom<int32_t>(8), shuffled);
  std::vector<uint8_t> again = ArrayExtension::ToIndexArray<uint8_t>(6);
  ArrayExtension::Shuffle(&again);
  EXPECT_EQ(again, bytes);

  ASSERT_EQ(picked.size(), 3u);
  for (int32_t index : picked) EXPECT_TRUE(index >= 10 && index < 20) << index;
  std::vector<int32_t> sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, ArrayExtension::ToIndexArray<int32_t>(8));
}

TEST(ArrayExtensionTest, ShufflesDrawTheirSwaps) {
  std::vector<std::string> letters = {"a", "b", "c"};
  ScriptedRandom last;
  // Picking the last index each time gives a b c, then c b a after swapping 0 and 2, then c a b
  // after swapping 1 and 2. The third draw swaps the last element with itself but is still
  // recorded.
  last.range = [](int32_t, int32_t max) { return max - 1; };
  ArrayExtension::Shuffle(&letters, last);
  EXPECT_EQ(letters, (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(last.calls, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 3}, {2, 3}}));
  ArrayExtension::Shuffle(static_cast<std::vector<std::string>*>(nullptr), last);

  std::vector<int> one = {9};
  // Passing the vector by reference selects the list shuffle, while a pointer selects the array
  // shuffle. With one element its loop never runs.
  ArrayExtension::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{9});
  std::vector<int> list(50);
  for (int i = 0; i < 50; ++i) list[static_cast<size_t>(i)] = i;
  // This generator is seeded from the clock, so the order differs between runs and just the
  // contents can be checked.
  ArrayExtension::Shuffle(list);
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
}

TEST(ArrayExtensionTest, TrimCopiesAWindow) {
  const std::vector<int> values = {1, 2, 3, 4};
  EXPECT_EQ(ArrayExtension::Trim(&values, 1, 2), (std::vector<int>{2, 3}));
  EXPECT_EQ(ArrayExtension::Trim(static_cast<const std::vector<int>*>(nullptr), 0, 1), std::nullopt);
  // 3 + 2 = 5 passes the length of 4; the window is refused, not shortened.
  EXPECT_THROW(ArrayExtension::Trim(&values, 3, 2), ArgumentOutOfRangeException);
}

TEST(ArrayExtensionTest, InsertionSortIsStable) {
  using Row = std::pair<int, char>;
  // Subtraction gives the sign the sort needs; the keys here are small enough for it not to
  // overflow.
  const std::function<int32_t(const Row&, const Row&)> byKey = [](const Row& x, const Row& y) { return x.first - y.first; };
  std::vector<Row> rows = {{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}, {0, 'e'}, {2, 'f'}};
  ArrayExtension::InsertionSort(&rows, byKey);
  EXPECT_EQ(rows, (std::vector<Row>{{0, 'e'}, {1, 'b'}, {1, 'd'}, {2, 'a'}, {2, 'c'}, {2, 'f'}}));

  std::vector<Row> same = {{5, 'x'}, {3, 'y'}, {4, 'z'}};
  // A comparison that calls everything equal must leave the order alone, because elements move
  // only on a positive result. Row is given explicitly since a lambda cannot be deduced through
  // std::function.
  ArrayExtension::InsertionSort<Row>(&same, [](const Row&, const Row&) { return 0; });
  EXPECT_EQ(same, (std::vector<Row>{{5, 'x'}, {3, 'y'}, {4, 'z'}}));

  EXPECT_EQ(FailureOf<ArgumentNullException>([&] { ArrayExtension::InsertionSort<Row>(nullptr, byKey); }),
            "ARRAY_EXTENSION:LIST_IS_NULL");
  // nullptr becomes an empty std::function, which is refused before any row is touched.
  EXPECT_EQ(FailureOf<ArgumentNullException>([&] { ArrayExtension::InsertionSort<Row>(&rows, nullptr); }),
            "ARRAY_EXTENSION:COMPARISON_IS_NULL");
}

TEST(ArrayExtensionTest, GzipHeaderIsMatchedExactly) {
  // Both the key lookup and the value comparison are case-sensitive and exact, and a missing
  // header counts as not gzip.
  const std::vector<std::pair<std::map<std::string, std::string>, bool>> cases = {
      {{{"CONTENT-TYPE", "application/x-gzip"}}, true},
      {{{"Content-Type", "application/x-gzip"}}, false},
      {{{"CONTENT-TYPE", "application/gzip"}}, false},
      {{}, false},
  };
  for (const auto& [headers, expected] : cases) EXPECT_EQ(ExtentionDictionary::HasGZIPHeader(headers), expected);
  // The helper needs just find and end from the map, so a hash map works as well.
  const std::unordered_map<std::string, std::string> hashed = {{"CONTENT-TYPE", "application/x-gzip"}};
  EXPECT_TRUE(ExtentionDictionary::HasGZIPHeader(hashed));

  const Tuple<int, std::string, double> tuple(1, "two", 3.0);
  EXPECT_EQ(tuple._2, "two");
}

}  // namespace
}  // namespace gn::Ext::Collection
