/*
 * Exercises the pool and its handles in three ways: small scenarios with orders, counts and
 * weights worked out by hand, handles destroyed on other threads whose releases are applied later,
 * and a long random run against a simpler reference model. The random test performs the same
 * operation on both sides, then compares counts, total weight, the record found for each key and
 * the order of the uncommitted records. That order matters most, since it decides what is evicted
 * next.
 */
#include "foundation/pool_dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "foundation/collection_test_support.h"

namespace gn::Ext::Collection {
namespace {

using test_support::FailureOf;
using Cache = PoolDictionary<std::string, std::string>;
using Handle = PoolDictionaryAutoObj<std::string, std::string>;
using FLAG = Cache::FLAG;

// The keys in enumeration order: committed ones (one at most in these tests
// where order matters), then uncommitted from the most recently released.
std::string Order(const Cache& cache) {
  std::string keys;
  // Keys are joined without a separator, so the result is unambiguous only for one-letter keys.
  for (const Cache::RefData& record : cache) keys += record.Key;
  return keys;
}

TEST(PoolDictionaryTest, EvictsTheLeastRecentlyReleasedEntry) {
  // A weight capacity of 0 switches the weight bound off, so only the limit of three entries
  // counts.
  Cache cache(3, 0);
  for (const char* key : {"A", "B", "C"}) cache.Add(key, "v", 0);
  // Add took one reference, so a single Decommit releases the entry and pushes it to the front. A,
  // released first, ends up at the back.
  for (const char* key : {"A", "B", "C"}) cache.Decommit(key, false);
  EXPECT_EQ(Order(cache), "CBA");
  EXPECT_EQ(cache.UncommitCount(), 3);

  const std::vector<std::pair<const char*, const char*>> steps = {{"D", "A"}, {"E", "B"}, {"F", "C"}};
  for (const auto& [added, evicted] : steps) {
    // Three entries meet a capacity of 3, so Add evicts the back of the list before inserting. The
    // new entry is committed and does not join that list, so the next step evicts the next oldest
    // release.
    cache.Add(added, "v", 0);
    EXPECT_EQ(cache.QueryState(evicted), FLAG::Null) << added;
    EXPECT_EQ(cache.Count(), 3) << added;
  }
  EXPECT_EQ(cache.CommitCount(), 3);
}

TEST(PoolDictionaryTest, AFullPoolOfCommittedEntriesRefusesANewOne) {
  Cache cache(2, 0);
  cache.Add("A", "a", 0);
  cache.Add("B", "b", 0);
  // Both entries are committed and there is nothing to evict, so Add throws while making room,
  // before it creates a record or a slot for C.
  EXPECT_EQ(FailureOf<OverflowException>([&] { cache.Add("C", "c", 0); }), "PoolDictionary Error: overflow");
  EXPECT_EQ(cache.Count(), 2);
  EXPECT_FALSE(cache.Contains("C"));

  // One released entry is enough for the same Add to succeed, at the cost of A.
  cache.Decommit("A", false);
  cache.Add("C", "c", 0);
  EXPECT_FALSE(cache.Contains("A"));
  EXPECT_EQ(cache.Count(), 2);
}

TEST(PoolDictionaryTest, TheWeightBoundNeedsRoomForTheNewWeight) {
  struct Case {
    int32_t weightCapacity;
    int32_t added;
    bool evicts;
  };
  // 60 is held by an uncommitted entry, the only one that can go.
  const std::vector<Case> cases = {
      {100, 40, true}, {100, 39, false}, {100, 0, false}, {100, -5, false}, {0, 1000, false}, {61, 1, true},
  };
  // Reaching the weight capacity already counts as full: 60 + 40 >= 100 evicts, 60 + 39 = 99 fits,
  // and 60 + 1 >= 61 evicts. An added weight below 1 skips the weight test, and -5 is stored as 0.
  // The entry limit of 10 is never near, so only weight can evict here.
  for (const Case& c : cases) {
    Cache cache(10, c.weightCapacity);
    cache.Add("old", "o", 60, false);
    cache.Add("new", "n", c.added);
    EXPECT_EQ(cache.Contains("old"), !c.evicts) << c.weightCapacity << "/" << c.added;
    EXPECT_EQ(cache.WeightCurrent(), (c.evicts ? 0 : 60) + std::max(0, c.added)) << c.weightCapacity << "/" << c.added;
  }
  // With nothing uncommitted the weight bound refuses too.
  Cache committed(10, 100);
  committed.Add("a", "a", 60);
  // 60 + 40 reaches 100 and the only entry is committed, so Add throws and the total stays as it
  // was.
  EXPECT_THROW(committed.Add("b", "b", 40), OverflowException);
  EXPECT_EQ(committed.WeightCurrent(), 60);
}

TEST(PoolDictionaryTest, ModifyWeightEvictsOthersButNeverTheEntryItself) {
  Cache cache(10, 100);
  cache.Add("x", "x", 10, false);
  cache.Add("y", "y", 10, false);
  cache.Add("me", "m", 0, false);  // front of the background list
  // The old weight of 0 comes off first, leaving 20. 20 + 85 >= 100 evicts x from the back, then
  // 10 + 85 = 95 fits, so y stays.
  EXPECT_TRUE(cache.ModifyWeight("me", 85));
  EXPECT_TRUE(cache.Contains("me"));
  EXPECT_FALSE(cache.Contains("x"));
  EXPECT_TRUE(cache.Contains("y"));
  EXPECT_EQ(cache.WeightCurrent(), 95);

  // Growing past the bound with nothing else to evict leaves the pool over it.
  EXPECT_TRUE(cache.ModifyWeight("me", 200));
  EXPECT_TRUE(cache.Contains("me"));
  // Taking off the old 85 leaves 10, and 10 + 200 evicts y. The walk then passes over the entry
  // being changed, so the total is 0 + 200.
  EXPECT_EQ(cache.WeightCurrent(), 200);
  EXPECT_FALSE(cache.ModifyWeight("absent", 1));
}

TEST(PoolDictionaryTest, CommitCountsHoldersAndRaisesTheGeneration) {
  Cache cache(10, 0);
  Cache::Record added = cache.Add("k", "v", 5, false);
  EXPECT_EQ(cache.GetReferenceCount("k"), 0);
  EXPECT_EQ(cache.GetReferenceCount("absent"), -1);
  // An uncommitted Add takes no reference and leaves the generation at 0; the first Commit makes
  // it 1.
  EXPECT_EQ(added->ForegroundGeneration, 0);

  Cache::Record committed = cache.Commit("k");
  // Commit relinks the existing record instead of copying it, so the pointer is the one Add
  // returned.
  EXPECT_EQ(committed, added);
  EXPECT_EQ(committed->RefCount, 1);
  EXPECT_EQ(committed->ForegroundGeneration, 1);
  EXPECT_EQ(cache.Commit("k")->RefCount, 2);
  EXPECT_EQ(cache.Commit("absent"), nullptr);

  // Two references stand, so dropping one keeps the entry committed.
  EXPECT_TRUE(cache.Decommit("k", false));
  EXPECT_TRUE(cache.IsCommitted("k"));
  // A generation that does not match drops nothing, which leaves the last reference for the next
  // call.
  EXPECT_FALSE(cache.DecommitWithGeneration("k", 7));
  EXPECT_TRUE(cache.DecommitWithGeneration("k", 1));
  EXPECT_TRUE(cache.IsUncommitted("k"));
  EXPECT_FALSE(cache.Decommit("k", false));

  cache.Commit("k");
  cache.Commit("k");
  // The generation rises on the change from uncommitted to committed, not with each reference, so
  // two commits in a row take it from 1 to 2.
  EXPECT_EQ(added->ForegroundGeneration, 2);
  // Force drops both references at once.
  EXPECT_TRUE(cache.Decommit("k", true));
  EXPECT_EQ(cache.GetReferenceCount("k"), 0);
  // Weight counts in both states, so moving back and forth has left the total at 5.
  EXPECT_EQ(cache.WeightCurrent(), 5);
}

TEST(PoolDictionaryTest, ReleasedEntriesGoToTheFront) {
  Cache cache(10, 0);
  cache.Add("a", "a", 0);
  cache.Add("b", "b", 0, false);
  cache.Add("c", "c", 0, false);
  // The committed a comes first. b and c were each pushed to the front, so the later one leads.
  EXPECT_EQ(Order(cache), "acb");
  cache.Commit("b");
  EXPECT_EQ(cache.CommitCount(), 2);
  // Two entries are committed now and their relative order is the hash map's, so only the last key
  // is checked.
  EXPECT_EQ(Order(cache).back(), 'c');
  cache.Decommit("b", false);
  cache.Decommit("a", false);
  EXPECT_EQ(Order(cache), "abc");
  cache.Commit("c");
  cache.Commit("a");
  cache.DecommitForceAll();
  EXPECT_EQ(cache.CommitCount(), 0);
  EXPECT_EQ(cache.UncommitCount(), 3);
  // c and a are released in hash map order, but b was already in the list and stays behind both.
  EXPECT_EQ(Order(cache).back(), 'b');
}

TEST(PoolDictionaryTest, LookUpFindsTheMostRecentRecordOfARepeatedKey) {
  Cache cache(10, 0);
  cache.Add("k", "older", 1, false);
  // Add does not reject a key that is already present uncommitted, so one key can own several such
  // records. Look-up returns the one nearest the front.
  cache.Add("k", "newer", 2, false);
  Cache::Record found;
  EXPECT_EQ(cache.TryGetValue("k", found), FLAG::Uncommitted);
  EXPECT_EQ(found->Value, "newer");

  // A committed record wins; released again it is the front-most.
  cache.Add("k", "committed", 3);
  EXPECT_EQ(cache.TryGetValue("k", found), FLAG::Committed);
  EXPECT_EQ(found->Value, "committed");
  cache.Decommit("k", false);
  EXPECT_EQ(cache.TryGetValue("k", found), FLAG::Uncommitted);
  EXPECT_EQ(found->Value, "committed");

  // Remove takes one record at a time, the committed one or else the front-most, which uncovers
  // the next record of the key.
  EXPECT_TRUE(cache.Remove("k"));
  EXPECT_EQ(cache.TryGetValue("k", found), FLAG::Uncommitted);
  EXPECT_EQ(found->Value, "newer");
  EXPECT_EQ(cache.Commit("k")->Value, "newer");
  EXPECT_TRUE(cache.Remove("k"));
  EXPECT_EQ(cache.TryGetValue("k", found), FLAG::Uncommitted);
  EXPECT_EQ(found->Value, "older");
  // The weights 3 and 2 have been subtracted, so only the 1 of the oldest record is left.
  EXPECT_EQ(cache.WeightCurrent(), 1);
  EXPECT_TRUE(cache.Remove("k"));
  EXPECT_EQ(cache.TryGetValue("k", found), FLAG::Null);
  // A miss resets the output, so the record from the previous look-up does not linger in it.
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(cache.Remove("k"));
  EXPECT_EQ(cache.Count(), 0);
}

TEST(PoolDictionaryTest, ACommittedAddOfACommittedKeyFails) {
  Cache cache(10, 0);
  cache.Add("k", "v", 1);
  // The duplicate is detected after room is made but before the count and the weight are raised,
  // so both stay at 1.
  EXPECT_THROW(cache.Add("k", "w", 1), ArgumentException);
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.WeightCurrent(), 1);
}

TEST(PoolDictionaryTest, RemovalKeepsTheRecordForItsHolders) {
  Cache cache(10, 0);
  Cache::Record held = cache.Add("a", "value-a", 4);
  cache.Add("b", "b", 3, false);
  cache.Add("c", "c", 2, false);
  EXPECT_TRUE(cache.Remove("a"));
  EXPECT_EQ(held->Value, "value-a");
  // The pool stops counting holders of a removed record and sets the count to 0; the shared
  // pointer alone keeps the value alive.
  EXPECT_EQ(held->RefCount, 0);
  // The 4 of the removed entry is gone and 3 + 2 remain.
  EXPECT_EQ(cache.WeightCurrent(), 5);

  cache.Add("d", "d", 1);
  cache.RemoveUnusedAll();
  // b and c were uncommitted and are dropped; d is committed and stays with its weight of 1. Purge
  // below drops committed entries as well.
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.WeightCurrent(), 1);
  cache.Purge();
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(cache.WeightCurrent(), 0);
  EXPECT_EQ(Order(cache), "");
}

