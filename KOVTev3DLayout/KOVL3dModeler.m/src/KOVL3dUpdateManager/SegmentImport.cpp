// The import of a part into a rigid segment: its ports become route points, and an inline part
// with two plain ports splits the route between them (or marks them for a later split). Also
// the space step and the marking that the node import shares, and the alignment-reversal tests
// of a two-point port on a segment and of a hole port at a route point.
#include "ImportSteps.h"
#include "KOVEngSpecServices.h"
#include "KOVIL3dPort.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dUpdateManager.h"

using KOVL3d::Into;
using KOVL3d::Query;
using namespace KOVL3dImport;

long KOVL3dUpdateManager::CheckSpaceForImport(KOVL3dPortDataRoutePoint* routePoint,
                                              KOVIL3dRoute* route, KOVL3dPortData* firstPort,
                                              KOVL3dPortData* secondPort) {
  if (_SkipSpaceCheck) {
    _SpaceStatus = 0;
    return S_OK;
  }
  return IsThereEnoughSpaceToPlaceThePart(routePoint, route, firstPort, secondPort, _SpaceStatus,
                                          0);
}

long KOVL3dUpdateManager::MarkNewPoints(KOVIL3dRoute* route, const KOVRawCollint& newIndices) {
  // Every point is marked that can be; a mark that could not be set is the answer, so that a
  // route missing one is never reported as marked.
  long rc = S_OK;
  for (int k = 1; k <= newIndices.Size(); ++k) {
    const KOVISpecObject_var point = KOVL3d::PointAt(route, newIndices[k]);
    const long marked = point != NULL_var
                            ? KOVEngSpecServices::SetSpecAttr(point, "RouteExtremityPoint", 1)
                            : E_FAIL;
    if (FAILED(marked) && SUCCEEDED(rc))
      rc = marked;
  }
  return rc;
}

long KOVL3dUpdateManager::ImportIntoRouteSegment(KOVL3dPartPositionData* request,
                                                 KOVL3dPortDataRoutePoint* routePoint) {
  if (!request || !routePoint)
    return E_FAIL;
  const Assigned ports = AssignedPorts(request, 1);
  if (!ports.first)
    return E_FAIL;
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(ContextOf(routePoint));
  if (route == NULL_var)
    return E_FAIL;
  const bool split = ports.second && IsPlainPartPort(ports.first) && IsPlainPartPort(ports.second);

  long rc = CheckSpaceForImport(routePoint, route, ports.first, ports.second);
  if (FAILED(rc) || _SpaceStatus != 0)
    return rc;
  const Lengths lengths = ReducedLengths(_SpaceData);

  KOVRawCollint newIndices;
  if (!ports.second) {
    int reversal = -1;
    CheckIfToReverseAlignment(request, route, reversal);
    rc = route->ImportPorts(request, newIndices, lengths.side1, 0, 0, 0, nullptr, 1, reversal,
                            lengths.side2);
    // A failed import leaves the route as it stands: it is not rebuilt.
    return FAILED(rc) ? rc : route->Update(nullptr);
  }
  const int keepStraight = _MarkExtremities ? 2 : 0;
  rc = route->ImportPorts(request, newIndices, lengths.side1, 0, 0, keepStraight, nullptr,
                          split ? 0 : 1, -1, lengths.side2);
  if (FAILED(rc))
    return rc;
  if (_MarkExtremities)
    return MarkNewPoints(route, newIndices);
  if (split)
    return SplitRoute(AsTevPort(ports.first), AsTevPort(ports.second), routePoint, newIndices,
                      nullptr, nullptr, request->GetGapValue());
  return route->Update(nullptr);
}

