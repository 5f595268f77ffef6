// The parts of a split route carried over to a new route: the part port of a node record, or
// the two hole ports of a part on two node records, imported at a point of the new route with
// the directional lengths the old route had there.
//
// In hole-port mode the ports are ordered and turned against the new route's point at the
// position and the new route's direction there: the position is an index of the new route,
// and the old route's point of that index is another point as soon as the new route does not
// start at the old route's first point.
#include "KOVIL3dPort.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dRouteServices.h"
#include "KOVL3dTolerances.h"
#include "KOVL3gDirPointServices.h"
#include "KOVMathDirection.h"
#include "KOVMathLine.h"

using KOVL3d::Adopt;
using KOVL3d::Into;

namespace {

// The integers ImportPorts is given (the route interface names them first to fourth).
constexpr int kPlainPlacement = 1;
constexpr int kHolePlacement = 0;
constexpr int kNoReversal = -1;
constexpr int kReversed = 1;
constexpr int kKeepStraight = 1;
constexpr int kNotStraight = 2;

// The tevport descriptor behind a port descriptor; null for another kind.
KOVL3dPortDataTevPort* TevPort(KOVL3dPortData* port) {
  return port ? dynamic_cast<KOVL3dPortDataTevPort*>(port) : nullptr;
}

KOVIL3dPort_var GeometryPortOf(KOVL3dPortData* port) {
  KOVIL3dPort_var geometry;
  if (KOVL3dPortDataTevPort* tev = TevPort(port))
    tev->GetGeometryPort(Into(geometry));
  return geometry;
}

// The geometry port type as a number; -1 when it cannot be read.
int PortTypeOf(const KOVIL3dPort_var& geometry) {
  KOVL3gGeomPortTypeEnum type{};
  if (geometry == NULL_var || FAILED(geometry->GetGeometryPortType(type)))
    return -1;
  return static_cast<int>(type);
}

// A type-3 port's second point: its offset point, global through the part occurrence.
bool SecondPoint(const KOVIL3dPort_var& geometry, KOVIPLMNavOccurrence* part, KOVMathPoint& at) {
  KOVISpecObject_var second;
  geometry->GetOffsetPoint(Into(second));
  return second != NULL_var && SUCCEEDED(KOVL3dGeometryServices::GetMathPoint(second, at, part));
}

// The route's point at the position, global through the route itself; (0, 0, 0) when the
// point is not given.
KOVMathPoint RoutePointAt(KOVIL3dRoute* route, int position) {
  KOVMathPoint at(0, 0, 0);
  const KOVISpecObject_var point = KOVL3d::PointAt(route, position);
  if (point != NULL_var)
    KOVL3dGeometryServices::GetMathPoint(point, at, route);
  return at;
}

// A placement request on the route occurrence's point at the position with the ports assigned.
KOVSmartPtr<KOVL3dPartPositionData> RequestAt(KOVIPLMNavOccurrence* occurrence, int position,
                                              KOVL3dPortData* first, KOVL3dPortData* second,
                                              long* assigned = nullptr) {
  const auto placeOn =
      Adopt<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(occurrence, position, 0.0));
  auto request = Adopt(new KOVL3dPartPositionData(placeOn));
  const long rc = request->AssignPartPort(first, second, 0);
  if (assigned)
    *assigned = rc;
  return request;
}

bool Opposite(const KOVMathVector& a, const KOVMathVector& b, double tolerance) {
  unsigned char parallel = 0, opposite = 0;
  KOVL3dMathServices::CheckIfVectorsAreParallel(a, b, parallel, tolerance, nullptr, &opposite);
  return parallel == 1 && opposite == 1;
}

}  // namespace

