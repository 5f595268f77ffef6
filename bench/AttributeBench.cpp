// The attribute sorts on 10^2 to 10^4 names: random, sorted, reversed and all-equal keys. Keys
// are derived once per sort, so time per name should grow like log n, as a plain sort's does.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "KOVL3dAttributeServices.h"

namespace {

// Times SortAttributeNames and SortAttributes over generated name lists of chosen size and order.
// Size and order travel as integer benchmark arguments, so an enumerator's position is the number
// shown in a run's name: order 2 is Reversed. The input is built once per run, before the timed
// loop, and the sorts work on copies of it.
enum Order { Random, Sorted, Reversed, Equal };

std::vector<std::string> Names(int count, Order order) {
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k)
    names.push_back(order == Equal ? (k % 2 ? "V_Size" : "size_") : "V_Attr" + std::to_string(k));
  if (order == Sorted || order == Reversed) {
    // Ordered as their keys sort (numbers sort as text).
    std::sort(names.begin(), names.end());
    if (order == Reversed)
      std::reverse(names.begin(), names.end());
  } else if (order == Random) {
    // The fixed seed repeats the same shuffle from run to run, which keeps timings comparable.
    std::shuffle(names.begin(), names.end(), std::mt19937(11));
  }
  return names;
}

KOVListValKOVUnicodeString List(const std::vector<std::string>& texts) {
  KOVListValKOVUnicodeString list;
  for (const std::string& text : texts)
    list.Append(KOVUnicodeString(text));
  return list;
}

void SetCounters(benchmark::State& state, int count) {
  KOVBench::PerElement(state, count);
}

const KOVBench::Paired namesPair("SortAttributeNames", "Baseline_SortStrings");
const KOVBench::Paired attributesPair("SortAttributes", "Baseline_SortStrings");

void BM_SortAttributeNames(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const KOVListValKOVUnicodeString names = List(Names(count, static_cast<Order>(state.range(1))));
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh copy for each iteration, made off the clock; reusing one list would time already
    // sorted input from the second iteration on.
    KOVListValKOVUnicodeString sorted = names;
    state.ResumeTiming();
    KOVL3dAttributeServices::SortAttributeNames(sorted, 1, -1);
    benchmark::DoNotOptimize(sorted);
  }
  SetCounters(state, count);
}

void BM_SortAttributes(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const KOVListValKOVUnicodeString names = List(Names(count, static_cast<Order>(state.range(1))));
  KOVListValKOVUnicodeString values;
  // One value per name, so both lists have the same length.
  for (int k = 0; k < count; ++k)
    values.Append(KOVUnicodeString("DN" + std::to_string(k)));
  for (auto _ : state) {
    state.PauseTiming();
    KOVListValKOVUnicodeString sorted = names;
    KOVListValKOVUnicodeString permuted = values;
    state.ResumeTiming();
    KOVL3dAttributeServices::SortAttributes(sorted, permuted, 1, -1);
    benchmark::DoNotOptimize(permuted);
  }
  SetCounters(state, count);
}

void Orders(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"n", "order"});
  // Four orders by three sizes give 12 runs per benchmark. Args must keep the size first, as
  // range(0) and range(1) read them by position.
  for (int order : {Random, Sorted, Reversed, Equal})
    for (int count : {100, 1000, 10000})
      bench->Args({count, order});
}

BENCHMARK(BM_SortAttributeNames)->Apply(Orders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortAttributes)->Apply(Orders)->Unit(benchmark::kMicrosecond);

}  // namespace