TEST(PoolDictionaryAutoObjTest, OpenCommitAndClose) {
  Cache cache(10, 0);
  Handle handle;
  EXPECT_EQ(handle.RefCount(), -2);
  EXPECT_EQ(handle.Generation(), -1);
  EXPECT_EQ(handle.Key(), nullptr);

  handle.Open("k", "v", 3, &cache);
  EXPECT_EQ(handle.Dictionary(), &cache);
  EXPECT_EQ(*handle.Value(), "v");
  EXPECT_EQ(handle.RefCount(), 1);
  EXPECT_EQ(handle.Generation(), 1);

  Handle second;
  EXPECT_TRUE(second.Commit("k", &cache));
  EXPECT_EQ(second.RefCount(), 2);
  // The weight belongs to the shared entry, so a change through either handle moves the pool's
  // total, here from 3 to 9.
  EXPECT_TRUE(second.ModifyWeight(9));
  EXPECT_EQ(cache.WeightCurrent(), 9);
  second.Close();
  EXPECT_EQ(second.RefCount(), -2);
  EXPECT_FALSE(second.ModifyWeight(1));
  EXPECT_FALSE(second.Commit("absent", &cache));
  EXPECT_EQ(second.Key(), nullptr);

  // Committing the key it already holds keeps one reference.
  EXPECT_TRUE(handle.Commit("k", &cache));
  // The new reference is taken before the old one is released, so the count goes 1, 2, 1. The
  // entry never leaves the committed state, which is why the generation stays 1.
  EXPECT_EQ(cache.GetReferenceCount("k"), 1);
  EXPECT_EQ(handle.Generation(), 1);

  handle.Close();
  EXPECT_TRUE(cache.IsUncommitted("k"));

  Handle priv;
  priv.ForceSet("p", "private", 1);
  EXPECT_EQ(*priv.Value(), "private");
  // A private record has no pool to ask, so the handle reports itself as unattached although it
  // holds a value.
  EXPECT_EQ(priv.RefCount(), -2);
  EXPECT_FALSE(cache.Contains("p"));
}