long KOVL3dRouteServices::m_ImportPortsOnNewRoute(KOVIL3dRoute_var& oldRoute,
                                                  KOVIL3dRoute_var& newRoute,
                                                  KOVL3dRouteNodeData* firstNode,
                                                  KOVL3dRouteNodeData* secondNode,
                                                  KOVIPLMNavOccurrence* newOccurrence, int position,
                                                  unsigned char mode) {
  if (oldRoute == NULL_var || newRoute == NULL_var || !firstNode || !newOccurrence)
    return E_INVALIDARG;
  KOVOmxSR<KOVL3dPortData> firstPort, secondPort;
  KOVOmxQIPtr<KOVIPLMNavOccurrence> part;
  if (FAILED(m_GetPortFromNodeData(firstNode, firstPort, part)) || firstPort == NULL_var ||
      part == NULL_var)
    return E_FAIL;
  if (secondNode) {
    KOVOmxQIPtr<KOVIPLMNavOccurrence> secondPart;
    if (FAILED(m_GetPortFromNodeData(secondNode, secondPort, secondPart)) ||
        secondPort == NULL_var || secondPart == NULL_var)
      return E_FAIL;
    part = secondPart;
  }

  KOVRawCollint directional;
  firstNode->GetRelatedDirectionalPoints(directional);
  if (secondNode) {
    KOVRawCollint more;
    secondNode->GetRelatedDirectionalPoints(more);
    if (more.Size() > 0)
      directional.Append(more[1]);
  }
  KOVIVrqParm_var firstLength, secondLength;
  const bool lengths =
      SUCCEEDED(GetDirectionalPointLength(oldRoute, directional, firstLength, secondLength)) &&
      firstLength != NULL_var;
  if (!lengths)
    firstLength = secondLength = NULL_var;
  int placement = kPlainPlacement;
  int reversal = kNoReversal;

  KOVOmxSR<KOVL3dPartPositionData> request;
  if (mode == 0) {
    long assigned = S_OK;
    request = RequestAt(newOccurrence, position, firstPort, secondPort, &assigned);
    if (FAILED(assigned))
      return E_FAIL;
  } else {
    const KOVIPLMNavOccurrence_var newNavigation(newOccurrence);
    if (FAILED(m_ManageHolePortToImport(firstPort, secondPort, position, part, newNavigation,
                                        newRoute, request)) ||
        request == NULL_var)
      return E_FAIL;
    const KOVIL3dPort_var geometry = GeometryPortOf(firstPort);
    KOVIPLMNavOccurrence_var oldOccurrence = oldRoute;
    const KOVISpecObject_var newPoint = KOVL3d::PointAt(newRoute, position);
    if (part == NULL_var || firstPort == NULL_var || geometry == NULL_var ||
        oldOccurrence == NULL_var || newPoint == NULL_var)
      return E_FAIL;
    KOVMathDirection alignment(1, 0, 0);
    firstPort->GetPortAlignment(alignment, oldOccurrence);
    KOVMathPoint q, p;
    firstPort->GetPortPosition(q);
    KOVL3dGeometryServices::GetMathPoint(newPoint, p, newRoute);
    const KOVMathVector v = KOVL3d::Unit(q - p);
    bool turn = false;
    const int type = PortTypeOf(geometry);
    KOVMathPoint r;
    if (type == 3 && SecondPoint(geometry, part, r))
      turn = SUCCEEDED(geometry->TestOffsetPoint()) ? q.DistanceTo(p) > r.DistanceTo(p)
                                                    : r.DistanceTo(p) > q.DistanceTo(p);
    else if (type == 2)
      turn = Opposite(v, alignment, KOVL3d::kParallelToleranceRad);
    placement = kHolePlacement;
    reversal = turn ? kReversed : kNoReversal;
  }

  KOVRawCollint newIndices;
  const long imported = newRoute->ImportPorts(request, newIndices, firstLength, placement, 0,
                                              lengths ? kKeepStraight : kNotStraight, nullptr, 1,
                                              reversal, secondLength);
  return FAILED(imported) ? E_FAIL : S_OK;
}

