// Placing a two-port valve in the middle of a straight rigid route through the update manager:
// its ports become route points and the route is cut between them. Each run places it on a
// fresh route (built outside the timing); time is reported per placement.
#include <string>

#include "BenchSupport.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dUpdateManager.h"

namespace {

using KOVStandIn::Builder;

KOVStandIn::PortSpec PortAt(const std::string& name, double x, double direction) {
  KOVStandIn::PortSpec port;
  port.name = name;
  port.origin = KOVMathPoint(x, 0, 0);
  port.direction = KOVMathVector(direction, 0, 0);
  return port;
}

struct Scene : KOVBench::RouteScene {
  explicit Scene(int count) : RouteScene(KOVBench::Straight(count)) {
    // The valve sits in the middle segment, 30 mm from each of its ends.
    const int segment = count / 2;
    const double start = 100.0 * (segment - 1);
    valve = builder.PartWithPorts(
        root, "Valve", "Valve", {PortAt("A", start + 30.0, -1.0), PortAt("B", start + 70.0, 1.0)});
    at = KOVBench::Held<KOVL3dPortData>(
        new KOVL3dPortDataRoutePoint(occurrence, segment, 50.0, KOVL3dPortTypeSegmentPoint));
    const KOVListValKOVBaseUnknown_var ports = Builder::PortsOf(valve);
    request = KOVBench::Held(new KOVL3dPartPositionData(at));
    request->AssignPartPort(
        KOVBench::Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, ports[1])),
        KOVBench::Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, ports[2])), 0);
  }
  long Place() {
    KOVL3dUpdateManager manager;
    int status = 0;
    KOVL3dRouteEnoughSpaceForPart record;
    return manager.UpdateParts(request, &status, 1, 1, &record, 0);
  }
  KOVIPLMNavOccurrence_var valve;
  KOVSmartPtr<KOVL3dPortData> at;
  KOVSmartPtr<KOVL3dPartPositionData> request;
};

void BM_Placement_ValveMidRoute(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  long rc = S_OK;
  int kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    KOVBench::DropScene();
    Scene& scene = KOVBench::SceneFor<Scene>("Placement/" + std::to_string(n), n);
    state.ResumeTiming();
    benchmark::DoNotOptimize(rc = scene.Place());
    state.PauseTiming();
    scene.route->GetNumberOfPoints(kept);
    state.ResumeTiming();
  }
  KOVBench::DropScene();
  if (FAILED(rc) || kept != n / 2 + 1)
    state.SkipWithError("the valve was not placed between two routes");
}
BENCHMARK(BM_Placement_ValveMidRoute)->Apply(KOVBench::UpTo1e4);

}  // namespace