TEST(PoolDictionaryAutoObjTest, OpenPassesTheOverflowOnAndStaysEmpty) {
  Cache cache(1, 0);
  Handle first;
  first.Open("a", "a", 0, &cache);
  Handle second;
  // The first handle keeps the single entry committed, so Add throws before the second handle is
  // attached to anything.
  EXPECT_THROW(second.Open("b", "b", 0, &cache), OverflowException);
  EXPECT_EQ(second.Dictionary(), nullptr);
  EXPECT_EQ(second.Key(), nullptr);
}

TEST(PoolDictionaryAutoObjTest, AnAbandonedHandleReleasesAtTheNextUpdateOfTheSameGeneration) {
  Cache cache(10, 0);
  {
    Handle handle;
    handle.Open("k", "v", 0, &cache);
  }
  // The destructor only recorded the release, so the reference still counts until UpdateGarbages
  // runs.
  EXPECT_EQ(cache.GetReferenceCount("k"), 1);
  cache.UpdateGarbages();
  EXPECT_TRUE(cache.IsUncommitted("k"));

  // The entry was released and taken again meanwhile: the late release is ignored.
  {
    Handle stale;
    stale.Commit("k", &cache);  // generation 2
    // Forcing the entry out makes the generation that stale remembers out of date.
    cache.Decommit("k", true);
    Handle fresh;
    fresh.Commit("k", &cache);  // generation 3
    fresh.Close();
    // At the end of the block stale records a release for generation 2. fresh is already closed
    // and records nothing.
    cache.Commit("k");  // generation 4, held by the test
  }
  cache.UpdateGarbages();
  // The recorded 2 does not match the current 4, so the reference held by the test survives.
  EXPECT_EQ(cache.GetReferenceCount("k"), 1);

  // The same happens for a handle closed after its entry was forced out and
  // taken again by somebody else.
  Handle late;
  late.Commit("k", &cache);
  cache.DecommitForceAll();
  Handle owner;
  owner.Commit("k", &cache);
  // late joined generation 4, and the commit by owner after the forced release made it 5. Close
  // therefore matches nothing and leaves the count of owner alone.
  late.Close();
  EXPECT_EQ(cache.GetReferenceCount("k"), 1);
}

