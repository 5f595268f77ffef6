#pragma once
// The geometric route feature of the stand-in, with its curves.
#include <memory>
#include <unordered_map>
#include <vector>

#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gRoundSection.h"
#include "KOVIL3gSketchSection.h"
#include "KOVIRPFSpline.h"
#include "geometry/Body.h"
#include "layout/PointFeature.h"

namespace KOVStandIn {

class GeomRoute;

// A curve through corner points of the part's frame: straight segments, each inner corner
// rounded by an arc of its bend radius where it has one (the route curve, the centreline a
// rigid route runs along) and sharp where it has none (the guide curve, a polyline). A route
// curve its route has marked stale is rebuilt from the route's points and radii at its next
// read.
class Curve : public ShapedFeature {
  KOV_DECLARE_CLASS(Curve, Feature)

 public:
  explicit Curve(const KOVUnicodeString& name);
  std::vector<KOVMathPoint>& Points();
  // Beside the points; 0 for a sharp corner. Shorter than the points: the others are sharp.
  std::vector<double>& Radii();
  CurveShape Shape();
  Body* MakeBody() override;

 private:
  friend class GeomRoute;
  std::vector<KOVMathPoint> _points;
  std::vector<double> _radii;
  std::shared_ptr<GeomRoute*> _staleFor;  // the route to rebuild from, null once it is gone
};

// The curve of a flexible route, through control point features (held, in order). Its body
// is a wire through the control points; its tangent at a control point is the imposed one
// (turned by the tangent state), else the chord through the neighbours (at an end, the chord
// of the end segment).
class Spline : public KOVImplementsOn<ShapedFeature, KOVIRPFSpline> {
  KOV_DECLARE_CLASS(Spline, Feature)

 public:
  Spline();
  std::vector<PointBase*>& ControlPoints() { return _controlPoints; }

  long GetNumberOfControlPoints(int& count) override;
  long GetControlPoint(int index, KOVISpecObject*& point) override;
  long AppendControlPoint(KOVISpecObject* point) override;
  long AddControlPoint(KOVISpecObject* point, int position) override;
  long InsertControlPoint(KOVISpecObject* point, int position) override;
  long RemoveControlPoint(int position) override;
  long ReplaceControlPoint(KOVISpecObject* point, int position) override;
  long GetTangent(int index, KOVISpecObject*& direction) override;
  long SetTangent(int index, KOVISpecObject* direction) override;
  long RemoveTangent(int index) override;
  long InvertTangent(int index) override;
  long GetTangentState(int index, int& state) override;

  Body* MakeBody() override;
  // The curve's tangent at the control point (index from 1), unit length.
  KOVMathVector TangentAt(int index);
  // Test control: the control point's tangent is not to be oriented (its state answers -1).
  void KeepTangent(int index);
  // 0 when no tangent is imposed, 1 when it turns as set, -1 when it is inverted.
  int TangentSense(int index);

 protected:
  // A spline of a feature type derived from it.
  Spline(std::vector<std::string> types, const KOVUnicodeString& name);
  ~Spline() override;
  // The path through the control points and the curve's tangents at them.
  void Path(std::vector<KOVMathPoint>& path, std::vector<KOVMathVector>& tangents);

 private:
  struct Tangent {
    KOVISpecObject_var direction;
    int sense = 0;      // 0 none imposed, 1 as set, -1 inverted
    bool kept = false;  // not to be oriented
  };
  bool Valid(int index) const {
    return index >= 1 && index <= static_cast<int>(_controlPoints.size());
  }
  // Tangents run beside the control points; the builder appends points without them.
  std::vector<Tangent>& Tangents();
  long Put(KOVISpecObject* point, int at);