long KOVL3dRouteServices::m_ManageHolePortToImport(
    KOVOmxSR<KOVL3dPortData>& firstPort, KOVOmxSR<KOVL3dPortData>& secondPort, int position,
    KOVOmxSR<KOVIPLMNavOccurrence> partOccurrence, KOVOmxSR<KOVIPLMNavOccurrence> newOccurrence,
    KOVOmxSR<KOVIL3dRoute> route, KOVOmxSR<KOVL3dPartPositionData>& request) {
  if (firstPort == NULL_var || newOccurrence == NULL_var || route == NULL_var)
    return E_FAIL;
  const KOVMathPoint p = RoutePointAt(route, position);
  KOVMathPoint q;
  firstPort->GetPortPosition(q);
  const double dQ = q.DistanceTo(p);
  const KOVIL3dPort_var geometry = GeometryPortOf(firstPort);
  if (geometry == NULL_var)
    return E_FAIL;
  const int type = PortTypeOf(geometry);

  KOVMathPoint r;
  if (type == 3 && SecondPoint(geometry, partOccurrence, r)) {
    const bool invert =
        SUCCEEDED(geometry->TestOffsetPoint()) ? dQ > r.DistanceTo(p) : r.DistanceTo(p) > dQ;
    if (invert)
      TevPort(firstPort)->InvertAlignment();
  }
  if (type == 2 && secondPort == NULL_var) {
    KOVMathDirection along(1, 0, 0);
    if (FAILED(route->GetAlignmentDirection(route, position, along)))
      along = KOVMathDirection(1, 0, 0);
    KOVMathVector d(along.GetX(), along.GetY(), along.GetZ());
    if (position == 1)
      d = KOVL3d::Unit(-1.0 * d);
    KOVMathDirection alignment(1, 0, 0);
    firstPort->GetPortAlignment(alignment);
    if (Opposite(d, alignment, KOVL3d::kHolePortAngleToleranceRad))
      TevPort(firstPort)->ReverseAlignment();
  } else if (type == 2) {
    KOVMathPoint s;
    secondPort->GetPortPosition(s);
    KOVMathDirection firstAlignment(1, 0, 0);
    firstPort->GetPortAlignment(firstAlignment);
    KOVOmxSR<KOVL3dPortData> reversible = firstPort;
    if (!(s.DistanceTo(p) > dQ)) {
      std::swap(firstPort, secondPort);
      reversible = firstPort;
    }
    KOVMathLine line;
    line.Set(q, s);
    KOVMathDirection e(1, 0, 0);
    line.GetDirection(e);
    if (!Opposite(firstAlignment, e, KOVL3d::kHolePortAngleToleranceRad))
      if (KOVL3dPortDataTevPort* tev = TevPort(reversible))
        tev->ReverseAlignment();
  } else {
    secondPort = NULL_var;
  }
  request = RequestAt(newOccurrence, position, firstPort, secondPort);
  return S_OK;
}

long KOVL3dRouteServices::GetDirectionalPointLength(const KOVIL3dRoute_var& route,
                                                    const KOVRawCollint& indices,
                                                    KOVIVrqParm_var& firstLength,
                                                    KOVIVrqParm_var& secondLength) {
  if (route == NULL_var || indices.Size() == 0 || indices[1] < 1)
    return E_FAIL;
  const auto lengthAt = [&route](int index, KOVIVrqParm_var& length) -> long {
    const KOVISpecObject_var point = KOVL3d::PointAt(route, index);
    if (point == NULL_var)
      return E_FAIL;
    KOVL3gDirPointServices services;
    if (SUCCEEDED(services.SetEngPointSpec(point))) {
      KOVISpecObject_var parameter;
      services.GetLength(Into(parameter));
      length = parameter;
    }
    return S_OK;
  };
  if (FAILED(lengthAt(indices[1], firstLength)))
    return E_FAIL;
  if (indices.Size() == 1)
    return S_OK;
  if (indices[2] < 1)
    return E_FAIL;
  return lengthAt(indices[2], secondLength);
}
