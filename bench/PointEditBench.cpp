// Point edits and reads through the route adapter over routes of growing length: adding n
// points (appended, or each inserted right after the first point) with the curve rebuilt at
// each add, removing every other point of 2n, and reading every point by its index. The
// points added sit under the route's part, beside its geometric route, as a placement makes
// them. Each run puts the route back as it found it, outside the timing.
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "KOVIRPFSpline.h"

namespace {

using KOVBench::PerElement;
using KOVStandIn::Builder;

const KOVBench::Paired appendPair("Points_AddPoint_Append", "Baseline_VectorAppend");
const KOVBench::Paired insertPair("Points_AddPoint_Insert", "Baseline_VectorInsertFront");
const KOVBench::Paired rigidPair("Points_RemovePoints_EveryOther_Rigid", "Baseline_VectorCompact");
const KOVBench::Paired flexiblePair("Points_RemovePoints_EveryOther_Flexible",
                                    "Baseline_VectorEraseEach");
const KOVBench::Paired getPair("Points_GetPoint_All", "Baseline_VectorIndex");

// A route of two points and n more point features under its part, not on the route.
struct AddScene : KOVBench::RouteScene {
  explicit AddScene(int count) : RouteScene({{0, 0, 0}, {100.0 * (count + 1), 0, 0}}) {
    for (int i = 1; i <= count; ++i)
      added.push_back(Builder::Point(occurrence, {100.0 * i, 0, 0}, "Added"));
  }
  // The route's first and last point again.
  void Restore() {
    int count = 0;
    geometry->GetNumberOfPoints(count);
    KOVRawCollint extra;
    for (int i = 2; i < count; ++i)
      extra.Append(i);
    geometry->RemovePoints(extra, 1);
  }
  std::vector<KOVISpecObject_var> added;
};

void AddEach(benchmark::State& state, bool append) {
  const int n = static_cast<int>(state.range(0));
  AddScene& scene = KOVBench::SceneFor<AddScene>("AddPoint/" + std::to_string(n), n);
  for (auto _ : state) {
    int index = 2;
    for (const KOVISpecObject_var& point : scene.added)
      benchmark::DoNotOptimize(
          scene.route->AddPoint(point, append ? index++ : 2, scene.occurrence, 0, nullptr, 1));
    state.PauseTiming();
    scene.Restore();
    state.ResumeTiming();
  }
  PerElement(state, n);
}

// Each point goes before the last one: the array of points grows at its end.
void BM_Points_AddPoint_Append(benchmark::State& state) {
  AddEach(state, true);
}
BENCHMARK(BM_Points_AddPoint_Append)->Apply(KOVBench::UpTo1e5);

// Each point goes right after the first one: the whole array moves at each add.
void BM_Points_AddPoint_Insert(benchmark::State& state) {
  AddEach(state, false);
}
BENCHMARK(BM_Points_AddPoint_Insert)->Apply(KOVBench::UpTo1e4);

// A route of 2n points; every other one is removed and then all of them are put back.
struct RemoveScene : KOVBench::RouteScene {
  RemoveScene(int count, bool flexible) : RouteScene(KOVBench::Straight(2 * count), flexible) {
    for (int i = 1; i <= 2 * count; ++i) {
      all.Append(PointAt(i));
      if (i % 2 == 0)
        everyOther.Append(i);
    }
  }
  void Restore(bool flexible) {
    int count = 0;
    route->GetNumberOfPoints(count);
    if (flexible) {
      KOVISpecObject* raw = nullptr;
      geometry->GetFlexibleCurve(raw);
      KOVIRPFSpline_var spline = KOVBench::Held(raw);
      for (int i = count; i >= 1; --i)
        spline->RemoveControlPoint(i);
      for (const KOVISpecObject_var& point : all)
        spline->AppendControlPoint(point);
      return;
    }
    KOVRawCollint left;
    for (int i = 1; i <= count; ++i)
      left.Append(i);
    geometry->RemovePoints(left, 0);
    geometry->AddPoints(all, -1, 1);
  }
  KOVListValKOVISpecObject_var all;
  KOVRawCollint everyOther;
};

void RemoveEveryOther(benchmark::State& state, bool flexible) {
  const int n = static_cast<int>(state.range(0));
  RemoveScene& scene = KOVBench::SceneFor<RemoveScene>(
      (flexible ? "RemoveFlexible/" : "RemoveRigid/") + std::to_string(n), n, flexible);
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.route->RemovePoints(scene.everyOther, scene.occurrence, 1));
    state.PauseTiming();
    scene.Restore(flexible);
    state.ResumeTiming();
  }
  PerElement(state, n);
}

void BM_Points_RemovePoints_EveryOther_Rigid(benchmark::State& state) {
  RemoveEveryOther(state, false);
}
BENCHMARK(BM_Points_RemovePoints_EveryOther_Rigid)->Apply(KOVBench::UpTo1e5);

// The spline removes one control point at a time: the array moves at each removal.
void BM_Points_RemovePoints_EveryOther_Flexible(benchmark::State& state) {
  RemoveEveryOther(state, true);
}
BENCHMARK(BM_Points_RemovePoints_EveryOther_Flexible)->Apply(KOVBench::UpTo1e4);

void BM_Points_GetPoint_All(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto& scene =
      KOVBench::SceneFor<KOVBench::RouteScene>("Route/" + std::to_string(n), KOVBench::Straight(n));
  for (auto _ : state)
    for (int i = 1; i <= n; ++i) {
      KOVISpecObject* point = nullptr;
      scene.route->GetPoint(i, point);
      benchmark::DoNotOptimize(point);
      if (point)
        point->Release();
    }
  PerElement(state, n);
}
BENCHMARK(BM_Points_GetPoint_All)->Apply(KOVBench::UpTo1e5);

}  // namespace
