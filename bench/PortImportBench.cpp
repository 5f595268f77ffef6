// Importing one two-port part onto a straight rigid route of growing length, at its middle
// node; the points it inserted are taken off again in the timing (one pass over the route,
// as the import's own insertion is). Time is reported per route point, so that a call that
// grows faster than the route shows as a rising per_element counter.
#include <string>
#include <utility>

#include "BenchSupport.h"
#include "KOVAL3dRoute.h"
#include "KOVIL3dPort.h"
#include "KOVTevPortServices.h"

// The benchmark's way to the adapter's port import.
struct KOVAL3dRoutePortImportProbe {
  static long Import(KOVIL3dRoute* route, const KOVIL3dPort_var& portA,
                     const KOVIL3dPort_var& portB, const KOVIPLMNavOccurrence_var& part,
                     const KOVIPLMNavOccurrence_var& occurrence, const KOVBaseUnknown_var& target,
                     int node, KOVRawCollint& indices) {
    auto* adapter = dynamic_cast<KOVAL3dRoute*>(route);
    return adapter->ImportPortToRoute(portA, part, portB, part, occurrence, target, node, indices,
                                      0, nullptr, KOVIL3dRoute_var(), 0, 1, 2, nullptr, 0, nullptr,
                                      1, 0.0);
  }
};

namespace {

using KOVStandIn::Builder;

const KOVBench::Paired importPair("PortImport_TwoPortPartAtTheMiddleNode", "Baseline_VectorIndex");

struct Scene : KOVBench::RouteScene {
  explicit Scene(int count) : RouteScene(KOVBench::Straight(count)) {
    Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);
    const double x = 100.0 * (count / 2 - 1);
    part = builder.ApplicationPart(root, "Valve", "V", "KOVPiping",
                                   {PortAt("A", x + 30, -1), PortAt("B", x + 70, 1)});
    portA = PortGeometry(1);
    portB = PortGeometry(2);
    target = Builder::PartOf(occurrence);
  }
  static KOVStandIn::PortSpec PortAt(std::string name, double x, double direction) {
    KOVStandIn::PortSpec port;
    port.name = std::move(name);
    port.origin = KOVMathPoint(x, 0, 0);
    port.direction = KOVMathVector(direction, 0, 0);
    return port;
  }
  KOVIL3dPort_var PortGeometry(int index) {
    KOVBaseUnknown* raw = nullptr;
    KOVTevPortServices::GetPortGeometry(part, Builder::PortsOf(part)[index], raw);
    KOVBaseUnknown_var held;
    held.Attach(raw);
    return KOVIL3dPort_var(held);
  }
  KOVIPLMNavOccurrence_var part;
  KOVIL3dPort_var portA, portB;
  KOVBaseUnknown_var target;
};

void BM_PortImport_TwoPortPartAtTheMiddleNode(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene& scene = KOVBench::SceneFor<Scene>("PortImport/" + std::to_string(n), n);
  KOVRawCollint indices;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        KOVAL3dRoutePortImportProbe::Import(scene.route, scene.portA, scene.portB, scene.part,
                                            scene.occurrence, scene.target, n / 2, indices));
    scene.geometry->RemovePoints(indices, 0);
  }
  if (indices.Size() != 2)
    state.SkipWithError("the part's two port points were not inserted");
  KOVBench::PerElement(state, n);
}
BENCHMARK(BM_PortImport_TwoPortPartAtTheMiddleNode)->Apply(KOVBench::UpTo1e4);

}  // namespace