TEST(PoolDictionaryAutoObjTest, HandlesReleasedOnOtherThreadsApplyOnlyAtUpdate) {
  constexpr int kThreads = 8;
  constexpr int kKeys = 16;
  constexpr int kHandlesPerKey = 64;
  // Room for twice the keys means nothing is evicted while the references are counted.
  Cache cache(kKeys * 2, 0);
  std::vector<std::string> keys;
  for (int k = 0; k < kKeys; ++k) keys.push_back(std::string("key").append(std::to_string(k)));

  std::vector<std::vector<Handle>> perThread(kThreads);
  for (int k = 0; k < kKeys; ++k) {
    // This Add takes a reference that no handle owns. It keeps the key committed throughout and
    // explains the + 1 in the expected counts.
    cache.Add(keys[static_cast<size_t>(k)], "v", 1);
    for (int h = 0; h < kHandlesPerKey; ++h) {
      Handle handle;
      ASSERT_TRUE(handle.Commit(keys[static_cast<size_t>(k)], &cache));
      // The index cycles through the threads. 64 handles per key over 8 threads gives each thread
      // 8 handles of each key, so different threads release the same keys at once.
      perThread[static_cast<size_t>((k * kHandlesPerKey + h) % kThreads)].push_back(std::move(handle));
    }
  }
  for (const std::string& key : keys) ASSERT_EQ(cache.GetReferenceCount(key), kHandlesPerKey + 1);

  std::vector<std::thread> threads;
  // The handles move into the thread's own list and are cleared there, so their destructors run
  // off the main thread.
  for (auto& handles : perThread) threads.emplace_back([list = std::move(handles)]() mutable { list.clear(); });
  for (std::thread& thread : threads) thread.join();

  // Nothing has changed on the main thread's side yet.
  for (const std::string& key : keys) EXPECT_EQ(cache.GetReferenceCount(key), kHandlesPerKey + 1);
  // All 16 * 64 = 1024 releases wait in the list, and none has been applied.
  EXPECT_EQ(cache.InternalGarbageBin()->Size(), static_cast<size_t>(kKeys * kHandlesPerKey));
  cache.UpdateGarbages();
  // 65 references less 64 recorded releases leave the one taken by Add.
  for (const std::string& key : keys) EXPECT_EQ(cache.GetReferenceCount(key), 1);
  EXPECT_EQ(cache.InternalGarbageBin()->Size(), 0u);

  // Releases racing with the main thread's updates all land, once each.
  std::vector<std::vector<Handle>> racing(kThreads);
  for (int k = 0; k < kKeys; ++k)
    for (int h = 0; h < kHandlesPerKey; ++h) {
      Handle handle;
      // The key stayed committed, so its generation has not changed and the release of each new
      // handle will match.
      handle.Commit(keys[static_cast<size_t>(k)], &cache);
      racing[static_cast<size_t>(h % kThreads)].push_back(std::move(handle));
    }
  // Clearing is allowed because the threads were joined above: destroying a joinable std::thread
  // terminates the program.
  threads.clear();
  std::atomic<int> done{0};
  for (auto& handles : racing)
    threads.emplace_back([list = std::move(handles), &done]() mutable {
      while (!list.empty()) list.pop_back();
      // Raised only after the thread's list is empty, so once the counter reaches 8 the releases
      // have all been recorded.
      done.fetch_add(1);
    });
  while (done.load() < kThreads) cache.UpdateGarbages();
  for (std::thread& thread : threads) thread.join();
  // Releases may have been recorded after the loop's last update, so one more pass collects them.
  cache.UpdateGarbages();
  for (const std::string& key : keys) EXPECT_EQ(cache.GetReferenceCount(key), 1);
}

