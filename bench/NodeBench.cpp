// Node attachments over generated rigid routes of growing length: ListAssociatedNodes asked
// at every node, where port nodes (a port point, its offset point after it and a directional
// point directed by the port) stand either at a few places or at every tenth node;
// ListAssociatedNodesForSupport asked at every node, with a support's element at every tenth
// node and a directional point from it; and the descriptors of every node read for their
// position and nominal size. Time is reported per node, so that any growth beyond linear shows
// as a rising per_element counter.
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "KOVL3dAttributeServices.h"
#include "KOVL3dPortDataRoutePoint.h"

#include "KOVIL3dPort.h"
#include "KOVL3dCreateGeoServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVTevPortServices.h"
#include "control/Faults.h"

namespace {

using KOVBench::Held;
using KOVBench::PerElement;
using KOVStandIn::Builder;

const KOVBench::Paired fewPair("Node_ListAssociatedNodes_FewPorts", "Baseline_HashLookup");
const KOVBench::Paired tenthPair("Node_ListAssociatedNodes_PortEveryTenth", "Baseline_HashLookup");
const KOVBench::Paired supportPair("Node_ListAssociatedNodesForSupport_SupportEveryTenth",
                                   "Baseline_HashLookup");
const KOVBench::Paired positionPair("Node_RoutePointDescriptor_GetPortPosition",
                                    "Baseline_VectorIndex");
const KOVBench::Paired sizePair("Node_RoutePointDescriptor_GetPortNominalSize",
                                "Baseline_VectorIndex");

// A straight route of the points with a port node starting every `spacing` nodes (from node
// 2); each port node has a part of its own, whose port carries an offset point behind it.
struct Scene : KOVBench::RouteScene {
  Scene(int count, int spacing) : RouteScene(KOVBench::Straight(count)) {
    KOVISpecObject_var geometricRoute = Builder::GeomRouteOf(occurrence);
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
      KOVBaseUnknown_var portGeometry;
      portGeometry.Attach(rawGeometry);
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
};

void ListEveryNode(benchmark::State& state, int spacing) {
  const int count = static_cast<int>(state.range(0));
  Scene& scene = KOVBench::SceneFor<Scene>(
      "PortNodes/" + std::to_string(count) + "/" + std::to_string(spacing), count, spacing);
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
  state.counters["records"] = records;
  PerElement(state, count);
}

// Four port nodes whatever the route's length.
void BM_Node_ListAssociatedNodes_FewPorts(benchmark::State& state) {
  ListEveryNode(state, static_cast<int>(state.range(0)) / 4);
}
BENCHMARK(BM_Node_ListAssociatedNodes_FewPorts)->Apply(KOVBench::UpTo1e4);

// A port node every tenth node: the port, offset and directional points grow with the route.
void BM_Node_ListAssociatedNodes_PortEveryTenth(benchmark::State& state) {
  ListEveryNode(state, 10);
}
BENCHMARK(BM_Node_ListAssociatedNodes_PortEveryTenth)->Apply(KOVBench::UpTo1e4);

// The same without the features' back-links: every port node walks the whole route for its
// directional points, as the plain reading of the lookup does.
void BM_Node_ListAssociatedNodes_PortEveryTenth_RouteWalk(benchmark::State& state) {
  KOVStandIn::ScopedFault noBackLinks("KOVIStructureAnalyse::GetPointingFeatures",
                                      KOVStandIn::FaultKind::Fail);
  ListEveryNode(state, 10);
}
BENCHMARK(BM_Node_ListAssociatedNodes_PortEveryTenth_RouteWalk)->Apply(KOVBench::UpTo1e4);

// A straight route with a shoe's support element imported at every tenth node, and a
// directional point starting from it two nodes further on.
struct SupportScene : KOVBench::RouteScene {
  explicit SupportScene(int count) : RouteScene(KOVBench::Straight(count)) {
    KOVISpecObject_var geometricRoute = Builder::GeomRouteOf(occurrence);
    for (int node = 10; node < count; node += 10) {
      KOVIPLMNavOccurrence_var shoe =
          builder.Part(root, "BenchShoe", "Shoe" + std::to_string(node),
                       KOVMathTransformation(KOVMathVector(100.0 * (node - 1), 0, 0)));
      KOVISpecObject_var element = Builder::SupportElement(shoe, {0, 0, 0});
      KOVISpecObject_var copy = Builder::Import(element, shoe, occurrence);
      geometry->ReplacePoint(copy, node, 0);
      if (node + 2 > count)
        continue;
      KOVISpecObject* rawDirectional = nullptr;
      KOVL3dCreateGeoServices::CreateDirectionalPoint(geometricRoute, copy, copy, 200.0,
                                                      rawDirectional, 0, 1);
      geometry->ReplacePoint(Held(rawDirectional), node + 2, 0);
    }
    geometry->Refresh();
  }
};

void BM_Node_ListAssociatedNodesForSupport_SupportEveryTenth(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto& scene = KOVBench::SceneFor<SupportScene>("Supports/" + std::to_string(count), count);
  int found = 0, directional = 0;
  for (auto _ : state) {
    found = directional = 0;
    for (int node = 1; node <= count; ++node) {
      KOVL3dRouteNodeData* record = nullptr;
      unsigned char flag = 0;
      benchmark::DoNotOptimize(
          scene.route->ListAssociatedNodesForSupport(node, scene.occurrence, record, flag));
      found += flag;
      if (record) {
        KOVRawCollint indices;
        record->GetRelatedDirectionalPoints(indices);
        directional += indices.Size();
        record->Release();
      }
    }
  }
  state.counters["found"] = found;
  state.counters["directional"] = directional;
  PerElement(state, count);
}
BENCHMARK(BM_Node_ListAssociatedNodesForSupport_SupportEveryTenth)->Apply(KOVBench::UpTo1e5);

// The descriptor of every node of a straight route, read once each.
template <class Read>
void EveryDescriptor(benchmark::State& state, Read read) {
  const int count = static_cast<int>(state.range(0));
  auto& scene = KOVBench::SceneFor<KOVBench::RouteScene>("Route/" + std::to_string(count),
                                                         KOVBench::Straight(count));
  Builder::SetAttribute(scene.occurrence, "V_NominalSize", "DN80");
  for (auto _ : state)
    for (int node = 1; node <= count; ++node) {
      KOVL3dPortDataRoutePoint descriptor(scene.occurrence, node, 0.0);
      benchmark::DoNotOptimize(read(descriptor));
    }
  PerElement(state, count);
}

void BM_Node_RoutePointDescriptor_GetPortPosition(benchmark::State& state) {
  EveryDescriptor(state, [](KOVL3dPortDataRoutePoint& descriptor) {
    KOVMathPoint position;
    return descriptor.GetPortPosition(position);
  });
}
BENCHMARK(BM_Node_RoutePointDescriptor_GetPortPosition)->Apply(KOVBench::UpTo1e5);

void BM_Node_RoutePointDescriptor_GetPortNominalSize(benchmark::State& state) {
  EveryDescriptor(state, [](KOVL3dPortDataRoutePoint& descriptor) {
    KOVUnicodeString name, value;
    return KOVL3dAttributeServices::GetPortNominalSize(KOVUnicodeString("KOVPiping"), &descriptor,
                                                       name, value);
  });
}
BENCHMARK(BM_Node_RoutePointDescriptor_GetPortNominalSize)->Apply(KOVBench::UpTo1e5);

}  // namespace
