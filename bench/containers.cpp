// Add, remove and walk on the hot-path containers against the standard
// containers doing the same work. Every global allocation is counted and
// reported per iteration as "allocs" (the pooled containers: 0 after warm-up).

#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/test_support.h"
#include "foundation/cached_pool.h"
#include "foundation/fast_array.h"
#include "foundation/fixed_pool.h"
#include "foundation/pool_dictionary.h"

namespace {

using gn::Ext::Collection::PoolDictionary;
using gn::Ext::Collection::AntiGC::CachedList;
using gn::Ext::Collection::AntiGC::FastArray;
using gn::Ext::Collection::AntiGC::FixedPool;

struct Note {
  int lane = 0;
  float time = 0;
};

std::vector<std::shared_ptr<Note>> MakeNotes(int n) {
  std::vector<std::shared_ptr<Note>> notes;
  for (int i = 0; i < n; ++i) notes.push_back(std::make_shared<Note>(Note{i % 5, static_cast<float>(i)}));
  return notes;
}

// Reports the allocations made during the timed loop, per iteration.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state) : state_(state) {}
  ~AllocationCounter() {
    state_.counters["allocs"] = benchmark::Counter(static_cast<double>(counter_.Count()),
                                                   benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  engine::test::AllocationCounter counter_;
};

// --- Array: add n references, walk them, remove a tenth from the middle, clear.

void BM_FastArray(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto notes = MakeNotes(n);
  FastArray<std::shared_ptr<Note>> array;
  for (const auto& note : notes) array.Add(note);  // warm-up growth
  array.Clear();
  AllocationCounter counter(state);
  for (auto _ : state) {
    for (const auto& note : notes) array.Add(note);
    float sum = 0;
    const auto pool = array.Pool();
    for (int32_t i = 0; i < array.Count(); ++i) sum += pool[static_cast<size_t>(i)]->time;
    benchmark::DoNotOptimize(sum);
    for (int i = 0; i < n / 10; ++i) array.RemoveAt(array.Count() / 2);
    array.Clear();
  }
}

void BM_StdVector(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto notes = MakeNotes(n);
  std::vector<std::shared_ptr<Note>> array;
  for (const auto& note : notes) array.push_back(note);
  array.clear();
  AllocationCounter counter(state);
  for (auto _ : state) {
    for (const auto& note : notes) array.push_back(note);
    float sum = 0;
    for (const auto& note : array) sum += note->time;
    benchmark::DoNotOptimize(sum);
    for (int i = 0; i < n / 10; ++i) array.erase(array.begin() + static_cast<std::ptrdiff_t>(array.size() / 2));
    array.clear();
  }
}

// --- Object pool: take n objects, walk them, give back every other one, then
// all. The standard form makes and frees its objects.

void BM_FixedPool(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FixedPool<Note> pool(n, n, [](FixedPool<Note>&) { return std::make_shared<Note>(); });
  AllocationCounter counter(state);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) pool.Alloc()->lane = i;
    int sum = 0;
    for (const auto& note : pool.ToArray().first(static_cast<size_t>(pool.Count()))) sum += note->lane;
    benchmark::DoNotOptimize(sum);
    for (int32_t i = pool.Count() - 1; i >= 0; i -= 2) pool.RemoveAt(i);
    pool.Clear();
  }
}

void BM_StdVectorOfNewObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::shared_ptr<Note>> live;
  live.reserve(static_cast<size_t>(n));
  AllocationCounter counter(state);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) live.push_back(std::make_shared<Note>(Note{i, 0}));
    int sum = 0;
    for (const auto& note : live) sum += note->lane;
    benchmark::DoNotOptimize(sum);
    for (auto i = static_cast<std::ptrdiff_t>(live.size()) - 1; i >= 0; i -= 2) live.erase(live.begin() + i);
    live.clear();
  }
}

// --- Linked list: append n values, walk them, remove every other node, clear.

void BM_CachedList(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CachedList<int> list(n);
  AllocationCounter counter(state);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) list.AddLast(i);
    long sum = 0;
    for (auto* node = list.First(); node != nullptr; node = node->Next()) sum += node->Value();
    benchmark::DoNotOptimize(sum);
    for (auto* node = list.First(); node != nullptr;) {
      auto* next = node->Next();
      list.Remove(node);
      node = next != nullptr ? next->Next() : nullptr;
    }
    list.Clear();
  }
}

void BM_StdList(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::list<int> list;
  AllocationCounter counter(state);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) list.push_back(i);
    long sum = 0;
    for (int v : list) sum += v;
    benchmark::DoNotOptimize(sum);
    for (auto it = list.begin(); it != list.end();) {
      it = list.erase(it);
      if (it != list.end()) ++it;
    }
    list.clear();
  }
}

// --- Cache: look up uncommitted entries among n (the key index keeps this
// flat as n grows), commit one and release it again.

void BM_PoolDictionaryUncommittedLookUp(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PoolDictionary<std::string, int> cache(n, 0);
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) {
    keys.push_back(std::string("file").append(std::to_string(i)));
    cache.Add(keys.back(), i, 0, false);
  }
  size_t k = 0;
  AllocationCounter counter(state);
  for (auto _ : state) {
    const std::string& key = keys[k];
    k = (k * 7 + 3) % keys.size();
    PoolDictionary<std::string, int>::Record record;
    benchmark::DoNotOptimize(cache.TryGetValue(key, record));
    cache.Commit(key);
    cache.Decommit(key, false);
  }
}

BENCHMARK(BM_FastArray)->Arg(64)->Arg(1024);
BENCHMARK(BM_StdVector)->Arg(64)->Arg(1024);
BENCHMARK(BM_FixedPool)->Arg(64)->Arg(1024);
BENCHMARK(BM_StdVectorOfNewObjects)->Arg(64)->Arg(1024);
BENCHMARK(BM_CachedList)->Arg(64)->Arg(1024);
BENCHMARK(BM_StdList)->Arg(64)->Arg(1024);
BENCHMARK(BM_PoolDictionaryUncommittedLookUp)->Arg(256)->Arg(2048);

}  // namespace