  std::vector<PointBase*> _controlPoints;  // one reference each
  std::vector<Tangent> _tangents;
};

class GeomRoute
    : public KOVImplementsOn<Feature, KOVIL3gGeomRoute, KOVIL3gRoundSection, KOVIL3gSketchSection> {
  KOV_DECLARE_CLASS(GeomRoute, Feature)

 public:
  struct Section {
    double diameter = 0.0;             // a round section when positive
    double first = 0.0, second = 0.0;  // width and height of a sketched one
    KOVUnicodeString type;
    int sketchType = 2;
    double thickness = 0.0;
  };

  GeomRoute(const KOVUnicodeString& name, double defaultRadius, const Section& section);

  long AddPoint(const KOVISpecObject* point, int index, int flag) override;
  long AddPoints(const KOVListValKOVISpecObject_var& points, int position, int flag) override;
  long GetIndicesOfPoint(const KOVISpecObject* point, KOVRawCollint& indices) override;
  long GetPoint(int index, KOVISpecObject*& point) override;
  long RemovePoint(int index, int flag) override;
  long RemovePoints(const KOVRawCollint& indices, int flag) override;
  long ReplacePoint(const KOVISpecObject* point, int index, int flag) override;
  long GetNumberOfPoints(int& count) override;
  long GetDefaultBendRadius(double& radius) override;
  long SetDefaultBendRadius(double radius) override;
  long GetSlope(double& slope) override;
  long SetSlope(double slope) override;
  long SetBendRadius(int index, double radius) override;
  long GetBendRadius(int index, double& radius) override;
  long GetPointData(int index, KOVMathPoint& coordinates) override;
  long Refresh() override;
  long GetRouteCurve(KOVISpecObject*& curve) override;
  long GetStraightLengthRadius(int index, double& radius) override;
  long GetOrientation(int& mode, KOVMathVector& orientation) override;
  long SetOrientation(const KOVMathVector& orientation) override;
  long GetGuideCurve(KOVISpecObject*& curve, int mode) override;
  long GetFlexibleCurve(KOVISpecObject*& curve) override;
  long SetFlexibleCurve(KOVISpecObject* curve) override;
  // Made on first use, as a child of the route, so that it can be imported like its curves.
  long GetSection(KOVISpecObject*& section) override;

  long GetDiameter(double& diameter) override;
  long GetFirstSize(double& size) override;
  long GetSecondSize(double& size) override;
  long GetSectionType(KOVUnicodeString& type) override;
  long GetSectionKind(unsigned char& kind) override;
  long GetSketchType(int& type) override;
  long GetHeight(int kind, double& height) override;
  long GetWidth(int kind, double& width) override;
  long GetThickness(double& thickness) override;

  // Model side.
  const std::vector<PointBase*>& Points() const { return _points; }
  // Whether the point is one of the route's points (through the index of its points).
  bool Holds(const PointBase* point);
  const Section& SectionRecord() const { return _section; }
  Spline* Flexible() const { return _flexible; }
  // Makes the route flexible: its curve runs through control point features.
  Spline* MakeFlexible();
  Curve* RouteCurve() const { return _routeCurve; }

  static GeomRoute* FromInterface(KOVBaseUnknown* object);
  // Reads this route while it exists and null once it is gone, so that an index can keep it
  // without holding it.
  const std::shared_ptr<GeomRoute*>& Handle() const { return _handle; }

 protected:
  ~GeomRoute() override;

 private:
  bool Valid(int index) const { return index >= 1 && index <= static_cast<int>(_points.size()); }
  friend class Curve;
  // Any change of the point list; the point index is rebuilt on its next use.
  void Moved() { _positionsValid = false; }
  // One point put in another's place at the index: the point index follows.
  void Replaced(const PointBase* before, const PointBase* after, int index);
  // The index of the points, rebuilt when the list changed since it was made.
  const std::unordered_map<const PointBase*, std::vector<int>>& Positions();
  // A point placed on the route: a port point that stands on a part's port links the part. A
  // point taken off it (before its reference is released) ends the links through it unless it
  // is still on the route at another place.
  void Placed(PointBase* point);
  void Left(PointBase* point);
  // Before a change with the flag: a change that does not rebuild leaves the curve as the last
  // rebuild made it, so a rebuild still pending is done first.
  void Changing(int flag);
  // After a change: with the flag the curve is the route's again, rebuilt at its next read.
  void Changed(int flag);
  // The route curve takes the radii too; the guide curve is the polyline through the points.
  void Rebuild(Curve* curve);

  std::shared_ptr<GeomRoute*> _handle;
  std::vector<PointBase*> _points;  // one reference each
  std::vector<double> _radii;       // set per point, 0.0 when none
  double _defaultRadius;
  double _slope = 0.0;
  Section _section;
  int _orientationMode = 0;
  KOVMathVector _orientation{0, 0, 1};
  Curve* _routeCurve;  // children of the route
  Curve* _guideCurve = nullptr;
  Spline* _flexible = nullptr;         // a child of the route, or the curve set on it
  KOVISpecObject_var _setFlexible;     // the curve set on the route, held
  KOVISpecObject_var _sectionFeature;  // also a child of the route while it is not deleted
  // Where each point stands (indices from 1, in order), as the modeler indexes its points.
  std::unordered_map<const PointBase*, std::vector<int>> _positions;
  bool _positionsValid = false;
  // How many times each point that links a part stands in the route (links are made only as
  // points are placed), so that one leaving is known without a look at the others.
  std::unordered_map<const PointBase*, int> _linkedHeld;
};

}  // namespace KOVStandIn