namespace {

// The geometry port type of the part port's published geometry port; E_FAIL when a piece is
// missing.
long PublishedPortType(KOVL3dPortData* port, KOVL3gGeomPortTypeEnum& type) {
  KOVL3dPortDataTevPort* partPort = AsTevPort(port);
  if (!partPort)
    return E_FAIL;
  KOVBaseUnknown_var portObject;
  partPort->GetPort(Into(portObject));
  KOVIL3dPort_var geometry;
  partPort->GetGeometryPort(Into(geometry));
  if (portObject == NULL_var || geometry == NULL_var)
    return E_FAIL;
  return FAILED(geometry->GetGeometryPortType(type)) ? E_FAIL : S_OK;
}

// The unit direction from route point `from` to route point `to`, in the route's frame.
long SegmentDirection(KOVIL3dRoute* route, KOVBaseUnknown* context, int from, int to,
                      KOVMathVector& direction) {
  const KOVISpecObject_var first = KOVL3d::PointAt(route, from);
  const KOVISpecObject_var second = KOVL3d::PointAt(route, to);
  if (first == NULL_var || second == NULL_var)
    return E_FAIL;
  KOVMathPoint a, b;
  if (FAILED(KOVL3dGeometryServices::GetMathPoint(first, a, context)) ||
      FAILED(KOVL3dGeometryServices::GetMathPoint(second, b, context)))
    return E_FAIL;
  direction = KOVL3d::Unit(b - a);
  return S_OK;
}

bool Opposite(const KOVMathVector& a, const KOVMathVector& b) {
  unsigned char parallel = 0, opposite = 0;
  KOVL3dMathServices::CheckIfVectorsAreParallel(a, b, parallel, KOVL3d::kParallelToleranceRad,
                                                nullptr, &opposite);
  return parallel == 1 && opposite == 1;
}

}  // namespace

long KOVL3dUpdateManager::CheckIfToReverseAlignment(KOVL3dPartPositionData* request,
                                                    KOVIL3dRoute* route, int& reversal) {
  reversal = -1;
  if (!request || !route)
    return E_INVALIDARG;
  const int k = request->NumberAssignments();
  const Port placeOn = PlaceOnPort(request, k);
  KOVL3dPortDataRoutePoint* routePoint = AsRoutePoint(placeOn);
  if (!routePoint || placeOn->PortType() != KOVL3dPortTypeSegmentPoint)
    return E_FAIL;
  const int i = routePoint->NodeIndex();
  const Assigned ports = AssignedPorts(request, k);
  if (!ports.first)
    return E_FAIL;
  KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortNone;
  if (FAILED(PublishedPortType(ports.first, type)))
    return E_FAIL;
  if (type != KOVL3gGeomPortTwoPoint)
    return S_OK;
  const KOVIPLMNavOccurrence_var occurrence = ContextOf(routePoint);
  KOVMathDirection alignment;
  if (FAILED(ports.first->GetPortAlignment(alignment, occurrence)))
    return E_FAIL;
  KOVMathVector segment;
  if (FAILED(SegmentDirection(route, occurrence, i, i + 1, segment)))
    return E_FAIL;
  if (Opposite(alignment, segment))
    reversal = 1;
  return S_OK;
}

long KOVL3dUpdateManager::CheckIfToReverseAlignmentforHole2Port(KOVL3dPartPositionData* request,
                                                                KOVIL3dRoute* route,
                                                                int& reversal) {
  reversal = -1;
  if (!request || !route)
    return E_INVALIDARG;
  const int k = request->NumberAssignments();
  const Port placeOn = PlaceOnPort(request, k);
  KOVL3dPortDataRoutePoint* routePoint = AsRoutePoint(placeOn);
  if (!routePoint || (placeOn->PortType() != KOVL3dPortTypeSegmentPoint &&
                      placeOn->PortType() != KOVL3dPortTypeExtremityNode))
    return E_FAIL;
  const int i = routePoint->NodeIndex();
  const Assigned ports = AssignedPorts(request, k);
  if (!ports.first)
    return E_FAIL;
  KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortNone;
  if (FAILED(PublishedPortType(ports.first, type)))
    return E_FAIL;
  if (type != KOVL3gGeomPortTwoPointOffset)
    return S_FALSE;
  int n = 0;
  if (FAILED(route->GetNumberOfPoints(n)) || n < 1)
    return S_OK;
  const KOVIPLMNavOccurrence_var occurrence = ContextOf(routePoint);
  KOVMathDirection alignment;
  if (FAILED(ports.first->GetPortAlignment(alignment, occurrence)))
    return E_FAIL;
  const int other = i < n ? i + 1 : i - 1;
  KOVMathVector segment;
  if (FAILED(SegmentDirection(route, occurrence, i < other ? i : other, i < other ? other : i,
                              segment)))
    return E_FAIL;
  if (!Opposite(alignment, segment))
    reversal = 1;
  return S_OK;
}
