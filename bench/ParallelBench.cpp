// Parallel routes over master routes of growing length: a slave route's parallel points made
// for every master point at once, each linked to its master point, the next one and the master
// curve through copies imported into the slave. The copies are made by the first run and found
// again by every later one; the points made stay under the slave's geometric route.
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "KOVL3gParallelPointData.h"
#include "KOVListPtrKOVMathPoint.h"

namespace {

const KOVBench::Paired parallelPair("Parallel_CreateParallelRoutePtsWithLink",
                                    "Baseline_HashLookup");

// A master route of n points and a slave route 500 above it; a parallel point for every master
// point, each heading for the next master point.
struct ParallelScene : KOVBench::Plant {
  explicit ParallelScene(int count)
      : master(KOVBench::MakeRoute(*this, KOVBench::Straight(count), false, {}, "Master")),
        slave(KOVBench::MakeRoute(*this, KOVBench::Straight(count), false,
                                  KOVMathTransformation(KOVMathVector(0, 0, 500)), "Slave")) {
    data.SetAlgoDetailsForParallelPoint(100.0, 1, 2);
    for (int i = 1; i <= count; ++i) {
      masters.Append(master.PointAt(i));
      if (i > 1)
        nextMasters.Append(master.PointAt(i));
      at.emplace_back(100.0 * (i - 1), 100.0, 0.0);
    }
  }
  KOVBench::Route master, slave;
  KOVL3gParallelPointData data;
  KOVListValKOVBaseUnknown_var masters, nextMasters;
  std::vector<KOVMathPoint> at;
};

void BM_Parallel_CreateParallelRoutePtsWithLink(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto& scene = KOVBench::SceneFor<ParallelScene>("Parallel/" + std::to_string(n), n);
  KOVListPtrKOVMathPoint coordinates;
  for (KOVMathPoint& point : scene.at)
    coordinates.Append(&point);
  for (auto _ : state) {
    KOVListValKOVBaseUnknown_var created;
    benchmark::DoNotOptimize(scene.slave.route->CreateParallelRoutePtsWithLink(
        scene.master.route, &scene.data, nullptr, coordinates, scene.masters, scene.nextMasters,
        created));
  }
  KOVBench::PerElement(state, n);
}
BENCHMARK(BM_Parallel_CreateParallelRoutePtsWithLink)->Apply(KOVBench::UpTo1e5);

}  // namespace
