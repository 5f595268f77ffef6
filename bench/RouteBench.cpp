// Route reads over generated rigid routes of growing length: bend data, manufacturing points
// of a route with long straight runs, and locating a pick. Each reports time per point, so
// that any growth beyond linear shows as a rising per_element counter.
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "KOVL3dPortData.h"

namespace {

const KOVBench::Paired lengthsPair("Route_GetSegmentStraightLengths", "Baseline_VectorIndex");
const KOVBench::Paired anglesPair("Route_GetNodeBendAngles", "Baseline_VectorIndex");
const KOVBench::Paired manufacturingPair("Route_GetOnlyManufacturingPoints",
                                         "Baseline_VectorIndex");
const KOVBench::Paired nodePair("Route_GetClosestNode", "Baseline_VectorIndex");
const KOVBench::Paired segmentPair("Route_GetSelectedSegment", "Baseline_VectorIndex");

// A zigzag: a right-angle bend at every inner point.
std::vector<KOVMathPoint> Zigzag(int count) {
  std::vector<KOVMathPoint> points;
  for (int i = 0; i < count; ++i)
    points.emplace_back(1000.0 * ((i + 1) / 2), 1000.0 * (i / 2), 0.0);
  return points;
}

// Runs of ten collinear points between right-angle corners.
std::vector<KOVMathPoint> StraightRuns(int count) {
  std::vector<KOVMathPoint> points;
  for (int i = 0; i < count; ++i) {
    const int run = i / 10, step = i % 10;
    points.emplace_back(100.0 * (10 * ((run + 1) / 2) + (run % 2 ? 0 : step)),
                        100.0 * (10 * (run / 2) + (run % 2 ? step : 0)), 0.0);
  }
  return points;
}

// The route of the shape, kept for the benchmarks of that shape and size.
KOVBench::RouteScene& SceneOf(const std::string& shape, int count) {
  auto& scene = KOVBench::SceneFor<KOVBench::RouteScene>(
      shape + "/" + std::to_string(count), shape == "zigzag" ? Zigzag(count) : StraightRuns(count));
  return scene;
}

void PerPoint(benchmark::State& state, int count) {
  KOVBench::PerElement(state, count);
}

void BM_Route_GetSegmentStraightLengths(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  KOVBench::RouteScene& scene = SceneOf("zigzag", count);
  for (auto _ : state) {
    KOVRawColldouble lengths;
    benchmark::DoNotOptimize(scene.route->GetSegmentStraightLengths(lengths));
  }
  PerPoint(state, count);
}
BENCHMARK(BM_Route_GetSegmentStraightLengths)->Apply(KOVBench::UpTo1e5);

void BM_Route_GetNodeBendAngles(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  KOVBench::RouteScene& scene = SceneOf("zigzag", count);
  for (auto _ : state) {
    KOVRawColldouble angles;
    benchmark::DoNotOptimize(scene.route->GetNodeBendAngles(angles));
  }
  PerPoint(state, count);
}
BENCHMARK(BM_Route_GetNodeBendAngles)->Apply(KOVBench::UpTo1e5);

void BM_Route_GetOnlyManufacturingPoints(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  KOVBench::RouteScene& scene = SceneOf("runs", count);
  for (auto _ : state) {
    KOVListValKOVISpecObject_var points;
    benchmark::DoNotOptimize(scene.route->GetOnlyManufacturingPoints(points));
  }
  PerPoint(state, count);
}
BENCHMARK(BM_Route_GetOnlyManufacturingPoints)->Apply(KOVBench::UpTo1e5);

// A pick beside the middle of the route.
KOVMathPoint MiddlePick(int count) {
  const std::vector<KOVMathPoint> points = Zigzag(count);
  const KOVMathPoint& a = points[static_cast<std::size_t>(count / 2)];
  const KOVMathPoint& b = points[static_cast<std::size_t>(count / 2 + 1)];
  return KOVMathPoint(0.5 * (a.GetX() + b.GetX()) + 3.0, 0.5 * (a.GetY() + b.GetY()) + 3.0, 0.0);
}

void BM_Route_GetClosestNode(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  KOVBench::RouteScene& scene = SceneOf("zigzag", count);
  const KOVMathPoint pick = MiddlePick(count);
  for (auto _ : state) {
    void* portData = nullptr;
    benchmark::DoNotOptimize(scene.route->GetClosestNode(scene.occurrence, pick, portData));
    if (portData)
      static_cast<KOVL3dPortData*>(portData)->Release();
  }
  PerPoint(state, count);
}
BENCHMARK(BM_Route_GetClosestNode)->Apply(KOVBench::UpTo1e5);

void BM_Route_GetSelectedSegment(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  KOVBench::RouteScene& scene = SceneOf("zigzag", count);
  const KOVMathPoint pick = MiddlePick(count);
  for (auto _ : state) {
    int segment = 0, node = 0;
    benchmark::DoNotOptimize(
        scene.route->GetSelectedSegment(scene.occurrence, pick, segment, &node));
  }
  PerPoint(state, count);
}
BENCHMARK(BM_Route_GetSelectedSegment)->Apply(KOVBench::UpTo1e5);

}  // namespace
