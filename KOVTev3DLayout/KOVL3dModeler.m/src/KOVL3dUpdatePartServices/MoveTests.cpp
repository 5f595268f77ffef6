// The two tests of a part move that only read the model: whether a pipe reached by the move can
// take it by stretching one of its straight segments, and whether a part turns the run of an
// inline part moved along its axis (and where its corner lies).
#include "KOVIFluMovable.h"
#include "KOVIL3dPort.h"
#include "KOVIMovable.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPLMPort.h"
#include "KOVIPrdObject.h"
#include "KOVITevConnectable.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVTevPortServices.h"

using KOVL3d::Adopt;
using KOVL3d::Guarded;
using KOVL3d::Into;
using KOVL3d::Parallel;
using KOVL3d::Query;

namespace {

// The window and tolerance (millimetres along the lines) in which two port axes meet.
constexpr double kCornerWindowMm = 1000.0;
constexpr double kCornerToleranceMm = 1.0;

// Whether the node record lists the index among its related points (part ports and
// directional points together).
bool IsRelatedPoint(const KOVL3dRouteNodeData* node, int index) {
  if (!node)
    return false;
  KOVRawCollint related, directional;
  node->GetRelatedPoints(related);
  node->GetRelatedDirectionalPoints(directional);
  return related.Locate(index) > 0 || directional.Locate(index) > 0;
}

// What is attached at the route's node, through the node itself or its offset point; null
// when nothing is.
KOVSmartPtr<KOVL3dRouteNodeData> NodeAt(KOVIL3dRoute* route, int index,
                                        const KOVIPLMNavOccurrence_var& occurrence) {
  KOVL3dRouteNodeData* node = nullptr;
  route->ListAssociatedNodes(index, occurrence, node);
  if (!node)
    route->ListAssociatedNodesFromOffestPoint(index, occurrence, node);
  return Adopt(node);
}

// The geometry port of a port the part is connected at: the port's PLM port (the port itself,
// as connections list it), whose geometry answers the port geometry interface; null when any
// of it is missing.
KOVIL3dPort_var GeometryPortOf(KOVBaseUnknown* part, KOVBaseUnknown* port) {
  const KOVIPLMPort_var plmPort = Query<KOVIPLMPort>(port);
  if (plmPort == NULL_var)
    return KOVIL3dPort_var();
  KOVBaseUnknown* geometry = nullptr;
  if (FAILED(KOVTevPortServices::GetPortGeometry(part, plmPort, geometry)))
    return KOVIL3dPort_var();
  return Query<KOVIL3dPort>(Adopt(geometry));
}

}  // namespace

long KOVL3dUpdatePartServices::IsPipeAdjustable(const KOVIL3dRoute* route,
                                                const KOVMathVector& moveVector,
                                                unsigned char& adjustable, int& index,
                                                const KOVBaseUnknown_var& context, const int& side,
                                                KOVMathDirection* axis) {
  if (!route)
    return E_FAIL;
  adjustable = 0;
  KOVIL3dRoute* pipe = const_cast<KOVIL3dRoute*>(route);
  return Guarded([&](long& rc) -> long {
    const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(pipe);
    KOVMathTransformation frame;
    if (context != NULL_var)
      if (const KOVIFluMovable_var movable = Query<KOVIFluMovable>(context); movable != NULL_var)
        if (KOVMathTransformation read; SUCCEEDED(movable->GetPosition(read, 1)))
          frame = read;

    KOVListValKOVISpecObject_var points;
    rc = pipe->GetAllPoints(points);
    const int n = points.Size();
    const int step = side == 1 ? 1 : -1;
    for (int i = side == 1 ? 1 : n; side == 1 ? i <= n - 1 : i >= 2; i += step) {
      const int far = i + step;
      if (IsRelatedPoint(NodeAt(pipe, i, occurrence).get(), far))
        continue;
      const KOVISpecObject_var& near = points[i];
      const KOVISpecObject_var& other = points[far];
      if (near == NULL_var || other == NULL_var)
        continue;
      KOVMathPoint from, to;
      if (FAILED(KOVL3dGeometryServices::GetMathPoint(near, from, pipe)) ||
          FAILED(KOVL3dGeometryServices::GetMathPoint(other, to, pipe)))
        continue;
      if (from.DistanceTo(to) <= 0.0)
        continue;
      if (context != NULL_var) {
        from = frame * from;
        to = frame * to;
      }
      const KOVMathVector d = to - from;
      if (!axis) {
        if (!Parallel(d, moveVector))
          continue;
        if (moveVector.Norm() > d.Norm() && moveVector * d > 0.0)
          continue;
      } else {
        if (Parallel(d, moveVector))
          return E_INVALIDARG;
        if (Parallel(d, *axis))
          continue;
      }
      index = i;
      adjustable = 1;
      return S_OK;
    }
    return rc;
  });
}

long KOVL3dUpdatePartServices::IsThePartChangingRouteDirection(
    KOVBaseUnknown_var part, const KOVMathVector& refDirection, const KOVBaseUnknown_var& context,
    KOVBaseUnknown_var& connected, double& parameter, KOVMathLine& line, KOVMathVector& alignment) {
  if (part == NULL_var)
    return E_INVALIDARG;
  const KOVIPrdObject_var product = Query<KOVIPrdObject>(part);
  const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(part);
  if (product == NULL_var || connectable == NULL_var)
    return E_FAIL;
  const KOVIMovable_var frame = Query<KOVIMovable>(context);

  KOVListPtrKOVBaseUnknown ports, objects;
  if (FAILED(connectable->ListConnectedObjects(ports, objects, 0)) || ports.Size() < 2 ||
      ports.Size() != objects.Size())
    return E_FAIL;

  int along = 0, alongIndex = 0;
  KOVIL3dPort_var portA, portB;
  KOVMathVector directionA(1, 0, 0), directionB(1, 0, 0);
  for (int k = 1; k <= ports.Size(); ++k) {
    KOVMathVector direction(1, 0, 0);
    const KOVIL3dPort_var geometry = GeometryPortOf(part, ports[k]);
    if (geometry == NULL_var || FAILED(geometry->GetDirectionIn(part, frame, direction)))
      continue;
    if (Parallel(direction, refDirection)) {
      ++along;
      portA = geometry;
      directionA = direction;
      alongIndex = k;
    } else {
      portB = geometry;
      directionB = direction;
    }
  }
  if (along > 1 && ports.Size() > 2)
    return E_INVALIDARG;
  if (portB == NULL_var || along != 1 || alongIndex > objects.Size() || portA == NULL_var)
    return E_FAIL;

  KOVMathPoint pointA, pointB;
  if (FAILED(portA->GetPositionIn(part, frame, pointA)) ||
      FAILED(portB->GetPositionIn(part, frame, pointB)))
    return E_FAIL;
  KOVMathLine lineB, lineA;
  lineB.Set(pointB, directionB);
  lineA.Set(pointA, directionA);
  double onB = 0.0, onA = 0.0;
  if (lineB.Intersect(lineA, -kCornerWindowMm, kCornerWindowMm, -kCornerWindowMm, kCornerWindowMm,
                      kCornerToleranceMm, onB, onA) != 1)
    return E_FAIL;
  parameter = onB;
  line = lineB;
  alignment = directionA;
  connected = KOVBaseUnknown_var(objects[alongIndex]);
  return S_OK;
}
