#include "KOVL3dPortDataRoutePoint.h"

#include <vector>

#include "control/Exact.h"
#include "control/Faults.h"
#include "layout/GeomRoute.h"
#include "layout/LayoutLookup.h"

namespace {
int ChooseType(KOVIPLMNavOccurrence* route, int nodeIndex, double parameter, int given) {
  if (given == KOVL3dPortTypeExtremityNode || given == KOVL3dPortTypeNode ||
      given == KOVL3dPortTypeSegmentPoint)
    return given;
  if (!KOVStandIn::ExactlyEqual(parameter, 0.0))
    return KOVL3dPortTypeSegmentPoint;
  KOVIL3gGeomRoute_var geometry = KOVStandIn::GeomRouteOfOccurrence(route);
  const int count =
      geometry ? static_cast<int>(KOVStandIn::RoutePointFeatures(geometry).size()) : 0;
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
  if (!spline || _nodeIndex < 1 || _nodeIndex > static_cast<int>(spline->ControlPoints().size()))
    return E_FAIL;
  controlPoint = spline->ControlPoints()[static_cast<std::size_t>(_nodeIndex - 1)];
  controlPoint->AddRef();
  return S_OK;
}

namespace {
long PointsOf(KOVIPLMNavOccurrence* route, std::vector<KOVMathPoint>& points) {
  KOVIL3gGeomRoute_var geometry = KOVStandIn::GeomRouteOfOccurrence(route);
  if (!geometry)
    return E_FAIL;
  return KOVStandIn::RoutePoints(geometry, points);
}
}  // namespace

long KOVL3dPortDataRoutePoint::LocalPosition(KOVMathPoint& position) {
  std::vector<KOVMathPoint> points;
  if (FAILED(PointsOf(Context(), points)))
    return E_FAIL;
  const int count = static_cast<int>(points.size());
  if (_nodeIndex < 1 || _nodeIndex > count)
    return E_FAIL;
  const KOVMathPoint& node = points[static_cast<std::size_t>(_nodeIndex - 1)];
  if (KOVStandIn::ExactlyEqual(_parameter, 0.0)) {
    position = node;
    return S_OK;
  }
  if (_nodeIndex == count)
    return E_FAIL;  // no segment starts at the last point
  KOVMathVector along = points[static_cast<std::size_t>(_nodeIndex)] - node;
  if (!along.Normalize())
    return E_FAIL;
  position = node + _parameter * along;
  return S_OK;
}

long KOVL3dPortDataRoutePoint::LocalDirection(KOVMathVector& direction) {
  std::vector<KOVMathPoint> points;
  if (FAILED(PointsOf(Context(), points)))
    return E_FAIL;
  const int count = static_cast<int>(points.size());
  if (count < 2 || _nodeIndex < 1 || _nodeIndex > count)
    return E_FAIL;
  const auto at = [&points](int index) { return points[static_cast<std::size_t>(index - 1)]; };
  if (_nodeIndex == 1 && KOVStandIn::ExactlyEqual(_parameter, 0.0))
    direction = at(1) - at(2);
  else if (_nodeIndex == count)
    direction = at(count) - at(count - 1);
  else
    direction = at(_nodeIndex + 1) - at(_nodeIndex);
  return direction.Normalize() ? S_OK : E_FAIL;
}

KOVISpecObject_var KOVL3dPortDataRoutePoint::AttributeFeature() {
  KOVIL3gGeomRoute_var geometry = KOVStandIn::GeomRouteOfOccurrence(Context());
  if (!geometry)
    return KOVISpecObject_var();
  const std::vector<KOVISpecObject*> features = KOVStandIn::RoutePointFeatures(geometry);
  if (_nodeIndex < 1 || _nodeIndex > static_cast<int>(features.size()))
    return KOVISpecObject_var();
  return KOVISpecObject_var(features[static_cast<std::size_t>(_nodeIndex - 1)]);
}
