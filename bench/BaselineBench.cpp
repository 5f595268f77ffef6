// Bare baselines on plain containers: what the data of an operation costs on its own, so that
// the ratio table tells a growth the data brings (a front insertion into an array, a sort)
// from one a call pattern brings.
#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchSupport.h"

namespace {

using KOVBench::PerElement;

// Appending n elements to an array.
void BM_Baseline_VectorAppend(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<void*> items;  // its storage kept from run to run, as a route's is
  for (auto _ : state) {
    items.clear();
    for (int i = 0; i < n; ++i)
      items.push_back(&items);
    benchmark::DoNotOptimize(items.data());
  }
  PerElement(state, n);
}
BENCHMARK(BM_Baseline_VectorAppend)->Apply(KOVBench::UpTo1e5);

// Inserting n elements, each right after the first one, into an array of n (cut back to n
// in the timing: the cut costs nothing beside the inserts, and a pause would at 10^2).
void BM_Baseline_VectorInsertFront(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<void*> items(static_cast<std::size_t>(n), nullptr);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i)
      items.insert(items.begin() + 1, &items);
    items.resize(static_cast<std::size_t>(n));
  }
  PerElement(state, n);
}
BENCHMARK(BM_Baseline_VectorInsertFront)->Apply(KOVBench::UpTo1e4);

// Removing every other element of an array of 2n in one pass, the array filled again in the
// timing (as cheap as the pass, and cheaper than a pause at 10^2).
void BM_Baseline_VectorCompact(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<int> items(static_cast<std::size_t>(2 * n));
  for (auto _ : state) {
    for (std::size_t i = 0; i < items.size(); ++i)
      items[i] = static_cast<int>(i);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (i % 2)
        items[kept++] = items[i];
    benchmark::DoNotOptimize(kept);
  }
  PerElement(state, n);
}
BENCHMARK(BM_Baseline_VectorCompact)->Apply(KOVBench::UpTo1e5);

// Removing every other element of an array of 2n one element at a time, from the back.
void BM_Baseline_VectorEraseEach(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<int> items;
  for (auto _ : state) {
    items.assign(static_cast<std::size_t>(2 * n), 0);  // linear: no pause needed
    for (int i = 2 * n - 1; i >= 0; i -= 2)
      items.erase(items.begin() + i);
    benchmark::DoNotOptimize(items.data());
  }
  PerElement(state, n);
}
BENCHMARK(BM_Baseline_VectorEraseEach)->Apply(KOVBench::UpTo1e4);

// Reading every element of an array by index.
void BM_Baseline_VectorIndex(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<void*> items(static_cast<std::size_t>(n), nullptr);
  for (auto _ : state)
    for (int i = 0; i < n; ++i)
      benchmark::DoNotOptimize(items[static_cast<std::size_t>(i)]);
  PerElement(state, n);
}
BENCHMARK(BM_Baseline_VectorIndex)->Apply(KOVBench::UpTo1e5);

// Looking up every key of a hash map of n.
void BM_Baseline_HashLookup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<int> keys(static_cast<std::size_t>(n));
  std::unordered_map<const void*, int> map;
  for (int i = 0; i < n; ++i)
    map[&keys[static_cast<std::size_t>(i)]] = i;
  for (auto _ : state)
    for (const int& key : keys)
      benchmark::DoNotOptimize(map.find(&key));
  PerElement(state, n);
}
BENCHMARK(BM_Baseline_HashLookup)->Apply(KOVBench::UpTo1e5);

// Inserting n keys into a hash map and erasing them again.
void BM_Baseline_HashInsertErase(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<int> keys(static_cast<std::size_t>(n));
  std::unordered_map<const void*, int> map;
  for (auto _ : state) {
    for (const int& key : keys)
      map.emplace(&key, key);
    for (const int& key : keys)
      map.erase(&key);
  }
  PerElement(state, n);
}
BENCHMARK(BM_Baseline_HashInsertErase)->Apply(KOVBench::UpTo1e5);

// Sorting n texts.
void BM_Baseline_SortStrings(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::string> texts;
  for (int i = 0; i < n; ++i)
    texts.push_back("V_Attr" + std::to_string(i));
  std::shuffle(texts.begin(), texts.end(), std::mt19937(11));
  for (auto _ : state) {
    std::vector<std::string> sorted = texts;  // the copy is linear, the sort n log n
    std::sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
  }
  PerElement(state, n);
}
BENCHMARK(BM_Baseline_SortStrings)->Apply(KOVBench::UpTo1e4);

}  // namespace
