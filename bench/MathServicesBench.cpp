// Tolerance lookups over point lists of growing size, and the bend check of one corner.
#include "BenchSupport.h"
#include "KOVL3dMathServices.h"

namespace {

KOVListValKOVMathPoint Line(int count) {
  KOVListValKOVMathPoint points;
  for (int i = 0; i < count; ++i)
    points.Append(KOVMathPoint(100.0 * i, 0.0, 0.0));
  return points;
}

// Looks up the last point, so the whole list is walked: time per point should stay flat.
void BM_CheckIfPointPresentInList(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const KOVListValKOVMathPoint points = Line(count);
  const KOVMathPoint last = points[count];
  for (auto _ : state) {
    unsigned char found = 0;
    int index = 0;
    KOVL3dMathServices::CheckIfPointPresentInList(points, last, found, index, 0.01);
    benchmark::DoNotOptimize(index);
  }
  KOVBench::PerElement(state, count);
}
const KOVBench::Paired presentPair("CheckIfPointPresentInList", "Baseline_VectorIndex");
BENCHMARK(BM_CheckIfPointPresentInList)->Apply(KOVBench::UpTo1e5);

void BM_CheckTurnRadius(benchmark::State& state) {
  const KOVMathLine before(KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0));
  const KOVMathLine after(KOVMathPoint(1000, 0, 0), KOVMathPoint(1700, 700, 0));
  const double radius = 150.0;
  const unsigned char strict = 0;
  for (auto _ : state) {
    KOVMathPoint t1, t2;
    double arc = 0.0, angle = 0.0;
    benchmark::DoNotOptimize(
        KOVL3dMathServices::CheckTurnRadius(before, after, radius, t1, t2, strict, &arc, &angle));
  }
}
BENCHMARK(BM_CheckTurnRadius);

}  // namespace
