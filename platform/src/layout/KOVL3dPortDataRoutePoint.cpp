/*
 * Describes a place on a route by a node index counted from 1 and a parameter, where 0.0 means the
 * node itself and another value is a distance along the segment that starts there. The port type
 * is settled in the constructor, while position, direction, turn angle and attributes are read
 * from the context's route geometry at each call. They therefore follow later changes of the
 * route, but the stored type does not.
 */
#include "KOVL3dPortDataRoutePoint.h"

#include <vector>

#include "control/Exact.h"
#include "control/Faults.h"
#include "flex/ControlPoints.h"
#include "layout/GeomRoute.h"
#include "layout/LayoutLookup.h"

namespace {
// Keeps a given type only if it is one of the three route types, and otherwise derives it. On a
// route of four points with parameter 0.0, nodes 1 and 4 become extremities and nodes 2 and 3
// plain nodes; a parameter of 25 makes a segment point at any index.
int ChooseType(KOVIPLMNavOccurrence* route, int nodeIndex, double parameter, int given) {
  if (given == KOVL3dPortTypeExtremityNode || given == KOVL3dPortTypeNode ||
      given == KOVL3dPortTypeSegmentPoint)
    return given;
  if (!KOVStandIn::ExactlyEqual(parameter, 0.0))
    return KOVL3dPortTypeSegmentPoint;
  KOVIL3gGeomRoute_var geometry = KOVStandIn::GeomRouteOfOccurrence(route);
  const int count = geometry ? KOVStandIn::RoutePointCount(geometry) : 0;
  // With no readable points, last falls back to 1, so only node 1 counts as an extremity.
  const int last = count > 0 ? count : 1;
  return nodeIndex == 1 || nodeIndex == last ? KOVL3dPortTypeExtremityNode : KOVL3dPortTypeNode;
}
}  // namespace

KOVL3dPortDataRoutePoint::KOVL3dPortDataRoutePoint(KOVIPLMNavOccurrence* route, int nodeIndex,
                                                   double parameter, int portType)
    : KOVL3dPortData(route),
      _nodeIndex(nodeIndex),
      _parameter(parameter),
      _portType(ChooseType(route, nodeIndex, parameter, portType)) {}

KOVL3dPortDataRoutePoint::~KOVL3dPortDataRoutePoint() = default;

KOVL3dPortData* KOVL3dPortDataRoutePoint::Clone() const {
  return new KOVL3dPortDataRoutePoint(*this);
}

long KOVL3dPortDataRoutePoint::GetPLMPort(KOVBaseUnknown*& port) {
  port = _plmPort;
  if (!port)
    return S_FALSE;
  // The caller gets a reference of its own, apart from the one kept in the member.
  port->AddRef();
  return S_OK;
}

long KOVL3dPortDataRoutePoint::SetPLMPort(KOVBaseUnknown* port) {
  _plmPort = port;
  return S_OK;
}

long KOVL3dPortDataRoutePoint::GetControlPoint(KOVISpecObject*& controlPoint) {
  controlPoint = nullptr;
  auto* route =
      KOVStandIn::GeomRoute::FromInterface(KOVStandIn::GeomRouteOfOccurrence(Context()).get());
  KOVStandIn::Spline* spline = route ? route->Flexible() : nullptr;
  // The range check must come before the cast below, because index 0 would wrap to a huge unsigned
  // value. Node 1 is element 0 of the list.
  if (!spline || _nodeIndex < 1 || _nodeIndex > static_cast<int>(spline->ControlPoints().size()))
    return E_FAIL;
  controlPoint = spline->ControlPoints()[static_cast<std::size_t>(_nodeIndex - 1)];
  controlPoint->AddRef();
  return S_OK;
}

long KOVL3dPortDataRoutePoint::GetControlPoint(KOVIYokControlPoint*& controlPoint) {
  controlPoint = nullptr;
  KOVStandIn::StandInCall standInCall("KOVL3dPortDataRoutePoint::GetControlPoint");
  if (standInCall.Fails())
    return E_FAIL;
  KOVIYokControlPoint_var held = KOVStandIn::ControlPointOf(Context(), _nodeIndex);
  if (!held)
    return E_FAIL;
  controlPoint = held;
  // The local handle drops its reference on return, so the caller needs this extra one.
  controlPoint->AddRef();
  return S_OK;
}

