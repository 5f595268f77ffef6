// Engineering connections over scenes of growing size: connecting and disconnecting a chain
// of parts, port to port; what is connected at every part's port; and on a long route with a
// valve connected at every tenth node and a short route at each end, what is connected at
// those nodes and whether each end is connected.
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "KOVL3dConnectionServices.h"

namespace {

using KOVBench::PerElement;
using KOVStandIn::Builder;

const KOVBench::Paired createPair("Connections_CreateDelete_Chain", "Baseline_HashInsertErase");
const KOVBench::Paired partPair("Connections_GetConnectedObject_PartPorts", "Baseline_HashLookup");
const KOVBench::Paired nodePair("Connections_GetConnectedObject_RouteNodes", "Baseline_HashLookup");

KOVStandIn::PortSpec PortAt(const std::string& name, double x, double direction) {
  KOVStandIn::PortSpec port;
  port.name = name;
  port.origin = KOVMathPoint(x, 0, 0);
  port.direction = KOVMathVector(direction, 0, 0);
  return port;
}

// n + 1 valves in a row, each one's outlet at the next one's inlet; connected when asked.
struct ChainScene : KOVBench::Plant {
  ChainScene(int count, bool connected) {
    for (int i = 0; i <= count; ++i) {
      parts.push_back(
          builder.ApplicationPart(root, "ChainValve", "Valve" + std::to_string(i), "KOVPiping",
                                  {PortAt("In", 0, -1), PortAt("Out", 100, 1)},
                                  KOVMathTransformation(KOVMathVector(100.0 * i, 0, 0))));
      KOVListValKOVBaseUnknown_var ports = Builder::PortsOf(parts.back());
      inlets.push_back(ports[1]);
      outlets.push_back(ports[2]);
    }
    if (connected)
      for (int i = 0; i < count; ++i)
        Builder::Connect(parts[i], outlets[i], parts[i + 1], inlets[i + 1]);
  }
  std::vector<KOVBaseUnknown_var> parts, inlets, outlets;
};

void BM_Connections_CreateDelete_Chain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto& scene = KOVBench::SceneFor<ChainScene>("Chain/" + std::to_string(n), n, false);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      KOVBaseUnknown_var connection;
      benchmark::DoNotOptimize(KOVL3dConnectionServices::CreateConnection(
          scene.parts[i], scene.outlets[i], scene.parts[i + 1], scene.inlets[i + 1], connection, 1,
          0, 0.0, 0));
    }
    for (int i = 0; i < n; ++i)
      benchmark::DoNotOptimize(KOVL3dConnectionServices::DeleteConnection(
          scene.parts[i], scene.outlets[i], scene.parts[i + 1], scene.inlets[i + 1]));
  }
  PerElement(state, n);
}
BENCHMARK(BM_Connections_CreateDelete_Chain)->Apply(KOVBench::UpTo1e5);

void BM_Connections_GetConnectedObject_PartPorts(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto& scene = KOVBench::SceneFor<ChainScene>("ConnectedChain/" + std::to_string(n), n, true);
  for (auto _ : state)
    for (int i = 0; i < n; ++i) {
      KOVBaseUnknown *port = nullptr, *object = nullptr;
      benchmark::DoNotOptimize(KOVL3dConnectionServices::GetConnectedObject(
          scene.parts[i], scene.outlets[i], port, object));
      if (port)
        port->Release();
      if (object)
        object->Release();
    }
  PerElement(state, n);
}
BENCHMARK(BM_Connections_GetConnectedObject_PartPorts)->Apply(KOVBench::UpTo1e5);

// A straight route of n points with a valve connected at every tenth node, a short route
// ending at its first point and one starting at its last, each connected there.
struct ConnectedRouteScene : KOVBench::RouteScene {
  explicit ConnectedRouteScene(int count)
      : RouteScene(KOVBench::Straight(count), false, {}, "Main") {
    for (int node = 10; node < count; node += 10) {
      KOVIPLMNavOccurrence_var valve = builder.ApplicationPart(
          root, "NodeValve", "Valve" + std::to_string(node), "KOVPiping", {PortAt("In", 0, -1)},
          KOVMathTransformation(KOVMathVector(100.0 * (node - 1), 0, 0)));
      KOVISpecObject_var point = PointAt(node);
      Builder::Connect(occurrence, point, valve, Builder::PortsOf(valve)[1]);
      nodes.push_back(point);
    }
    const double last = 100.0 * (count - 1);
    before = Side({{-500, 0, 0}, {0, 0, 0}}, "Before");
    after = Side({{last, 0, 0}, {last + 500, 0, 0}}, "After");
    Builder::Connect(occurrence, PointAt(1), before.occurrence, before.PointAt(2));
    Builder::Connect(occurrence, PointAt(count), after.occurrence, after.PointAt(1));
  }
  struct Short {
    KOVIPLMNavOccurrence_var occurrence;
    KOVIL3dRoute_var route;
    KOVISpecObject_var PointAt(int index) {
      KOVISpecObject* point = nullptr;
      route->GetPoint(index, point);
      return KOVBench::Held(point);
    }
  };
  Short Side(std::vector<KOVMathPoint> points, const std::string& name) {
    KOVStandIn::RouteSpec spec;
    spec.name = name;
    spec.points = std::move(points);
    Short made;
    made.occurrence = builder.RigidRoute(root, spec);
    made.route = made.occurrence;
    return made;
  }
  std::vector<KOVISpecObject_var> nodes;
  Short before, after;
};

void BM_Connections_GetConnectedObject_RouteNodes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto& scene = KOVBench::SceneFor<ConnectedRouteScene>("ConnectedRoute/" + std::to_string(n), n);
  for (auto _ : state)
    for (const KOVISpecObject_var& node : scene.nodes) {
      KOVBaseUnknown *port = nullptr, *object = nullptr;
      benchmark::DoNotOptimize(
          KOVL3dConnectionServices::GetConnectedObject(scene.occurrence, node, port, object));
      if (port)
        port->Release();
      if (object)
        object->Release();
    }
  PerElement(state, static_cast<int>(scene.nodes.size()));
}
BENCHMARK(BM_Connections_GetConnectedObject_RouteNodes)->Apply(KOVBench::UpTo1e4);

// Both ends asked once: time per point of the route.
void BM_Connections_IsConnected_BothEnds(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto& scene = KOVBench::SceneFor<ConnectedRouteScene>("ConnectedRoute/" + std::to_string(n), n);
  for (auto _ : state)
    for (int end : {1, n}) {
      KOVBaseUnknown_var connected;
      int index = 0;
      unsigned char through = 0;
      benchmark::DoNotOptimize(
          scene.route->IsConnected(end, connected, index, 1, scene.occurrence, &through));
    }
  PerElement(state, n);
}
BENCHMARK(BM_Connections_IsConnected_BothEnds)->Apply(KOVBench::UpTo1e5);

}  // namespace
