// Node attachments over generated rigid routes of growing length: ListAssociatedNodes asked
// at every node. Port nodes (a port point, its offset point after it and a directional point
// directed by the port) stand either at a few places or at every tenth node. Time is reported
// per node, so that any growth beyond linear shows as a rising per_node counter.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "KOVIL3dPort.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVL3dCreateGeoServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVTevPortServices.h"
#include "SampleRoutes.h"
#include "control/Faults.h"
#include "model/Builder.h"

namespace {

using KOVBench::Held;
using KOVStandIn::Builder;

// A straight route of the points with a port node starting every `spacing` nodes (from node
// 2); each port node has a part of its own, whose port carries an offset point behind it.
struct Scene {
  Scene(int count, int spacing) {
    KOVSamples::RegisterSampleRoutes();
    KOVStandIn::RouteSpec spec;
    for (int i = 0; i < count; ++i)
      spec.points.emplace_back(100.0 * i, 0.0, 0.0);
    KOVIPLMNavOccurrence_var root = builder.Root("Plant");
    occurrence = builder.RigidRoute(root, spec);
    route = occurrence;
    KOVISpecObject_var geometricRoute = Builder::GeomRouteOf(occurrence);
    KOVIL3gGeomRoute_var geometry = geometricRoute;
    for (int node = 2; node + 2 <= count; node += spacing) {
      KOVStandIn::PortSpec port;
      port.name = "P";
      port.geometryType = 4;
      port.withOffset = true;
      port.offset = KOVMathPoint(-50, 0, 0);
      const KOVMathTransformation at(KOVMathVector(100.0 * (node - 1), 0, 0));
      KOVIPLMNavOccurrence_var part = builder.ApplicationPart(
          root, "BenchValve", "Valve" + std::to_string(node), "KOVPiping", {port}, at);
      KOVBaseUnknown* rawGeometry = nullptr;
      KOVTevPortServices::GetPortGeometry(part, Builder::PortsOf(part)[1], rawGeometry);
      KOVBaseUnknown_var portGeometry = Held(rawGeometry);
      KOVISpecObject* rawOffset = nullptr;
      KOVIL3dPort_var(portGeometry)->GetOffsetPoint(rawOffset);
      KOVISpecObject_var copy =
          Builder::Import(KOVISpecObject_var(portGeometry.get()), part, occurrence);
      KOVISpecObject_var offset = Builder::Import(Held(rawOffset), part, occurrence);
      KOVISpecObject* rawDirectional = nullptr;
      KOVL3dCreateGeoServices::CreateDirectionalPoint(geometricRoute, copy, copy, 100.0,
                                                      rawDirectional, 0, 1);
      KOVISpecObject_var directional = Held(rawDirectional);
      geometry->ReplacePoint(Builder::PortPoint(occurrence, copy), node, 0);
      geometry->ReplacePoint(offset, node + 1, 0);
      geometry->ReplacePoint(directional, node + 2, 0);
    }
    geometry->Refresh();
  }
  KOVStandIn::Model model;
  Builder builder{model};
  KOVIPLMNavOccurrence_var occurrence;
  KOVIL3dRoute_var route;
};

void ListEveryNode(benchmark::State& state, int spacing) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(count, spacing);
  int records = 0;
  for (auto _ : state) {
    records = 0;
    for (int node = 1; node <= count; ++node) {
      KOVL3dRouteNodeData* record = nullptr;
      benchmark::DoNotOptimize(scene.route->ListAssociatedNodes(node, scene.occurrence, record));
      if (record) {
        ++records;
        record->Release();
      }
    }
  }
  state.SetComplexityN(count);
  state.counters["records"] = records;
  state.counters["per_node"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Four port nodes whatever the route's length.
void BM_Node_ListAssociatedNodes_FewPorts(benchmark::State& state) {
  ListEveryNode(state, static_cast<int>(state.range(0)) / 4);
}
BENCHMARK(BM_Node_ListAssociatedNodes_FewPorts)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity();

// A port node every tenth node: the port, offset and directional points grow with the route.
void BM_Node_ListAssociatedNodes_PortEveryTenth(benchmark::State& state) {
  ListEveryNode(state, 10);
}
BENCHMARK(BM_Node_ListAssociatedNodes_PortEveryTenth)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity();

// The same without the features' back-links: every port node walks the whole route for its
// directional points, as the plain reading of the lookup does.
void BM_Node_ListAssociatedNodes_PortEveryTenth_RouteWalk(benchmark::State& state) {
  KOVStandIn::ScopedFault noBackLinks("KOVIStructureAnalyse::GetPointingFeatures",
                                      KOVStandIn::FaultKind::Fail);
  ListEveryNode(state, 10);
}
BENCHMARK(BM_Node_ListAssociatedNodes_PortEveryTenth_RouteWalk)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity();

}  // namespace
