// The affected-object search of a part move, from the middle of a chain of inline parts and
// rigid pipes (each pipe's ends standing on the ports of the parts beside it), in translation
// across the chain so that no pipe can take the move and every object is carried along. Time is
// reported per object of the chain; the walk goes level by level, so its depth does not grow
// with the chain. Beside it, the bare breadth-first walk of the same chain from the same part
// (each object's connections read once, a hash set of the objects seen) shows what reading the
// chain alone costs at each size.
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "BenchSupport.h"
#include "KOVIL3dRoute.h"
#include "KOVITevConnectable.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVMathTransformation.h"
#include "KOVTevPortServices.h"

namespace {

using KOVStandIn::Builder;

struct Chain : KOVBench::Plant {
  // count objects in a row along X: parts of 100 mm and pipes of 400 mm in turn, a part first.
  explicit Chain(int count) {
    KOVIPLMNavOccurrence_var previous;
    double x = 0.0;
    for (int i = 0; i < count; ++i) {
      if (i % 2 == 0) {
        KOVIPLMNavOccurrence_var part = Part(x + 50.0, i);
        if (previous != NULL_var)
          StandOn(previous, 2, part, 1);
        previous = part;
        x += 100.0;
      } else {
        KOVStandIn::RouteSpec spec;
        spec.name = "Pipe" + std::to_string(i);
        spec.points = {KOVMathPoint(x, 0, 0), KOVMathPoint(x + 400.0, 0, 0)};
        KOVIPLMNavOccurrence_var pipe = builder.RigidRoute(root, spec);
        StandOn(pipe, 1, previous, 2);
        previous = pipe;
        x += 400.0;
      }
      objects.Append(KOVBaseUnknown_var(previous));
    }
  }

  KOVIPLMNavOccurrence_var Part(double x, int i) {
    std::vector<KOVStandIn::PortSpec> ports(2);
    ports[0].name = "In";
    ports[0].origin = KOVMathPoint(-50, 0, 0);
    ports[0].direction = KOVMathVector(-1, 0, 0);
    ports[1].name = "Out";
    ports[1].origin = KOVMathPoint(50, 0, 0);
    ports[1].direction = KOVMathVector(1, 0, 0);
    return builder.ApplicationPart(root, "KOVValve", "Valve" + std::to_string(i), "KOVPiping",
                                   ports, KOVMathTransformation(KOVMathVector(x, 0, 0)));
  }

  // The pipe's point at the index stands on the part's port (a port point on a copy of the
  // port's geometry), and the two are joined there.
  void StandOn(const KOVIPLMNavOccurrence_var& pipe, int index,
               const KOVIPLMNavOccurrence_var& part, int port) {
    const KOVBaseUnknown_var plmPort = Builder::PortsOf(part)[port];
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(part, plmPort, geometry);
    const KOVISpecObject_var copy =
        Builder::Import(KOVISpecObject_var(KOVBench::Held(geometry).get()), part, pipe);
    const KOVISpecObject_var portPoint = Builder::PortPoint(pipe, copy);
    KOVIL3gGeomRoute_var(Builder::GeomRouteOf(pipe))->ReplacePoint(portPoint, index, 0);
    Builder::Connect(pipe, portPoint, part, plmPort);
  }

  KOVListValKOVBaseUnknown_var objects;
};

void BM_Move_AffectedObjects_Chain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Chain& chain = KOVBench::SceneFor<Chain>("Move/Chain/" + std::to_string(n), n);
  // The middle part (parts stand at the even positions from 1).
  int middle = n / 2;
  if (middle % 2 == 0)
    ++middle;
  const KOVBaseUnknown_var part = chain.objects[middle];
  const KOVBaseUnknown_var context(chain.root);
  const KOVMathVector move(0, 0, 100);  // across every pipe: none can take it
  int carried = 0;
  for (auto _ : state) {
    KOVListValKOVBaseUnknown_var affected;
    KOVListPtrKOVBaseUnknown *routeRecords = nullptr, *partRecords = nullptr;
    KOVMathVector axis;
    benchmark::DoNotOptimize(KOVL3dUpdatePartServices::GetAllAffectedObjects(
        part, move, KOVListValKOVBaseUnknown_var(), affected, routeRecords, partRecords, axis,
        context, 1));
    carried = affected.Size();
    const bool recorded = routeRecords || partRecords;
    for (KOVListPtrKOVBaseUnknown* records : {routeRecords, partRecords}) {
      for (int i = 1; records && i <= records->Size(); ++i)
        (*records)[i]->Release();
      delete records;
    }
    if (recorded)
      state.SkipWithError("a pipe took the move");
  }
  if (carried != n)
    state.SkipWithError("the search did not carry every object");
  KOVBench::PerElement(state, n);
}
BENCHMARK(BM_Move_AffectedObjects_Chain)->Apply(KOVBench::UpTo1e4);

void BM_Move_BareWalk_Chain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Chain& chain = KOVBench::SceneFor<Chain>("Move/Chain/" + std::to_string(n), n);
  KOVBaseUnknown* start = chain.objects[n / 2 % 2 == 0 ? n / 2 + 1 : n / 2]->GetImpl();
  int walked = 0;
  for (auto _ : state) {
    std::unordered_set<KOVBaseUnknown*> visited{start};
    std::deque<KOVBaseUnknown*> open{start};
    while (!open.empty()) {
      KOVITevConnectable_var connectable(open.front());
      open.pop_front();
      KOVListPtrKOVBaseUnknown own, connected, ports;
      connectable->ListConnections(own, connected, ports, 1);
      for (KOVBaseUnknown* other : connected)
        if (visited.insert(other->GetImpl()).second)
          open.push_back(other->GetImpl());
    }
    walked = static_cast<int>(visited.size());
  }
  if (walked != n)
    state.SkipWithError("the bare walk did not reach every object");
  KOVBench::PerElement(state, n);
}
BENCHMARK(BM_Move_BareWalk_Chain)->Apply(KOVBench::UpTo1e4);

const KOVBench::Paired searchPair("Move_AffectedObjects_Chain", "Move_BareWalk_Chain");

}  // namespace
