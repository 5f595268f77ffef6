// Network walks over plants of growing size (chains, tee trees and rings of 10^3 to 10^5
// objects): the plain retriever's GetAllConnectedParts beside a bare breadth-first walk of the
// same plant, which reads each object's connections once through KOVITevConnectable and keeps
// a hash set of the objects visited. The closing table gives the walk's time per object over
// the bare walk's at each size, and the walk's per-object time at 10^5 over 10^3. The logical
// retriever walks a logical line of logical pipes beside the bare walk of that line.
#include <deque>
#include <string>
#include <unordered_set>

#include "BenchSupport.h"
#include "KOVIL3dRetrieveNetwork.h"
#include "KOVITevConnectable.h"
#include "KOVObject.h"

namespace {

using KOVBench::PerElement;

enum class Shape { Chain, Tree, Ring };

// A tree of that many objects at most: three objects a tee, the tees doubling at each level.
int TreeDepthFor(int count) {
  int depth = 1;
  while (3 * ((1 << (depth + 1)) - 1) <= count)
    ++depth;
  return depth;
}

struct NetworkPlant : KOVBench::Plant {
  NetworkPlant(Shape shape, int count, const char* lateType = "KOVL3dRetrieveNetwork") {
    switch (shape) {
      case Shape::Chain:
        objects = builder.Chain(root, count);
        break;
      case Shape::Tree:
        objects = builder.TeeTree(root, TreeDepthFor(count));
        break;
      case Shape::Ring:
        objects = builder.Ring(root, count);
        break;
    }
    KOVBaseUnknown_var object;
    object.Attach(new KOVObject(lateType));
    retriever = object;
    // The spool retriever walks under a rule table whose ports are all of the input category.
    KOVStandIn::Builder::SetSpecification(objects[1], "A1");
    KOVStandIn::Builder::SpoolRules(KOVStandIn::SpoolRuleSpec());
  }
  KOVListValKOVBaseUnknown_var objects;
  KOVIL3dRetrieveNetwork_var retriever;
};

NetworkPlant& PlantFor(Shape shape, int n, const char* lateType = "KOVL3dRetrieveNetwork") {
  return KOVBench::SceneFor<NetworkPlant>("Network/" + std::to_string(static_cast<int>(shape)) +
                                              "/" + std::to_string(n) + "/" + lateType,
                                          shape, n, lateType);
}

void Walk(benchmark::State& state, Shape shape, const char* lateType = "KOVL3dRetrieveNetwork") {
  NetworkPlant& plant = PlantFor(shape, static_cast<int>(state.range(0)), lateType);
  KOVBaseUnknown* start = plant.objects[1].get();
  int walked = 0;
  for (auto _ : state) {
    KOVListValKOVBaseUnknown_var members, extremities, attached, equipmentSide;
    benchmark::DoNotOptimize(plant.retriever->GetAllConnectedParts(
        1, start, 1, 0, members, extremities, attached, equipmentSide, nullptr, nullptr, 0, 0, 0));
    walked = members.Size();
  }
  if (walked != plant.objects.Size())
    state.SkipWithError("the walk did not reach every object");
  PerElement(state, plant.objects.Size());
}

// The floor a retriever's walk is measured against: a breadth-first walk from the start over
// the connections of the given form (1 engineering, 0 logical), each object's adjacency read
// once, with a hash set of the objects seen. Gives how many it reached.
int BareBreadthFirst(KOVBaseUnknown* start, int form) {
  std::unordered_set<KOVBaseUnknown*> visited;
  std::deque<KOVBaseUnknown*> open;
  visited.insert(start);
  open.push_back(start);
  while (!open.empty()) {
    KOVBaseUnknown* object = open.front();
    open.pop_front();
    KOVITevConnectable_var connectable(object);
    KOVListPtrKOVBaseUnknown own, connected, ports;
    connectable->ListConnections(own, connected, ports, form);
    for (KOVBaseUnknown* other : connected)
      if (visited.insert(other->GetImpl()).second)
        open.push_back(other->GetImpl());
  }
  return static_cast<int>(visited.size());
}

void BareWalk(benchmark::State& state, Shape shape,
              const char* lateType = "KOVL3dRetrieveNetwork") {
  NetworkPlant& plant = PlantFor(shape, static_cast<int>(state.range(0)), lateType);
  int walked = 0;
  for (auto _ : state) {
    walked = BareBreadthFirst(plant.objects[1]->GetImpl(), 1);
  }
  if (walked != plant.objects.Size())
    state.SkipWithError("the bare walk did not reach every object");
  PerElement(state, plant.objects.Size());
}

// A chain of logical pipes of one logical line, each port 2 joined to the next one's port 1.
struct LogicalPlant : KOVBench::Plant {
  explicit LogicalPlant(int count) {
    line = KOVStandIn::Builder::LogicalLine("L1");
    for (int k = 1; k <= count; ++k) {
      objects.Append(builder.LogicalPart(root, "Piping_Logical_Pipe",
                                         "LogicalPipe" + std::to_string(k), 2, line));
      if (k > 1)
        KOVStandIn::Builder::Join(objects[k - 1], 2, objects[k], 1);
    }
    KOVBaseUnknown_var object;
    object.Attach(new KOVObject("KOVL3dRetrieveLogicalNetwork"));
    retriever = object;
  }
  KOVBaseUnknown_var line;
  KOVListValKOVBaseUnknown_var objects;
  KOVIL3dRetrieveNetwork_var retriever;
};

LogicalPlant& LogicalPlantFor(int n) {
  return KOVBench::SceneFor<LogicalPlant>("LogicalNetwork/" + std::to_string(n), n);
}

void BM_Network_LogicalWalk_Chain(benchmark::State& state) {
  LogicalPlant& plant = LogicalPlantFor(static_cast<int>(state.range(0)));
  KOVBaseUnknown* start = plant.objects[1].get();
  int walked = 0;
  for (auto _ : state) {
    KOVListValKOVBaseUnknown_var members, extremities, attached, equipmentSide;
    benchmark::DoNotOptimize(plant.retriever->GetAllConnectedParts(
        5, start, 1, 0, members, extremities, attached, equipmentSide, nullptr, nullptr, 0, 0, 0));
    walked = members.Size();
  }
  if (walked != plant.objects.Size())
    state.SkipWithError("the logical walk did not reach every object");
  PerElement(state, plant.objects.Size());
}

void BM_Network_LogicalBareWalk_Chain(benchmark::State& state) {
  LogicalPlant& plant = LogicalPlantFor(static_cast<int>(state.range(0)));
  int walked = 0;
  for (auto _ : state) {
    walked = BareBreadthFirst(plant.objects[1]->GetImpl(), 0);
  }
  if (walked != plant.objects.Size())
    state.SkipWithError("the bare walk did not reach every object");
  PerElement(state, plant.objects.Size());
}

void LogicalSizes(benchmark::internal::Benchmark* bench) {
  bench->ArgName("n");
  for (int n : {10000, 100000})
    bench->Arg(n);
  bench->Unit(benchmark::kMillisecond);
}

void Sizes(benchmark::internal::Benchmark* bench) {
  bench->ArgName("n");
  for (int n : {1000, 10000, 100000})
    bench->Arg(n);
  bench->Unit(benchmark::kMillisecond);
}

void BM_Network_Walk_Chain(benchmark::State& state) {
  Walk(state, Shape::Chain);
}
void BM_Network_BareWalk_Chain(benchmark::State& state) {
  BareWalk(state, Shape::Chain);
}
void BM_Network_Walk_Tree(benchmark::State& state) {
  Walk(state, Shape::Tree);
}
void BM_Network_BareWalk_Tree(benchmark::State& state) {
  BareWalk(state, Shape::Tree);
}
void BM_Network_Walk_Ring(benchmark::State& state) {
  Walk(state, Shape::Ring);
}
void BM_Network_BareWalk_Ring(benchmark::State& state) {
  BareWalk(state, Shape::Ring);
}
void BM_Network_SpoolBareWalk_Chain(benchmark::State& state) {
  BareWalk(state, Shape::Chain, "KOVL3dRetrieveNetworkForSpool");
}
void BM_Network_SpoolWalk_Chain(benchmark::State& state) {
  Walk(state, Shape::Chain, "KOVL3dRetrieveNetworkForSpool");
}

// Each walk runs right after the bare walk of the same plant, which is kept between them.
BENCHMARK(BM_Network_BareWalk_Chain)->Apply(Sizes);
BENCHMARK(BM_Network_Walk_Chain)->Apply(Sizes);
BENCHMARK(BM_Network_BareWalk_Tree)->Apply(Sizes);
BENCHMARK(BM_Network_Walk_Tree)->Apply(Sizes);
BENCHMARK(BM_Network_BareWalk_Ring)->Apply(Sizes);
BENCHMARK(BM_Network_Walk_Ring)->Apply(Sizes);
BENCHMARK(BM_Network_SpoolBareWalk_Chain)->Apply(Sizes);
BENCHMARK(BM_Network_SpoolWalk_Chain)->Apply(Sizes);
BENCHMARK(BM_Network_LogicalBareWalk_Chain)->Apply(LogicalSizes);
BENCHMARK(BM_Network_LogicalWalk_Chain)->Apply(LogicalSizes);

const KOVBench::Floored chainFloor("Network_Walk_Chain", "Network_BareWalk_Chain");
const KOVBench::Floored treeFloor("Network_Walk_Tree", "Network_BareWalk_Tree");
const KOVBench::Floored ringFloor("Network_Walk_Ring", "Network_BareWalk_Ring");
const KOVBench::Floored spoolFloor("Network_SpoolWalk_Chain", "Network_SpoolBareWalk_Chain");
const KOVBench::Floored logicalFloor("Network_LogicalWalk_Chain", "Network_LogicalBareWalk_Chain");

}  // namespace
