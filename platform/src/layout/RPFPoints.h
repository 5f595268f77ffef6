#pragma once
// Shape points built on other elements: on a curve, projected, a curve's centre, between two
// points, on a plane, tangent to a curve, on a surface. Each reads its coordinates from what
// it is built on, in its part's frame; planes and surfaces carry no geometry in the stand-in,
// so points on them stand at their reference point.
#include <vector>

#include "KOVIRPFPointBetween.h"
#include "KOVIRPFPointCenter.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIRPFPointOnPlane.h"
#include "KOVIRPFPointOnSurface.h"
#include "KOVIRPFPointTangent.h"
#include "KOVIRPFProject.h"
#include "KOVIVrqParm.h"
#include "geometry/CurveShape.h"
#include "layout/PointFeature.h"

namespace KOVStandIn {

// The polyline of a curve feature: a polyline curve's points or a spline's control points.
bool PolylineOf(Feature* curve, std::vector<KOVMathPoint>& points);
// The shape of a curve feature: a curve's own, with its bends; the polyline of a spline's
// control points. False when it has no point.
bool ShapeOf(Feature* curve, CurveShape& shape);

class PointOnCurve : public KOVImplementsOn<PointBase, KOVIRPFPointOnCurve> {
 public:
  // The offset is a length along the curve from the reference point's place on it, in metres.
  PointOnCurve(Feature* curve, Feature* reference, double offsetMetres);

  const char* IsA() const override { return "PointOnCurve"; }
  // Also a kind of the interface's class, as structure queries name it.
  int IsAKindOf(const char* className) const override;

  long Coordinates(KOVMathPoint& coordinates) override;
  long GetCurve(KOVISpecObject*& curve) override;
  long SetCurve(KOVISpecObject* curve) override;
  long GetReferencePoint(KOVISpecObject*& point) override;
  long SetReferencePoint(KOVISpecObject* point) override;
  long GetOffsetParameter(KOVIVrqParm*& offset) override;
  long SetOffsetParameter(KOVIVrqParm* offset) override;

 private:
  KOVIVrqParm_var _offset;
};

class Projection : public KOVImplementsOn<PointBase, KOVIRPFProject> {
  KOV_DECLARE_CLASS(Projection, Feature)

 public:
  Projection(Feature* input, Feature* support);
  // The nearest point of the support's polyline, or the input's own place.
  long Coordinates(KOVMathPoint& coordinates) override;
  long GetInputElement(KOVISpecObject*& element) override;
  long GetSupport(KOVISpecObject*& support) override;
};

class PointCenter : public KOVImplementsOn<PointBase, KOVIRPFPointCenter> {
  KOV_DECLARE_CLASS(PointCenter, Feature)

 public:
  explicit PointCenter(Feature* curve);
  // The mean of the curve's polyline points.
  long Coordinates(KOVMathPoint& coordinates) override;
  long GetCurve(KOVISpecObject*& curve) override;
};

class PointBetween : public KOVImplementsOn<PointBase, KOVIRPFPointBetween> {
  KOV_DECLARE_CLASS(PointBetween, Feature)

 public:
  PointBetween(Feature* first, Feature* second, double ratio);
  long Coordinates(KOVMathPoint& coordinates) override;
  long GetFirstPoint(KOVISpecObject*& point) override;
  long GetSecondPoint(KOVISpecObject*& point) override;
  long GetRatio(double& ratio) override;

 private:
  double _ratio;
};

class PointOnPlane : public KOVImplementsOn<PointBase, KOVIRPFPointOnPlane> {
  KOV_DECLARE_CLASS(PointOnPlane, Feature)

 public:
  PointOnPlane(Feature* plane, Feature* reference);
  long Coordinates(KOVMathPoint& coordinates) override;
  long GetPlane(KOVISpecObject*& plane) override;
  long GetReferencePoint(KOVISpecObject*& point) override;
  long GetOffsets(KOVIVrqParm*& first, KOVIVrqParm*& second) override;
  long SetOffsets(KOVIVrqParm* first, KOVIVrqParm* second) override;
  long GetDirections(KOVISpecObject*& first, KOVMathVector& second) override;
  long SetDirection(KOVISpecObject* direction) override;
  long SetSecondDirection(const KOVMathVector& direction) override;

 private:
  KOVIVrqParm_var _first;
  KOVIVrqParm_var _second;
  KOVISpecObject_var _direction;  // made for the point alone, held here
  KOVMathVector _secondDirection{0, 1, 0};
};

class PointTangent : public KOVImplementsOn<PointBase, KOVIRPFPointTangent> {
  KOV_DECLARE_CLASS(PointTangent, Feature)

 public:
  PointTangent(Feature* curve, const KOVMathVector& direction);
  // The polyline point furthest along the direction.
  long Coordinates(KOVMathPoint& coordinates) override;
  long GetCurve(KOVISpecObject*& curve) override;
  long GetDirection(KOVMathVector& direction) override;

 private:
  KOVMathVector _direction;
};

class PointOnSurface : public KOVImplementsOn<PointBase, KOVIRPFPointOnSurface> {
  KOV_DECLARE_CLASS(PointOnSurface, Feature)

 public:
  PointOnSurface(Feature* surface, Feature* reference);
  long Coordinates(KOVMathPoint& coordinates) override;
  long GetSurface(KOVISpecObject*& surface) override;
  long GetReferencePoint(KOVISpecObject*& point) override;
};

}  // namespace KOVStandIn