TEST(PoolDictionaryAutoObjTest, ClearedGarbageReleasesNothing) {
  Cache cache(4, 0);
  {
    Handle handle;
    handle.Open("k", "v", 0, &cache);
  }
  // Clearing discards the recorded release. No handle is left to give the reference back, so the
  // entry stays committed.
  cache.InternalClearGarbages();
  cache.UpdateGarbages();
  EXPECT_EQ(cache.GetReferenceCount("k"), 1);
}

}  // namespace
}  // namespace gn::Ext::Collection

namespace gn::Ext::Collection {
namespace {

// The pool as the plain description goes: a committed map and a background
// list walked from its front. The pool must answer and evict exactly as this
// model does, whatever the order of operations, repeated keys included.
class LiteralModel {
 public:
  // Holders are not modelled, only their number. Shared pointers give each record an identity,
  // which tells apart records with the same key.
  struct Rec {
    std::string key;
    int value;
    int32_t weight;
    int32_t refCount = 0;
    int32_t generation = 0;
  };
  using RecPtr = std::shared_ptr<Rec>;

  LiteralModel(int32_t capacity, int32_t weightCapacity) : capacity_(capacity), weightCapacity_(weightCapacity) {}

  int32_t Count() const { return static_cast<int32_t>(foreground_.size() + background_.size()); }
  int32_t CommitCount() const { return static_cast<int32_t>(foreground_.size()); }
  int32_t WeightCurrent() const { return weightCurrent_; }
  const std::list<RecPtr>& Background() const { return background_; }

