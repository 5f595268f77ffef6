// Lengths and points along the route curve of rigid routes of growing length, bent at every
// inner node: each call measures along the whole wire, so its time per segment (per_element)
// must stay flat as the route grows.
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "KOVL3dGeometryServices.h"

namespace {

const KOVBench::Paired positionPair("Curve_GetElecPositionPointOnCurve", "Baseline_VectorIndex");
const KOVBench::Paired barePair("Curve_GetPointPositionOnCurve", "Baseline_VectorIndex");
const KOVBench::Paired fractionPair("Curve_GetMathPointOnCurveFromLength", "Baseline_VectorIndex");

// A zigzag of 1000 mm legs with a right-angle bend of radius 100 at every inner point.
struct BentRoute : KOVBench::RouteScene {
  explicit BentRoute(int count) : RouteScene(Zigzag(count)) {
    for (int i = 2; i < count; ++i)
      geometry->SetBendRadius(i, 100.0);
    KOVISpecObject* raw = nullptr;
    geometry->GetRouteCurve(raw);
    curve = KOVBench::Held(raw);
    last = PointAt(count);
  }
  static std::vector<KOVMathPoint> Zigzag(int count) {
    std::vector<KOVMathPoint> points;
    for (int i = 0; i < count; ++i)
      points.emplace_back(1000.0 * ((i + 1) / 2), 1000.0 * (i / 2), 0.0);
    return points;
  }
  KOVISpecObject_var curve;
  KOVISpecObject_var last;
};

BentRoute& SceneOf(int count) {
  return KOVBench::SceneFor<BentRoute>("bent/" + std::to_string(count), count);
}

// The length from the wire's start to the route's last point.
void BM_Curve_GetElecPositionPointOnCurve(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BentRoute& scene = SceneOf(count);
  for (auto _ : state) {
    double position = 0.0;
    benchmark::DoNotOptimize(
        KOVL3dGeometryServices::GetElecPositionPointOnCurve(scene.last, scene.curve, position));
    benchmark::DoNotOptimize(position);
  }
  KOVBench::PerElement(state, count - 1);
}
BENCHMARK(BM_Curve_GetElecPositionPointOnCurve)->Apply(KOVBench::UpTo1e4);

// The same to a bare point, from the route's last point as the start object.
void BM_Curve_GetPointPositionOnCurve(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BentRoute& scene = SceneOf(count);
  for (auto _ : state) {
    double position = 0.0;
    benchmark::DoNotOptimize(KOVL3dGeometryServices::GetPointPositionOnCurve(
        KOVMathPoint(0, 0, 0), scene.curve, scene.last, position));
    benchmark::DoNotOptimize(position);
  }
  KOVBench::PerElement(state, count - 1);
}
BENCHMARK(BM_Curve_GetPointPositionOnCurve)->Apply(KOVBench::UpTo1e4);

// The point half way along the curve.
void BM_Curve_GetMathPointOnCurveFromLength(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BentRoute& scene = SceneOf(count);
  for (auto _ : state) {
    KOVMathPoint point;
    benchmark::DoNotOptimize(
        KOVL3dGeometryServices::GetMathPointOnCurveFromLength(scene.curve, 0.5, point));
  }
  KOVBench::PerElement(state, count - 1);
}
BENCHMARK(BM_Curve_GetMathPointOnCurveFromLength)->Apply(KOVBench::UpTo1e4);

}  // namespace
