#pragma once
// What the benchmark programs share: the sizes every scaled benchmark runs at, the
// per-element counter the closing ratio table reads, the pairing of a benchmark with the
// bare baseline on plain containers that shows what its data alone costs, a cache that keeps
// the last scene built so that the runs of one benchmark at one size build it once, and the
// scenes several programs build (straight routes, chains of parts).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVISpecObject.h"
#include "KOVSmartPtr.h"
#include "SampleRoutes.h"
#include "model/Builder.h"

namespace KOVBench {

// The sizes of the ratio table: per-element time at 10^4 is compared with 10^2.
constexpr int kSmall = 100;
constexpr int kLarge = 10000;

// Time per element (seconds per element, shown by the console in its time unit) and items per
// second, for the count of elements one iteration handles.
inline void PerElement(benchmark::State& state, int count) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
  state.counters["per_element"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Runs the benchmark at 10^2, 10^3, 10^4 and, when asked, 10^5 elements (the first argument,
// named "n"); time is reported in microseconds.
inline void Sizes(benchmark::internal::Benchmark* bench, bool withLargest) {
  bench->ArgName("n");
  for (int n : {100, 1000, 10000})
    bench->Arg(n);
  if (withLargest)
    bench->Arg(100000);
  bench->Unit(benchmark::kMicrosecond);
}
inline void UpTo1e5(benchmark::internal::Benchmark* bench) {
  Sizes(bench, true);
}
inline void UpTo1e4(benchmark::internal::Benchmark* bench) {
  Sizes(bench, false);
}

// The ratio table shows the baseline's ratio beside the benchmark's (names without "BM_").
void PairWithBaseline(const std::string& benchmark, const std::string& baseline);
struct Paired {
  Paired(const std::string& benchmark, const std::string& baseline) {
    PairWithBaseline(benchmark, baseline);
  }
};

// The walk table shows, for a benchmark run at 10^3, 10^4 and 10^5 elements, its per-element
// time over its floor's at each size and its own per-element time at 10^5 over 10^3.
void PairWithFloor(const std::string& benchmark, const std::string& floor);
struct Floored {
  Floored(const std::string& benchmark, const std::string& floor) {
    PairWithFloor(benchmark, floor);
  }
};

// The last scene kept, when it was kept under the key; else null.
void* KeptScene(const std::string& key);
// Keeps the scene under the key, destroying the one kept before (first, so that only one
// model is alive at a time).
void KeepScene(const std::string& key, std::shared_ptr<void> scene, void* raw);
// Destroys the kept scene.
void DropScene();

// The scene kept under the key, built from the arguments when another one is kept. A benchmark
// that changes its scene puts it back as it was before its run ends.
template <class Scene, class... Args>
Scene& SceneFor(const std::string& key, Args&&... args) {
  if (void* kept = KeptScene(key))
    return *static_cast<Scene*>(kept);
  DropScene();
  auto scene = std::make_shared<Scene>(std::forward<Args>(args)...);
  Scene& made = *scene;
  KeepScene(key, std::move(scene), &made);
  return made;
}

// An object handed out through an out-parameter comes with a reference the caller owns; Held
// takes it over into a _var in one step.
template <class T>
KOVSmartPtr<T> Held(T* object) {
  KOVSmartPtr<T> held;
  held.Attach(object);
  return held;
}

// A model with a plant root, the sample routes bound.
struct Plant {
  Plant() {
    KOVSamples::RegisterSampleRoutes();
    root = builder.Root("Plant");
  }
  KOVStandIn::Model model;
  KOVStandIn::Builder builder{model};
  KOVIPLMNavOccurrence_var root;
};

// Points along x, 100 mm apart, starting at the offset.
inline std::vector<KOVMathPoint> Straight(int count, double y = 0.0, double z = 0.0) {
  std::vector<KOVMathPoint> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    points.emplace_back(100.0 * i, y, z);
  return points;
}

// A route of the plant: its occurrence, the adapter and its geometric route.
struct Route {
  KOVISpecObject_var PointAt(int index) {
    KOVISpecObject* point = nullptr;
    route->GetPoint(index, point);
    return Held(point);
  }
  KOVIPLMNavOccurrence_var occurrence;
  KOVIL3dRoute_var route;
  KOVIL3gGeomRoute_var geometry;
};

// A route (rigid, or flexible through control points) of the points under the plant's root.
inline Route MakeRoute(Plant& plant, std::vector<KOVMathPoint> points, bool flexible = false,
                       const KOVMathTransformation& position = KOVMathTransformation(),
                       const std::string& name = "Route") {
  KOVStandIn::RouteSpec spec;
  spec.name = name;
  spec.points = std::move(points);
  spec.position = position;
  Route made;
  made.occurrence = flexible ? plant.builder.FlexibleRoute(plant.root, spec)
                             : plant.builder.RigidRoute(plant.root, spec);
  made.route = made.occurrence;
  made.geometry = KOVIL3gGeomRoute_var(KOVStandIn::Builder::GeomRouteOf(made.occurrence));
  return made;
}

// A plant with one route.
struct RouteScene : Plant, Route {
  explicit RouteScene(std::vector<KOVMathPoint> points, bool flexible = false,
                      const KOVMathTransformation& position = KOVMathTransformation(),
                      const std::string& name = "Route")
      : Route(MakeRoute(*this, std::move(points), flexible, position, name)) {}
};

}  // namespace KOVBench
