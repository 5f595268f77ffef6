// Deleting removed points with the optimised form as the list, the route's connections and
// the connected objects' external references grow. Every connected object holds that many
// copies imported from the route, among them a copy of each removed point; the scene is
// rebuilt outside the timing for each run, since the call deletes what it is given.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "KOVIL3dRoute.h"
#include "KOVListValKOVISpecObject_var.h"
#include "SampleRoutes.h"
#include "model/Builder.h"

namespace {

struct Scene {
  Scene(int points, int connections, int references) {
    KOVSamples::RegisterSampleRoutes();
    KOVIPLMNavOccurrence_var plant = builder.Root("Plant");
    KOVStandIn::RouteSpec spec;
    spec.points = {{0, 0, 0}, {1000, 0, 0}};
    occurrence = builder.RigidRoute(plant, spec);
    route = occurrence;
    KOVISpecObject* raw = nullptr;
    route->GetPoint(1, raw);
    KOVISpecObject_var end = KOVBench::Held(raw);
    for (int i = 0; i < points; ++i) {
      removed.Append(KOVStandIn::Builder::Point(occurrence, {0.0, 10.0 * i, 0.0}));
      companions.Append(KOVISpecObject_var());
    }
    // Copies of other route features fill each set up to its size.
    std::vector<KOVISpecObject_var> others;
    for (int i = points; i < references; ++i)
      others.push_back(KOVStandIn::Builder::Point(occurrence, {5.0, 10.0 * i, 0.0}));
    for (int c = 0; c < connections; ++c) {
      KOVStandIn::PortSpec port;
      port.name = "In";
      KOVIPLMNavOccurrence_var part = builder.PartWithPorts(plant, "Valve", "V", {port});
      KOVStandIn::Builder::Connect(occurrence, end, part, KOVStandIn::Builder::PortsOf(part)[1]);
      for (const KOVISpecObject_var& point : removed)
        KOVStandIn::Builder::Import(point, occurrence, part);
      for (const KOVISpecObject_var& other : others)
        KOVStandIn::Builder::Import(other, occurrence, part);
    }
  }
  KOVStandIn::Model model;
  KOVStandIn::Builder builder{model};
  KOVIPLMNavOccurrence_var occurrence;
  KOVIL3dRoute_var route;
  KOVListValKOVISpecObject_var removed, companions;
};

void BM_DeleteRemovedPointsOptimized(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const int connections = static_cast<int>(state.range(1));
  const int references = static_cast<int>(state.range(2));
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>(points, connections, references);
    state.ResumeTiming();
    benchmark::DoNotOptimize(scene->route->DeleteRemovedPointsOptimized(
        scene->occurrence, scene->removed, scene->companions));
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  // Per element of the data the call must read: connections times references.
  state.counters["per_reference"] = benchmark::Counter(
      static_cast<double>(connections) * references,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["per_point"] = benchmark::Counter(
      static_cast<double>(points),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DeleteRemovedPointsOptimized)
    ->ArgNames({"points", "connections", "references"})
    ->Args({10, 5, 50})
    ->Args({100, 5, 500})
    ->Args({10, 50, 500})
    ->Args({100, 50, 100})
    ->Args({100, 50, 500})
    ->Unit(benchmark::kMillisecond);

}  // namespace