long KOVL3dPortDataRoutePoint::GetTurnAngle(double& angle) {
  angle = 0.0;
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetTurnAngle");
  if (standInCall.Fails())
    return E_FAIL;
  // A turn needs a segment on either side, so extremities and points within a segment answer
  // S_FALSE with 0.0.
  if (_portType != KOVL3dPortTypeNode || !KOVStandIn::ExactlyEqual(_parameter, 0.0))
    return S_FALSE;
  KOVIL3gGeomRoute_var geometry = KOVStandIn::GeomRouteOfOccurrence(Context());
  KOVMathPoint before, at, after;
  if (!geometry || FAILED(KOVStandIn::RoutePointAt(geometry, _nodeIndex - 1, before)) ||
      FAILED(KOVStandIn::RoutePointAt(geometry, _nodeIndex, at)) ||
      FAILED(KOVStandIn::RoutePointAt(geometry, _nodeIndex + 1, after)))
    return E_FAIL;
  // Both vectors follow the route, so a straight run gives 0. Points (0,0,0), (10,0,0) and
  // (10,10,0) give (10,0,0) and (0,10,0), a right angle.
  const KOVMathVector in = at - before;
  const KOVMathVector out = after - at;
  // A neighbour that coincides with the node leaves no direction to measure from.
  if (in.IsNull() || out.IsNull())
    return E_FAIL;
  angle = in.GetAngleTo(out);
  return S_OK;
}

bool KOVL3dPortDataRoutePoint::SamePlace(KOVL3dPortData& other) {
  auto* point = dynamic_cast<KOVL3dPortDataRoutePoint*>(&other);
  // The parameters must match exactly, with no tolerance: 25.0 and 25.0001 are different places.
  return point && point->_nodeIndex == _nodeIndex &&
         KOVStandIn::ExactlyEqual(point->_parameter, _parameter);
}

// The node's route reads only the points it needs, each through the route's point index.
long KOVL3dPortDataRoutePoint::LocalPosition(KOVMathPoint& position) {
  KOVIL3gGeomRoute_var geometry = KOVStandIn::GeomRouteOfOccurrence(Context());
  if (!geometry)
    return E_FAIL;
  const int count = KOVStandIn::RoutePointCount(geometry);
  KOVMathPoint node;
  if (_nodeIndex < 1 || _nodeIndex > count ||
      FAILED(KOVStandIn::RoutePointAt(geometry, _nodeIndex, node)))
    return E_FAIL;
  if (KOVStandIn::ExactlyEqual(_parameter, 0.0)) {
    position = node;
    return S_OK;
  }
  if (_nodeIndex == count)
    return E_FAIL;  // no segment starts at the last point
  KOVMathPoint next;
  if (FAILED(KOVStandIn::RoutePointAt(geometry, _nodeIndex + 1, next)))
    return E_FAIL;
  KOVMathVector along = next - node;
  // Unit length makes the parameter a distance rather than a fraction: from (0,0,0) towards
  // (100,0,0), 25 gives (25,0,0). Coincident points have no direction and fail.
  if (!along.Normalize())
    return E_FAIL;
  position = node + _parameter * along;
  return S_OK;
}

long KOVL3dPortDataRoutePoint::LocalDirection(KOVMathVector& direction) {
  KOVIL3gGeomRoute_var geometry = KOVStandIn::GeomRouteOfOccurrence(Context());
  if (!geometry)
    return E_FAIL;
  const int count = KOVStandIn::RoutePointCount(geometry);
  if (count < 2 || _nodeIndex < 1 || _nodeIndex > count)
    return E_FAIL;
  // From the first point to the second, or the other way round.
  int from = _nodeIndex, to = _nodeIndex + 1;
  // Both ends point away from the route, other places towards the next point. For points at x = 0,
  // 100 and 200, node 1 gives (-1,0,0) and nodes 2 and 3 give (1,0,0). A point further along the
  // first segment has a non-zero parameter and so keeps the forward direction.
  if (_nodeIndex == 1 && KOVStandIn::ExactlyEqual(_parameter, 0.0)) {
    from = 2;
    to = 1;
  } else if (_nodeIndex == count) {
    from = count - 1;
    to = count;
  }
  KOVMathPoint start, end;
  if (FAILED(KOVStandIn::RoutePointAt(geometry, from, start)) ||
      FAILED(KOVStandIn::RoutePointAt(geometry, to, end)))
    return E_FAIL;
  direction = end - start;
  return direction.Normalize() ? S_OK : E_FAIL;
}

KOVISpecObject_var KOVL3dPortDataRoutePoint::AttributeFeature() {
  KOVIL3gGeomRoute_var geometry = KOVStandIn::GeomRouteOfOccurrence(Context());
  // An empty handle is no error for the base class: GetAttributes then succeeds with empty lists,
  // and the lookup by name goes on to the part.
  if (!geometry)
    return KOVISpecObject_var();
  return KOVISpecObject_var(KOVStandIn::RoutePointFeature(geometry, _nodeIndex));
}

int KOVL3dPortDataRoutePoint::PortType() const {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::PortType");
  if (standInCall.Fails())
    return 0;
  return _portType;
}

int KOVL3dPortDataRoutePoint::NodeIndex() const {
  KOVStandIn::StandInCall standInCall("KOVL3dPortDataRoutePoint::NodeIndex");
  // Node indices start at 1, so 0 cannot be taken for a real node.
  if (standInCall.Fails())
    return 0;
  return _nodeIndex;
}
