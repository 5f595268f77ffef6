#pragma once
// The scene of the pipe rewriting suite: a plant with pipes, the adjust records of a move
// (released with the scene), the route points' global positions, and the kinds of points a
// pipe meets around a part (port, offset and directional points of a valve's port).
#include <gtest/gtest.h>

#include <vector>

#include "KOVIL3dPort.h"
#include "KOVL3dAdjustRouteData.h"
#include "KOVL3dCreateGeoServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVTevPortServices.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/RouteScene.h"

// The private steps of the pipe rewriting.
struct KOVL3dPipeRewritingProbe {
  using Services = KOVL3dUpdatePartServices;
  using Kind = Services::NodePointType;
  static long Kinds(KOVIL3dRoute_var route, int index, std::vector<int>& kinds) {
    Kind node, previous, beforePrevious, next, afterNext;
    const long rc = Services::GetNewCornerPrvAndNextNodePointSTS(route, index, node, previous,
                                                                 beforePrevious, next, afterNext);
    kinds = {beforePrevious, previous, node, next, afterNext};
    return rc;
  }
  static long CornerIndex(KOVIL3dRoute_var route, int side, int index, int& newIndex) {
    return Services::ModifyCreateNewCornersNodeIndex(route, side, index, newIndex);
  }
  static long Corner(KOVIL3dRoute_var route, KOVMathPoint* first, KOVMathPoint* second, int side,
                     int index) {
    return Services::CreateNewCorners(route, first, second, KOVMathVector(), side, index);
  }
  static long Collapse(KOVIPLMNavOccurrence* pipe) {
    return Services::DisConnectPipeAndConnectParts(pipe);
  }
  static long RigidBranches(const KOVListPtrKOVBaseUnknown* records,
                            const KOVListValKOVISpecObject_var& points, const KOVMathVector& move) {
    return Services::ManageRigidBranchPortPositionOnAffectedPipes(records, points, move);
  }
  static long FlexBranches(const KOVListPtrKOVBaseUnknown* records,
                           const KOVListValKOVISpecObject_var& points, const KOVMathVector& move) {
    return Services::ManageFlexBranchPortPositionOnAffectedPipes(records, points, move);
  }
};

namespace KOVTest {

class PipeRewritingScene : public RouteScene {
 protected:
  using Probe = KOVL3dPipeRewritingProbe;

  void TearDown() override {
    ReleaseRecords();
    RouteScene::TearDown();
  }
  ~PipeRewritingScene() override { ReleaseRecords(); }

  // A pipe through the points (its own frame), placed at the position.
  KOVIPLMNavOccurrence_var Pipe(std::vector<KOVMathPoint> points,
                                const KOVMathTransformation& position = KOVMathTransformation()) {
    KOVStandIn::RouteSpec spec = Spec(std::move(points));
    spec.position = position;
    return Rigid(spec);
  }
  // An adjust record of the move appended to the records.
  void Record(KOVBaseUnknown* route, int side, int nodeIndex, const KOVMathPoint* point = nullptr) {
    records.Append(new KOVL3dAdjustRouteData(KOVBaseUnknown_var(route), side, nodeIndex,
                                             KOVMathVector(), point));
  }
  void ReleaseRecords() {
    for (int i = 1; i <= records.Size(); ++i)
      if (records[i])
        records[i]->Release();
    records.RemoveAll();
  }
  long Adjust(const KOVMathVector& move, int mode, KOVRawCollint collapse = {},
              const KOVBaseUnknown_var& context = KOVBaseUnknown_var()) {
    return KOVL3dUpdatePartServices::AdjustPipes(&records, move, collapse, context, mode);
  }

  // The global position of the route's point at the index.
  static KOVMathPoint At(KOVBaseUnknown* occurrence, int index) {
    KOVMathPoint position;
    KOVL3dGeometryServices::GetMathPoint(PointAt(KOVIL3dRoute_var(occurrence), index), position,
                                         occurrence);
    return position;
  }
  static int Count(KOVBaseUnknown* occurrence) {
    int count = 0;
    KOVIL3dRoute_var(occurrence)->GetNumberOfPoints(count);
    return count;
  }

  // A valve of the piping application with one port at the origin (its frame), carrying an
  // offset point 50 behind it.
  KOVIPLMNavOccurrence_var Valve(const KOVMathPoint& origin, const char* name = "Valve") {
    KOVStandIn::PortSpec port;
    port.name = "P";
    port.origin = origin;
    port.geometryType = 3;
    port.withOffset = true;
    port.offset = origin + KOVMathVector(-50, 0, 0);
    return builder.ApplicationPart(root, "Valve", name, "KOVPiping", {port});
  }
  static KOVISpecObject_var PortGeometry(KOVBaseUnknown* part) {
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(part, KOVStandIn::Builder::PortsOf(part)[1], geometry);
    return KOVISpecObject_var(Held(geometry).get());
  }
  static void Put(KOVBaseUnknown* occurrence, int index, const KOVISpecObject_var& point) {
    ASSERT_EQ(S_OK, KOVIL3dRoute_var(occurrence)->ReplacePoint(point, index, occurrence, 1, 0));
  }
  // The part's port as a port point at the node (a copy imported into the route); the copy.
  static KOVISpecObject_var PutPort(KOVBaseUnknown* occurrence, KOVBaseUnknown* part, int index) {
    const KOVISpecObject_var copy =
        KOVStandIn::Builder::Import(PortGeometry(part), part, occurrence);
    Put(occurrence, index, KOVStandIn::Builder::PortPoint(occurrence, copy));
    return copy;
  }
  static void PutOffset(KOVBaseUnknown* occurrence, KOVBaseUnknown* part, int index) {
    KOVISpecObject* offset = nullptr;
    KOVIL3dPort_var(PortGeometry(part))->GetOffsetPoint(offset);
    Put(occurrence, index, KOVStandIn::Builder::Import(Held(offset), part, occurrence));
  }
  static void PutDirectional(KOVBaseUnknown* occurrence, int index,
                             const KOVISpecObject_var& start) {
    KOVISpecObject* made = nullptr;
    KOVL3dCreateGeoServices::CreateDirectionalPoint(KOVStandIn::Builder::GeomRouteOf(occurrence),
                                                    start, start, 100.0, made, 0, 1);
    Put(occurrence, index, Held(made));
  }
  static void PutComputed(KOVBaseUnknown* occurrence, int index, const KOVMathPoint& local) {
    Put(occurrence, index, KOVStandIn::Builder::ComputedPoint(occurrence, local));
  }

  KOVListPtrKOVBaseUnknown records;
};

}  // namespace KOVTest
