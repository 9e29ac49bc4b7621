/*
 * Checks the order in which keys and values come out, what the indexer does with an absent key,
 * and how values are compared. Most checks fill a dictionary and compare a full walk of it, by its
 * own iterator or by the Keys and Values views, with a written-out list.
 */
#include "foundation/multi_sorted_dictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gn::Ext::Collection {
namespace {

// Flattens the dictionary through its iterator into copied strings, so the result stays valid when
// the dictionary changes afterwards.
template <class Dict>
auto Pairs(const Dict& dict) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (auto [key, value] : dict) pairs.emplace_back(key, value);
  return pairs;
}

using Pair = std::pair<std::string, std::string>;

TEST(MultiSortedDictionaryTest, KeysAscendAndValuesKeepTheirOrder) {
  MultiSortedDictionary<std::string, std::string> dict;
  dict.Add("k", "a");
  dict.Add("k", "b");
  dict.Add("j", "c");
  dict.Add("k", "a");
  EXPECT_EQ(Pairs(dict), (std::vector<Pair>{{"j", "c"}, {"k", "a"}, {"k", "b"}, {"k", "a"}}));
  EXPECT_EQ(dict.Count(), 2);
  // The two Keys() calls make separate views, but their iterators point into the same map and so
  // form one range.
  EXPECT_EQ(std::vector<std::string>(dict.Keys().begin(), dict.Keys().end()), (std::vector<std::string>{"j", "k"}));
  std::vector<std::string> values;
  for (int pass = 0; pass < 2; ++pass)
    for (const std::string& v : dict.Values()) values.push_back(v);
  EXPECT_EQ(values, (std::vector<std::string>{"c", "a", "b", "a", "c", "a", "b", "a"}));
  EXPECT_TRUE(dict.ContainsValue("b"));
  EXPECT_FALSE(dict.ContainsValue("z"));
}

TEST(MultiSortedDictionaryTest, TheIndexerInsertsAnAbsentKey) {
  MultiSortedDictionary<std::string, std::string> dict;
  dict.Add("b", "1");
  // Reading through the indexer is enough to insert "a" with an empty list, which raises Count
  // from 1 to 2.
  EXPECT_TRUE(dict["a"].empty());
  EXPECT_EQ(dict.Count(), 2);
  EXPECT_TRUE(dict.ContainsKey("a"));
  EXPECT_EQ(Pairs(dict), (std::vector<Pair>{{"b", "1"}}));  // an empty list yields no pair
  dict["a"].push_back("0");  // the list itself
  EXPECT_EQ(Pairs(dict), (std::vector<Pair>{{"a", "0"}, {"b", "1"}}));

  EXPECT_FALSE(dict.Remove("absent"));
  EXPECT_EQ(dict.Count(), 2);
  EXPECT_TRUE(dict.Remove("a"));
  dict.Clear();
  EXPECT_EQ(dict.Count(), 0);
  EXPECT_EQ(dict.begin(), dict.end());
}

TEST(MultiSortedDictionaryTest, OrdersByTheGivenComparer) {
  // The comparer puts larger keys first, so 1, 3, 2 come out as 3, 2, 1.
  MultiSortedDictionary<int, std::string, std::greater<int>> dict{std::greater<int>()};
  dict.Add(1, "one");
  dict.Add(3, "three");
  dict.Add(2, "two");
  std::vector<int> keys(dict.Keys().begin(), dict.Keys().end());
  EXPECT_EQ(keys, (std::vector<int>{3, 2, 1}));
}

TEST(MultiSortedDictionaryTest, AnAbsentValueIsFoundOnlyWhenOneIsHeld) {
  MultiSortedDictionary<int, std::shared_ptr<int>> dict;
  dict.Add(1, std::make_shared<int>(5));
  EXPECT_FALSE(dict.ContainsValue(nullptr));
  // Shared pointers compare by address, so an equal number in another object does not match; a
  // null matches only a stored null.
  EXPECT_FALSE(dict.ContainsValue(std::make_shared<int>(5)));  // another object
  dict.Add(2, nullptr);
  EXPECT_TRUE(dict.ContainsValue(nullptr));
}

}  // namespace
}  // namespace gn::Ext::Collection