  // The committed map is asked first, then the list from its front, so a repeated key yields its
  // most recently released record. The flag is written on every path, also when nothing is found.
  RecPtr Find(const std::string& key, bool* committed) const {
    if (auto it = foreground_.find(key); it != foreground_.end()) {
      *committed = true;
      return it->second;
    }
    *committed = false;
    for (const RecPtr& rec : background_)
      if (rec->key == key) return rec;
    return nullptr;
  }

  void Add(const std::string& key, int value, int32_t weight, bool commit) {
    // Room is made before the duplicate check, in the same order as the pool, so a rejected
    // duplicate may already have evicted entries.
    CheckWeight(weight, nullptr);
    auto rec = std::make_shared<Rec>(Rec{key, value, std::max(0, weight)});
    if (commit) {
      if (foreground_.count(key) != 0) throw ArgumentException("duplicate");
      rec->refCount = 1;
      rec->generation = 1;
      foreground_[key] = rec;
    } else {
      background_.push_front(rec);
    }
    weightCurrent_ += rec->weight;
  }
  bool ModifyWeight(const std::string& key, int32_t weight) {
    bool committed;
    RecPtr rec = Find(key, &committed);
    if (!rec) return false;
    // The old weight comes off first so that it does not compete with the new one. A new weight
    // below 1 makes no room at all, even when the entry count is at its limit.
    weightCurrent_ = std::max(0, weightCurrent_ - rec->weight);
    if (weight > 0) CheckWeight(weight, rec.get());
    rec->weight = std::max(0, weight);
    weightCurrent_ += rec->weight;
    return true;
  }
  bool Commit(const std::string& key) {
    bool committed;
    RecPtr rec = Find(key, &committed);
    if (!rec) return false;
    rec->refCount += 1;
    if (!committed) {
      rec->generation += 1;
      // Compares pointers, so other records of the same key stay in the list.
      background_.remove(rec);
      foreground_[key] = rec;
    }
    return true;
  }
  // A null generation accepts whichever one is committed; otherwise a mismatch changes nothing.
  bool Decommit(const std::string& key, bool force, const int32_t* generation) {
    auto it = foreground_.find(key);
    if (it == foreground_.end()) return false;
    RecPtr rec = it->second;
    if (generation != nullptr && rec->generation != *generation) return false;
    if (rec->refCount > 0) rec->refCount -= 1;
    // Either the last reference or force moves the record to the front, which makes it the last
    // candidate for eviction.
    if (force || rec->refCount == 0) {
      rec->refCount = 0;
      background_.push_front(rec);
      foreground_.erase(it);
    }
    return true;
  }
  bool Remove(const std::string& key) {
    bool committed;
    RecPtr rec = Find(key, &committed);
    if (!rec) return false;
    if (committed) {
      rec->refCount = 0;
      foreground_.erase(key);
    } else {
      background_.erase(std::find(background_.begin(), background_.end(), rec));
    }
    weightCurrent_ = std::max(0, weightCurrent_ - rec->weight);
    return true;
  }
  void RemoveUnusedAll() {
    // The subtraction is clamped at 0 for each record, just as the pool does it.
    for (const RecPtr& rec : background_) weightCurrent_ = std::max(0, weightCurrent_ - rec->weight);
    background_.clear();
  }

