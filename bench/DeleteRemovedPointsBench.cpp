// Deleting removed points with the optimised form as the list and the connected objects'
// external references grow: n removed points, five connected valves, each holding 2n copies
// imported from the route, among them a copy of each removed point. The call deletes what it
// is given, so each size runs it once, on a scene built for that one run.
#include <vector>

#include "BenchSupport.h"
#include "KOVListValKOVISpecObject_var.h"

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
    KOVISpecObject_var end;
    end.Attach(raw);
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

constexpr int kConnections = 5;

void BM_DeleteRemovedPointsOptimized(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const int references = 2 * points;
  KOVBench::DropScene();
  Scene scene(points, kConnections, references);
  for (auto _ : state)
    benchmark::DoNotOptimize(scene.route->DeleteRemovedPointsOptimized(
        scene.occurrence, scene.removed, scene.companions));
  // Per element of the data the call must read: connections times references.
  KOVBench::PerElement(state, kConnections * references);
}
BENCHMARK(BM_DeleteRemovedPointsOptimized)->Apply(KOVBench::UpTo1e4)->Iterations(1)->Repetitions(3);

}  // namespace
