// Placing a two-port valve in the middle of a straight rigid route through the update manager:
// its ports become route points and the route is cut between them. Each run places it on a
// fresh route (built outside the timing); time is reported per placement. Then a thousand
// valves placed one after the other along one long straight route, each on what the
// placements before left of it: the time of each placement is taken, and the mean of the first
// hundred is set beside the mean of the last hundred.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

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

constexpr int kValves = 1000;
constexpr double kPitch = 1000.0;  // mm between two valves' centres

// A two-point route long enough for every valve; each valve takes 40 mm about its centre.
// Forward, the valves go from the route's start towards its end, each on the route the
// placement before split off (a fresh route every time); backward, from the far end towards
// the start, each on the route itself, which keeps its start and ends at the port of the valve
// placed before (one route that has taken every valve's ports in turn).
struct Row {
  explicit Row(bool fromStart) : forward(fromStart), route(KOVBench::MakeRoute(plant, Ends())) {
    current = route.occurrence;
  }
  static std::vector<KOVMathPoint> Ends() {
    return {KOVMathPoint(0, 0, 0), KOVMathPoint(kPitch * (kValves + 1), 0, 0)};
  }
  // Places the i-th valve (from 1); answers that placement's time in microseconds, negative
  // when it failed.
  double Place(int i) {
    const double centre = kPitch * (forward ? i : kValves + 1 - i);
    const KOVIPLMNavOccurrence_var valve = plant.builder.PartWithPorts(
        plant.root, "Valve", "Valve" + std::to_string(i),
        {PortAt("A", centre - 20.0, -1.0), PortAt("B", centre + 20.0, 1.0)});
    const KOVListValKOVBaseUnknown_var ports = Builder::PortsOf(valve);
    // The route's first segment starts at 0, or forward at the port the valve before left.
    const double start = forward && i > 1 ? kPitch * (i - 1) + 20.0 : 0.0;
    const auto at = KOVBench::Held<KOVL3dPortData>(
        new KOVL3dPortDataRoutePoint(current, 1, centre - start, KOVL3dPortTypeSegmentPoint));
    const auto request = KOVBench::Held(new KOVL3dPartPositionData(at));
    request->AssignPartPort(
        KOVBench::Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, ports[1])),
        KOVBench::Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, ports[2])), 0);
    const auto begin = std::chrono::steady_clock::now();
    long rc = E_FAIL;
    {
      KOVL3dUpdateManager manager;
      int status = 0;
      KOVL3dRouteEnoughSpaceForPart record;
      rc = manager.UpdateParts(request, &status, 1, 1, &record, 0);
    }
    const auto stop = std::chrono::steady_clock::now();
    if (forward) {
      // The rest of the route is the one split off last, the last child of the root.
      KOVListValKOVBaseUnknown_var children;
      plant.root->ListChildren(children);
      for (int k = children.Size(); k >= 1; --k)
        if (KOVIL3dRoute_var(children[k]) != NULL_var) {
          current = KOVIPLMNavOccurrence_var(children[k]);
          break;
        }
    }
    int kept = 0;
    route.route->GetNumberOfPoints(kept);
    if (FAILED(rc) || kept != 2)
      return -1.0;
    return std::chrono::duration<double, std::micro>(stop - begin).count();
  }
  bool forward;
  KOVBench::Plant plant;
  KOVBench::Route route;
  KOVIPLMNavOccurrence_var current;
};

void BM_Placement_ThousandValvesInARow(benchmark::State& state) {
  const bool forward = state.range(0) == 1;
  double first = 0.0, last = 0.0;
  bool failed = false;
  for (auto _ : state) {
    state.PauseTiming();
    KOVBench::DropScene();
    auto row = std::make_unique<Row>(forward);
    state.ResumeTiming();
    first = last = 0.0;
    for (int i = 1; i <= kValves && !failed; ++i) {
      const double took = row->Place(i);
      failed = took < 0.0;
      if (i <= 100)
        first += took;
      else if (i > kValves - 100)
        last += took;
    }
    state.PauseTiming();
    row.reset();
    state.ResumeTiming();
  }
  if (failed) {
    state.SkipWithError("a valve was not placed");
    return;
  }
  state.counters["first_100_us"] = first / 100.0;
  state.counters["last_100_us"] = last / 100.0;
  state.counters["last_over_first"] = first > 0.0 ? last / first : 0.0;
}
// forward 1: each valve on the route split off last; 0: every valve on the first route.
BENCHMARK(BM_Placement_ThousandValvesInARow)
    ->ArgName("forward")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
