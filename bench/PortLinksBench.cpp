// Re-linking the ports of a rebuilt route from its reference route, over all of its points:
// the reference route has a part's port at every tenth point (a port point on the port's
// imported copy), the route the same points as plain points until the first run re-imports
// the ports. Time is reported per route point.
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "KOVIL3dPort.h"
#include "KOVTevPortServices.h"

namespace {

using KOVStandIn::Builder;

// The walk reads every point of both routes by its index.
const KOVBench::Paired linksPair("PortLinks_UpdateOverAllNodes", "Baseline_VectorIndex");

struct Scene : KOVBench::Plant {
  explicit Scene(int count) {
    Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);
    std::vector<KOVStandIn::PortSpec> ports;
    for (int node = 1; node <= count; node += 10) {
      KOVStandIn::PortSpec port;
      port.name = std::to_string(node);
      port.origin = KOVMathPoint(100.0 * (node - 1), 0, 0);
      ports.push_back(port);
    }
    KOVIPLMNavOccurrence_var manifold = builder.PartWithPorts(root, "Manifold", "M", ports);
    reference = KOVBench::MakeRoute(*this, KOVBench::Straight(count), false,
                                    KOVMathTransformation(), "Reference");
    route = KOVBench::MakeRoute(*this, KOVBench::Straight(count), false, KOVMathTransformation(),
                                "Rebuilt");
    const KOVListValKOVBaseUnknown_var published = Builder::PortsOf(manifold);
    int port = 1;
    for (int node = 1; node <= count; node += 10, ++port) {
      KOVBaseUnknown* raw = nullptr;
      KOVTevPortServices::GetPortGeometry(manifold, published[port], raw);
      KOVISpecObject_var geometry = KOVBench::Held(raw);
      KOVISpecObject_var copy = Builder::Import(geometry, manifold, reference.occurrence);
      reference.route->ReplacePoint(Builder::PortPoint(reference.occurrence, copy), node,
                                    reference.occurrence, 1, 0);
    }
  }
  long Relink() {
    return route.route->UpdatePortLinks(reference.route, route.occurrence, 1, count(),
                                        route.occurrence);
  }
  int count() {
    int n = 0;
    route.route->GetNumberOfPoints(n);
    return n;
  }
  KOVBench::Route reference, route;
};

void BM_PortLinks_UpdateOverAllNodes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene& scene = KOVBench::SceneFor<Scene>("PortLinks/" + std::to_string(n), n);
  scene.Relink();  // the ports stand on the route from here on
  long rc = S_OK;
  for (auto _ : state)
    benchmark::DoNotOptimize(rc = scene.Relink());
  if (FAILED(rc) || scene.count() != n)
    state.SkipWithError("the ports were not imported again in place");
  KOVBench::PerElement(state, n);
}
BENCHMARK(BM_PortLinks_UpdateOverAllNodes)->Apply(KOVBench::UpTo1e4);

}  // namespace