 private:
  bool Full(int32_t weight) const {
    // The sum is taken in 64 bits because two large int32_t weights could overflow. Reaching the
    // capacity counts as full, so 59 + 1 is full at 60.
    return Count() >= capacity_ ||
           (weight >= 1 && weightCapacity_ >= 1 && int64_t{weightCurrent_} + weight >= weightCapacity_);
  }
  void CheckWeight(int32_t weight, const Rec* modify) {
    if (!Full(weight)) return;
    if (background_.empty()) {
      // With nothing to evict, only a new entry in a pool that has committed ones is refused. An
      // empty pool accepts an entry beyond its bounds, and a weight change goes through
      // regardless.
      if (modify == nullptr && !foreground_.empty()) throw OverflowException("PoolDictionary Error: overflow");
      return;
    }
    auto node = std::prev(background_.end());
    while (true) {
      if (!Full(weight)) return;
      // The neighbour is fetched before the erase, which invalidates node. The first element has
      // no predecessor, so end() fills the variable and the loop returns before using it.
      const bool first = node == background_.begin();
      auto previous = first ? background_.end() : std::prev(node);
      if (node->get() != modify) {
        weightCurrent_ = std::max(0, weightCurrent_ - (*node)->weight);
        background_.erase(node);
      }
      if (first) return;
      node = previous;
    }
  }

