/*
 * Works out where points built on curves, planes, surfaces and other points stand, anew from their
 * links at each Coordinates call. Input points are resolved through CoordinatesOf. Curves go
 * through ShapeOf where a nearest place on the curve is needed, and through PolylineOf where the
 * vertices are enough. Linked elements are handed out through HandOut, so an empty link gives
 * E_FAIL and a null pointer. Offsets and directions are members of the points, not links.
 */
#include "layout/RPFPoints.h"

#include <cstring>

#include "KOVParmDictionary.h"
#include "control/Faults.h"
#include "layout/GeomRoute.h"

namespace KOVStandIn {
namespace {}  // namespace

// Only a Curve brings its own shape. Anything else goes through its polyline, so a null or
// unsuitable feature yields no points and ends in false.
bool ShapeOf(Feature* curve, CurveShape& shape) {
  if (auto* bent = dynamic_cast<Curve*>(curve)) {
    shape = bent->Shape();
  } else {
    std::vector<KOVMathPoint> points;
    PolylineOf(curve, points);
    shape = CurveShape::Through(points);
  }
  return !shape.Empty();
}

bool PolylineOf(Feature* curve, std::vector<KOVMathPoint>& points) {
  // Cleared first, so a feature that is neither kind of curve returns false with an empty list and
  // not the caller's old points.
  points.clear();
  if (auto* polyline = dynamic_cast<Curve*>(curve)) {
    points = polyline->Points();
  } else if (auto* spline = dynamic_cast<Spline*>(curve)) {
    for (PointBase* control : spline->ControlPoints()) {
      KOVMathPoint coordinates;
      // A control point that cannot be resolved is left out, so the polyline can have fewer points
      // than the spline.
      if (SUCCEEDED(control->Coordinates(coordinates)))
        points.push_back(coordinates);
    }
  }
  return !points.empty();
}

// ---------------------------------------------------------------------------------- on curve

PointOnCurve::PointOnCurve(Feature* curve, Feature* reference, double offsetMetres)
    : KOVImplementsOn(std::vector<std::string>{"PointOnCurve", "Point"},
                      KOVUnicodeString("PointOnCurve")) {
  SetLink("Curve", curve);
  SetLink("ReferencePoint", reference);
  // Set from construction on: Coordinates and GetOffsetParameter use _offset without a null test.
  _offset.Attach(KOVParmDictionary::CreateLength(KOVUnicodeString("Offset"), offsetMetres));
}

// A null name skips the comparisons, since strcmp needs real strings, and goes to the base class.
int PointOnCurve::IsAKindOf(const char* className) const {
  return (className && (std::strcmp(className, "PointOnCurve") == 0 ||
                        std::strcmp(className, "KOVIRPFPointOnCurve") == 0)) ||
         Feature::IsAKindOf(className);
}

long PointOnCurve::Coordinates(KOVMathPoint& coordinates) {
  KOVMathPoint reference;
  const long rc = CoordinatesOf(Link("ReferencePoint"), reference);
  if (FAILED(rc))
    return rc;
  CurveShape shape;
  // Without a usable curve the point falls back to its reference point and the offset is ignored.
  if (!ShapeOf(Link("Curve"), shape)) {
    coordinates = reference;
    return S_OK;
  }
  // The shape measures in millimetres and the parameter in metres. If the reference's nearest
  // place lies 300 along the curve, an offset of 0.05 gives 350 and one of -0.05 gives 250.
  coordinates = shape.PointAt(shape.Nearest(reference).along + _offset->Value() * 1000.0);
  return S_OK;
}

long PointOnCurve::GetCurve(KOVISpecObject*& curve) {
  // Cleared before the call can fail, so the caller holds null on each failing path; other getters
  // below do the same.
  curve = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFPointOnCurve::GetCurve");
  if (standInCall.Fails())
    return E_FAIL;
  return HandOut(Link("Curve"), curve);
}

long PointOnCurve::SetCurve(KOVISpecObject* curve) {
  return SetSpecObject("Curve", curve);
}

long PointOnCurve::GetReferencePoint(KOVISpecObject*& point) {
  point = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFPointOnCurve::GetReferencePoint");
  if (standInCall.Fails())
    return E_FAIL;
  return HandOut(Link("ReferencePoint"), point);
}

long PointOnCurve::SetReferencePoint(KOVISpecObject* point) {
  KOVStandIn::StandInCall standInCall("KOVIRPFPointOnCurve::SetReferencePoint");
  if (standInCall.Fails())
    return E_FAIL;
  return standInCall.Done(SetSpecObject("ReferencePoint", point));
}

long PointOnCurve::GetOffsetParameter(KOVIVrqParm*& offset) {
  offset = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFPointOnCurve::GetOffsetParameter");
  if (standInCall.Fails())
    return E_FAIL;
  offset = _offset.get();
  // The point keeps its own hold on the parameter; this reference is the caller's to release.
  // Writing to the parameter moves the point, since both share it.
  offset->AddRef();
  return S_OK;
}

long PointOnCurve::SetOffsetParameter(KOVIVrqParm* offset) {
  KOVStandIn::StandInCall standInCall("KOVIRPFPointOnCurve::SetOffsetParameter");
  if (standInCall.Fails())
    return E_FAIL;
  // Refusing null keeps _offset usable for the methods that read it unchecked; the former
  // parameter stays in place.
  if (!offset)
    return E_FAIL;
  _offset = offset;
  return standInCall.Done(S_OK);
}

// ---------------------------------------------------------------------------------- projection

Projection::Projection(Feature* input, Feature* support)
    : KOVImplementsOn(std::vector<std::string>{"Project", "Point"}, KOVUnicodeString("Project")) {
  SetLink("Input", input);
  SetLink("Support", support);
}

long Projection::Coordinates(KOVMathPoint& coordinates) {
  KOVMathPoint input;
  const long rc = CoordinatesOf(Link("Input"), input);
  if (FAILED(rc))
    return rc;
  CurveShape shape;
  // Nearest gives the foot of the input on the support. With no shape to project on, the input's
  // place is returned as a success.
  coordinates = ShapeOf(Link("Support"), shape) ? shape.Nearest(input).foot : input;
  return S_OK;
}

long Projection::GetInputElement(KOVISpecObject*& element) {
  element = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFProject::GetInputElement");
  if (standInCall.Fails())
    return E_FAIL;
  return HandOut(Link("Input"), element);
}

// Opens no StandInCall, so it fails only when the link is empty.
long Projection::GetSupport(KOVISpecObject*& support) {
  return HandOut(Link("Support"), support);
}

// ---------------------------------------------------------------------------------- centre

PointCenter::PointCenter(Feature* curve)
    : KOVImplementsOn(std::vector<std::string>{"PointCenter", "Point"},
                      KOVUnicodeString("PointCenter")) {
  SetLink("Curve", curve);
}

// Averages the vertices without weighing segment lengths: vertices at x = 0, 10 and 50 give 20,
// not the halfway 25. A vertex listed twice counts twice.
long PointCenter::Coordinates(KOVMathPoint& coordinates) {
  std::vector<KOVMathPoint> line;
  // Also guards the division below, as true means at least one point.
  if (!PolylineOf(Link("Curve"), line))
    return E_FAIL;
  KOVMathVector sum;
  // Points are turned into vectors from the origin, because those can be added and divided.
  for (const KOVMathPoint& point : line)
    sum += point - KOVMathPoint();
  coordinates = KOVMathPoint() + sum / static_cast<double>(line.size());
  return S_OK;
}

long PointCenter::GetCurve(KOVISpecObject*& curve) {
  curve = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFPointCenter::GetCurve");
  if (standInCall.Fails())
    return E_FAIL;
  return HandOut(Link("Curve"), curve);
}

// ---------------------------------------------------------------------------------- between

PointBetween::PointBetween(Feature* first, Feature* second, double ratio)
    : KOVImplementsOn(std::vector<std::string>{"PointBetween", "Point"},
                      KOVUnicodeString("PointBetween")),
      _ratio(ratio) {
  SetLink("First", first);
  SetLink("Second", second);
}

// Ratio 0 gives the first point and 1 the second; between x = 0 and x = 100, 0.25 gives 25. The
// ratio is not clamped, so 1.5 gives 150, beyond the second point.
long PointBetween::Coordinates(KOVMathPoint& coordinates) {
  KOVMathPoint first, second;
  if (FAILED(CoordinatesOf(Link("First"), first)) || FAILED(CoordinatesOf(Link("Second"), second)))
    return E_FAIL;
  coordinates = first + _ratio * (second - first);
  return S_OK;
}

long PointBetween::GetFirstPoint(KOVISpecObject*& point) {
  point = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFPointBetween::GetFirstPoint");
  if (standInCall.Fails())
    return E_FAIL;
  return HandOut(Link("First"), point);
}

long PointBetween::GetSecondPoint(KOVISpecObject*& point) {
  return HandOut(Link("Second"), point);
}

long PointBetween::GetRatio(double& ratio) {
  ratio = _ratio;
  return S_OK;
}

// ---------------------------------------------------------------------------------- on plane

PointOnPlane::PointOnPlane(Feature* plane, Feature* reference)
    : KOVImplementsOn(std::vector<std::string>{"PointOnPlane", "Point"},
                      KOVUnicodeString("PointOnPlane")) {
  SetLink("Plane", plane);
  SetLink("ReferencePoint", reference);
}

// Offsets and directions set on this point do not enter into its place.
long PointOnPlane::Coordinates(KOVMathPoint& coordinates) {
  return CoordinatesOf(Link("ReferencePoint"), coordinates);
}

long PointOnPlane::GetPlane(KOVISpecObject*& plane) {
  plane = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFPointOnPlane::GetPlane");
  if (standInCall.Fails())
    return E_FAIL;
  return HandOut(Link("Plane"), plane);
}

long PointOnPlane::GetReferencePoint(KOVISpecObject*& point) {
  return HandOut(Link("ReferencePoint"), point);
}

// Both are null until SetOffsets has succeeded, and the result is still S_OK, so callers have to
// test the pointers.
long PointOnPlane::GetOffsets(KOVIVrqParm*& first, KOVIVrqParm*& second) {
  first = _first;
  second = _second;
  if (first)
    first->AddRef();
  if (second)
    second->AddRef();
  return S_OK;
}

long PointOnPlane::SetOffsets(KOVIVrqParm* first, KOVIVrqParm* second) {
  KOVStandIn::StandInCall standInCall("KOVIRPFPointOnPlane::SetOffsets");
  if (standInCall.Fails())
    return E_FAIL;
  // Checked before either member is assigned, so the offsets change as a pair or not at all.
  if (!first || !second)
    return E_INVALIDARG;
  _first = first;
  _second = second;
  return standInCall.Done(S_OK);
}

// The first direction is null until SetDirection has succeeded, while the second starts as (0, 1,
// 0).
long PointOnPlane::GetDirections(KOVISpecObject*& first, KOVMathVector& second) {
  first = _direction;
  if (first)
    first->AddRef();
  second = _secondDirection;
  return S_OK;
}

long PointOnPlane::SetDirection(KOVISpecObject* direction) {
  KOVStandIn::StandInCall standInCall("KOVIRPFPointOnPlane::SetDirection");
  if (standInCall.Fails())
    return E_FAIL;
  Feature* model = Feature::FromInterface(direction);
  // Only a feature typed "Direction" is accepted; on refusal the former direction stays.
  if (!model || !model->HasType("Direction"))
    return E_INVALIDARG;
  _direction = direction;
  return standInCall.Done(S_OK);
}

// Stored as given, without normalising.
long PointOnPlane::SetSecondDirection(const KOVMathVector& direction) {
  KOVStandIn::StandInCall standInCall("KOVIRPFPointOnPlane::SetSecondDirection");
  if (standInCall.Fails())
    return E_FAIL;
  _secondDirection = direction;
  return standInCall.Done(S_OK);
}

// ---------------------------------------------------------------------------------- tangent

PointTangent::PointTangent(Feature* curve, const KOVMathVector& direction)
    : KOVImplementsOn(std::vector<std::string>{"PointTangent", "Point"},
                      KOVUnicodeString("PointTangent")),
      _direction(direction) {
  SetLink("Curve", curve);
}

long PointTangent::Coordinates(KOVMathPoint& coordinates) {
  std::vector<KOVMathPoint> line;
  if (!PolylineOf(Link("Curve"), line))
    return E_FAIL;
  // Starts from the first vertex and moves on only when another lies strictly further along the
  // direction, so the earliest of equals wins. With direction (1, 0, 0) and vertices (0, 0, 0),
  // (30, 0, 0), (30, 5, 0), the result is (30, 0, 0). Only the sign of the product counts, so the
  // direction's length does not matter.
  coordinates = line.front();
  for (const KOVMathPoint& point : line)
    if ((point - coordinates) * _direction > 0.0)
      coordinates = point;
  return S_OK;
}

long PointTangent::GetCurve(KOVISpecObject*& curve) {
  curve = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFPointTangent::GetCurve");
  if (standInCall.Fails())
    return E_FAIL;
  return HandOut(Link("Curve"), curve);
}

long PointTangent::GetDirection(KOVMathVector& direction) {
  direction = _direction;
  return S_OK;
}

// ---------------------------------------------------------------------------------- on surface

PointOnSurface::PointOnSurface(Feature* surface, Feature* reference)
    : KOVImplementsOn(std::vector<std::string>{"PointOnSurface", "Point"},
                      KOVUnicodeString("PointOnSurface")) {
  SetLink("Surface", surface);
  SetLink("ReferencePoint", reference);
}

// The surface link is not consulted, so the point resolves even when that link is empty.
long PointOnSurface::Coordinates(KOVMathPoint& coordinates) {
  return CoordinatesOf(Link("ReferencePoint"), coordinates);
}

long PointOnSurface::GetSurface(KOVISpecObject*& surface) {
  surface = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFPointOnSurface::GetSurface");
  if (standInCall.Fails())
    return E_FAIL;
  return HandOut(Link("Surface"), surface);
}

// Returns the linked feature itself, while Coordinates returns the place it resolves to.
long PointOnSurface::GetReferencePoint(KOVISpecObject*& point) {
  return HandOut(Link("ReferencePoint"), point);
}

}  // namespace KOVStandIn
