/*
 * Converts points and vectors between a context's local frame and the global one, and measures
 * along curves. The conversions take the context's position from PositionOf and apply it or its
 * inverse. The curve queries work either on the points of a curve feature or on a CurveShape,
 * which offers the nearest point, the length and the point at a distance. GetRatioFromMathPoint
 * and GetMathPointFromRatio are counterparts that share the same ratio of length. Results are
 * written after the checks have passed, so a failure leaves the caller's output as it was.
 */
#include "KOVTevGeometryServices.h"

#include "KOVIFluMovable.h"
#include "control/Faults.h"
#include "layout/GeomRoute.h"
#include "layout/RPFPoints.h"

namespace {
long PositionOf(KOVBaseUnknown* context, KOVMathTransformation& position) {
  // A context that cannot be moved has no position, and the conversions then fail rather than
  // treat it as the identity.
  KOVIFluMovable_var movable(context);
  if (!movable)
    return E_FAIL;
  return movable->GetPosition(position, 1);
}

// The points of the curve features the stand-in knows: polylines and splines.
bool CurvePoints(KOVISpecObject* curve, std::vector<KOVMathPoint>& points) {
  auto* feature = KOVStandIn::Feature::FromInterface(curve);
  if (auto* polyline = dynamic_cast<KOVStandIn::Curve*>(feature)) {
    // The points are copied, so the caller's list does not depend on the curve afterwards.
    points = polyline->Points();
    return true;
  }
  if (auto* spline = dynamic_cast<KOVStandIn::Spline*>(feature)) {
    points.clear();
    for (KOVStandIn::PointBase* point : spline->ControlPoints()) {
      KOVMathPoint coordinates;
      // One unreadable control point rejects the whole spline, and the list then holds just the
      // points read before it.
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
  // The position maps local to global, so the way back needs its inverse. For a pure shift by
  // (10,0,0), the global point (12,0,0) becomes the local point (2,0,0).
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
  // This is the reverse of ConvertGlobalToLocal: with the same shift by (10,0,0), the local point
  // (2,0,0) becomes (12,0,0).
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
  // The argument type selects the transformation's product for vectors instead of the one for
  // points, so a direction must not be passed in as a point.
  result = position * vector;
  return S_OK;
}

long KOVTevGeometryServices::GetCurveExtremities(const KOVISpecObject_var& curve,
                                                 KOVMathPoint& start, KOVMathPoint& end) {
  KOVStandIn::StandInCall standInCall("KOVTevGeometryServices::GetCurveExtremities");
  if (standInCall.Fails())
    return E_FAIL;
  std::vector<KOVMathPoint> points;
  // With fewer than two points the start and the end would not be distinct entries, so the query
  // fails.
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
  // The qualified name selects the function that takes a feature. The ShapeOf defined further down
  // takes a body.
  if (!KOVStandIn::ShapeOf(KOVStandIn::Feature::FromInterface(curve), shape))
    return E_FAIL;
  projection = shape.Nearest(point).foot;
  return S_OK;
}

namespace {
// The shape of a curve feature's body, when it is a wire.
bool ShapeOf(KOVBaseUnknown* object, KOVStandIn::CurveShape& shape) {
  KOVStandIn::Body* body = KOVStandIn::Body::FromInterface(object);
  // The body must have a shape, and an empty one counts as no curve.
  if (!body || !body->Shape() || body->Shape()->Empty())
    return false;
  shape = *body->Shape();
  return true;
}
}  // namespace

long KOVTevGeometryServices::GetMathPoint(const KOVISpecObject_var& point,
                                          KOVMathPoint& coordinates, KOVBaseUnknown* context) {
  KOVStandIn::StandInCall standInCall("KOVTevGeometryServices::GetMathPoint");
  if (standInCall.Fails())
    return E_FAIL;
  auto* feature = dynamic_cast<KOVStandIn::PointBase*>(KOVStandIn::Feature::FromInterface(point));
  // Coordinates are read into a local first, so a failing position lookup below does not leave a
  // half-converted result.
  KOVMathPoint local;
  if (!feature || FAILED(feature->Coordinates(local)))
    return E_FAIL;
  // Without a context the point stays in its own frame, and no position is needed.
  if (!context) {
    coordinates = local;
    return S_OK;
  }
  KOVMathTransformation position;
  if (FAILED(PositionOf(context, position)))
    return E_FAIL;
  coordinates = position * local;
  return S_OK;
}

long KOVTevGeometryServices::GetRatioFromMathPoint(const KOVISpecObject_var& curve,
                                                   const KOVMathPoint& point, double& ratio) {
  KOVStandIn::StandInCall standInCall("KOVTevGeometryServices::GetRatioFromMathPoint");
  if (standInCall.Fails())
    return E_FAIL;
  auto* shaped =
      dynamic_cast<KOVStandIn::ShapedFeature*>(KOVStandIn::Feature::FromInterface(curve));
  KOVBody_var body;
  // Attach takes over the reference that comes with the new body, and the handle releases it on
  // return. A curve that cannot make a body leaves the handle null, which ShapeOf turns into a
  // failure.
  if (shaped)
    body.Attach(shaped->MakeBody());
  KOVStandIn::CurveShape shape;
  // The length test guards the division below.
  if (!ShapeOf(body, shape) || shape.Length() <= 0.0)
    return E_FAIL;
  // A point off the curve counts as its nearest point on it. If that lies 50 along a curve of
  // length 200, the ratio is 0.25.
  ratio = shape.Nearest(point).along / shape.Length();
  return S_OK;
}

long KOVTevGeometryServices::GetMathPointFromRatio(KOVBody* curve, double ratio,
                                                   KOVMathPoint& point) {
  KOVStandIn::StandInCall standInCall("KOVTevGeometryServices::GetMathPointFromRatio");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::CurveShape shape;
  // Both ends are allowed, 0 for the start and 1 for the end. Values outside are refused, not
  // clamped.
  if (!ShapeOf(curve, shape) || ratio < 0.0 || ratio > 1.0)
    return E_FAIL;
  // The ratio is turned back into a distance: 0.25 on a length of 200 gives the point at 50.
  point = shape.PointAt(ratio * shape.Length());
  return S_OK;
}
