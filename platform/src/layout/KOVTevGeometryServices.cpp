#include "KOVTevGeometryServices.h"

#include "KOVIFluMovable.h"
#include "control/Faults.h"
#include "layout/GeomRoute.h"
#include "layout/RPFPoints.h"

namespace {
long PositionOf(KOVBaseUnknown* context, KOVMathTransformation& position) {
  KOVIFluMovable_var movable(context);
  if (!movable)
    return E_FAIL;
  return movable->GetPosition(position, 1);
}

// The points of the curve features the stand-in knows: polylines and splines.
bool CurvePoints(KOVISpecObject* curve, std::vector<KOVMathPoint>& points) {
  auto* feature = KOVStandIn::Feature::FromInterface(curve);
  if (auto* polyline = dynamic_cast<KOVStandIn::Curve*>(feature)) {
    points = polyline->Points();
    return true;
  }
  if (auto* spline = dynamic_cast<KOVStandIn::Spline*>(feature)) {
    points.clear();
    for (KOVStandIn::PointBase* point : spline->ControlPoints()) {
      KOVMathPoint coordinates;
      if (FAILED(point->Coordinates(coordinates)))
        return false;
      points.push_back(coordinates);
    }
    return true;
  }
  return false;
}
}  // namespace

long KOVTevGeometryServices::ConvertGlobalToLocal(const KOVMathPoint& point,
                                                  KOVBaseUnknown* context, KOVMathPoint& result) {
  KOVStandIn::StandInCall standInCall("KOVTevGeometryServices::ConvertGlobalToLocal");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathTransformation position, inverse;
  if (FAILED(PositionOf(context, position)) || FAILED(position.ComputeInverse(inverse)))
    return E_FAIL;
  result = inverse * point;
  return S_OK;
}

long KOVTevGeometryServices::ConvertLocalToGlobal(const KOVMathPoint& point,
                                                  KOVBaseUnknown* context, KOVMathPoint& result) {
  KOVStandIn::StandInCall standInCall("KOVTevGeometryServices::ConvertLocalToGlobal");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathTransformation position;
  if (FAILED(PositionOf(context, position)))
    return E_FAIL;
  result = position * point;
  return S_OK;
}

long KOVTevGeometryServices::ConvertLocalToGlobal(const KOVMathVector& vector,
                                                  KOVBaseUnknown* context, KOVMathVector& result) {
  KOVStandIn::StandInCall standInCall("KOVTevGeometryServices::ConvertLocalToGlobal");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathTransformation position;
  if (FAILED(PositionOf(context, position)))
    return E_FAIL;
  result = position * vector;
  return S_OK;
}

long KOVTevGeometryServices::GetCurveExtremities(const KOVISpecObject_var& curve,
                                                 KOVMathPoint& start, KOVMathPoint& end) {
  KOVStandIn::StandInCall standInCall("KOVTevGeometryServices::GetCurveExtremities");
  if (standInCall.Fails())
    return E_FAIL;
  std::vector<KOVMathPoint> points;
  if (!CurvePoints(curve, points) || points.size() < 2)
    return E_FAIL;
  start = points.front();
  end = points.back();
  return S_OK;
}

// The nearest point of the curve, bends included (one pass over its pieces).
long KOVTevGeometryServices::GetPointProjectionOnCurve(const KOVMathPoint& input,
                                                       const KOVISpecObject_var& curve,
                                                       KOVMathPoint& projection) {
  const KOVMathPoint point = input;  // the caller may project a point onto itself
  KOVStandIn::StandInCall standInCall("KOVTevGeometryServices::GetPointProjectionOnCurve");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::CurveShape shape;
  if (!KOVStandIn::ShapeOf(KOVStandIn::Feature::FromInterface(curve), shape))
    return E_FAIL;
  projection = shape.Nearest(point).foot;
  return S_OK;
}