  std::unordered_map<std::string, RecPtr> foreground_;
  std::list<RecPtr> background_;
  int32_t capacity_;
  int32_t weightCapacity_;
  int32_t weightCurrent_ = 0;
};

TEST(PoolDictionaryTest, BehavesAsTheLiteralModelOverRandomOperations) {
  using IntCache = PoolDictionary<std::string, int>;
  const std::vector<std::string> keys = {"a", "b", "c", "d", "e", "f", "g"};
  // A fixed seed repeats the same sequence on the same standard library, so a failure can be
  // reproduced.
  std::mt19937 rng(2024);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

  for (int run = 0; run < 20; ++run) {
    // Even runs bound the weight at 60 and odd runs switch that bound off. Seven keys compete for
    // five places, so evictions and refusals can both occur.
    IntCache cache(5, run % 2 == 0 ? 60 : 0);
    LiteralModel model(5, run % 2 == 0 ? 60 : 0);
    // Values are unique within a run, so comparing them shows which of several records with one
    // key was found.
    int nextValue = 0;
    for (int step = 0; step < 400; ++step) {
      const std::string& key = keys[static_cast<size_t>(pick(static_cast<int>(keys.size())))];
      const int op = pick(10);
      std::string what = std::to_string(op) + " " + key;
      switch (op) {
        case 0:
        case 1: {
          // Ranges from -5 to 24, so weights that are stored as 0 come up too.
          const int32_t weight = pick(30) - 5;
          const bool commit = pick(2) == 0;
          // 0 stands for no exception, 1 for overflow and 2 for a duplicate key. Only the kind is
          // compared, since the duplicate messages differ.
          int thrownByCache = 0, thrownByModel = 0;
          try {
            cache.Add(key, nextValue, weight, commit);
          } catch (const OverflowException&) {
            thrownByCache = 1;
          } catch (const ArgumentException&) {
            thrownByCache = 2;
          }
          try {
            model.Add(key, nextValue, weight, commit);
          } catch (const OverflowException&) {
            thrownByModel = 1;
          } catch (const ArgumentException&) {
            thrownByModel = 2;
          }
          ++nextValue;
          ASSERT_EQ(thrownByCache, thrownByModel) << what;
          break;
        }
        case 2: {
          const int32_t weight = pick(40) - 5;
          ASSERT_EQ(cache.ModifyWeight(key, weight), model.ModifyWeight(key, weight)) << what;
          break;
        }
        case 3:
        case 4:
          ASSERT_EQ(cache.Commit(key) != nullptr, model.Commit(key)) << what;
          break;
        case 5:
        case 6: {
          const bool force = pick(4) == 0;
          ASSERT_EQ(cache.Decommit(key, force), model.Decommit(key, force, nullptr)) << what;
          break;
        }
        case 7: {
          // Ranges from 0 to 3. A committed entry has at least generation 1, so 0 must be refused,
          // while the others may match or be stale.
          const int32_t generation = pick(4);
          ASSERT_EQ(cache.DecommitWithGeneration(key, generation), model.Decommit(key, false, &generation)) << what;
          break;
        }
        case 8:
          ASSERT_EQ(cache.Remove(key), model.Remove(key)) << what;
          break;
        default:
          // Clears on about one step in 80, or five times a run, which lets the list grow in
          // between.
          if (pick(8) == 0) {
            cache.RemoveUnusedAll();
            model.RemoveUnusedAll();
          }
          break;
      }

      // Checking after each step stops the test at the first difference, with the operation and
      // key in the message.
      ASSERT_EQ(cache.Count(), model.Count()) << what;
      ASSERT_EQ(cache.CommitCount(), model.CommitCount()) << what;
      ASSERT_EQ(cache.WeightCurrent(), model.WeightCurrent()) << what;
      for (const std::string& k : keys) {
        IntCache::Record record;
        bool committed = false;
        LiteralModel::RecPtr expected = model.Find(k, &committed);
        const IntCache::FLAG state = cache.TryGetValue(k, record);
        ASSERT_EQ(state == IntCache::FLAG::Null, expected == nullptr) << what << " key " << k;
        if (!expected) continue;
        ASSERT_EQ(state == IntCache::FLAG::Committed, committed) << what << " key " << k;
        ASSERT_EQ(record->Value, expected->value) << what << " key " << k;
        ASSERT_EQ(record->RefCount, expected->refCount) << what << " key " << k;
        ASSERT_EQ(record->ForegroundGeneration, expected->generation) << what << " key " << k;
        ASSERT_EQ(record->Weight, expected->weight) << what << " key " << k;
      }
      // Committed records come in hash map order, which the model does not define, so only the
      // uncommitted ones are compared as a sequence. This also covers older records of a repeated
      // key, which the look-ups above cannot reach.
      std::vector<int> backgroundValues;
      for (const IntCache::RefData& record : cache)
        if (record.InternalBackgroundNode()) backgroundValues.push_back(record.Value);
      std::vector<int> expectedValues;
      for (const auto& rec : model.Background()) expectedValues.push_back(rec->value);
      ASSERT_EQ(backgroundValues, expectedValues) << what;
    }
  }
}

}  // namespace
}  // namespace gn::Ext::Collection
