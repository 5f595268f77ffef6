#pragma once
// Point features of the stand-in and the route point kinds built on them. Coordinates are in
// the frame of the part the point belongs to.
#include "KOVIL3gGeomComputedPoint.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomEngPointCoord.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIRPFPointCoord.h"
#include "KOVMathVector.h"
#include "specs/Feature.h"

namespace KOVStandIn {

// Every point kind gives its coordinates; a point that rests on another one gives that one's.
class PointBase : public Feature {
 public:
  using Feature::Feature;
  virtual long Coordinates(KOVMathPoint& coordinates) = 0;

  static PointBase* FromInterface(KOVBaseUnknown* object);
  // Coordinates of a feature that is a point of the model; E_FAIL for any other feature.
  static long CoordinatesOf(Feature* feature, KOVMathPoint& coordinates);
  // Hands the feature out with one reference; E_FAIL with null when there is none.
  static long HandOut(Feature* feature, KOVISpecObject*& out);
};

// A point by coordinates.
class PointFeature : public KOVImplementsOn<PointBase, KOVIRPFPointCoord> {
  KOV_DECLARE_CLASS(PointFeature, Feature)

 public:
  explicit PointFeature(const KOVMathPoint& coordinates,
                        const KOVUnicodeString& name = KOVUnicodeString("Point"),
                        std::vector<std::string> types = {"PointCoord", "Point"});

  long Coordinates(KOVMathPoint& coordinates) override;
  long GetCoordinates(KOVMathPoint& coordinates) override { return Coordinates(coordinates); }
  long SetCoordinates(const KOVMathPoint& coordinates) override;
  long GetCoordinateParameters(KOVIVrqParm*& x, KOVIVrqParm*& y, KOVIVrqParm*& z) override;
  // One coordinate (0: x, 1: y, 2: z), as its parameter reads and writes it.
  double Coordinate(int axis) const { return _coordinates[axis]; }
  void SetCoordinate(int axis, double value);

 private:
  KOVMathPoint _coordinates;
};

// A route point bound to a port: it stands on the port's (imported) point.
class PortPoint : public KOVImplementsOn<PointBase, KOVIL3gGeomPortPoint> {
  KOV_DECLARE_CLASS(PortPoint, Feature)

 public:
  explicit PortPoint(Feature* underlying);

  long Coordinates(KOVMathPoint& coordinates) override;
  long GetUnderlyingPoint(KOVISpecObject*& point) override;
  long SetUnderlyingPoint(KOVISpecObject* point) override;
  int GetFlag() override { return _flag; }
  void SetFlag(int flag) override { _flag = flag; }
  long GetOffset(double& offset, double& second, double& third) override;
  void SetOffset(double offset) { _offset = offset; }

 private:
  int _flag = 0;
  double _offset = 0.0;  // the other two offsets are not modelled: always 0.0
};

// A point at a length from its start point along a direction: the direction element's when
// it is a line or an axis point pair, else the direction the point was made with.
class DirectionalPoint : public KOVImplementsOn<PointBase, KOVIL3gGeomDirectionalPoint> {
  KOV_DECLARE_CLASS(DirectionalPoint, Feature)

 public:
  DirectionalPoint(Feature* start, const KOVMathVector& direction, double length);

  long Coordinates(KOVMathPoint& coordinates) override;
  long SetStartPoint(KOVISpecObject* start) override;
  long GetStartPoint(KOVISpecObject*& start) override;
  long SetLength(double length) override;
  long GetLengthParameter(KOVISpecObject*& parameter) override;
  long GetLength(double& length) override;
  long GetDirectionElement(KOVISpecObject*& element) override;
  long SetDirectionElement(KOVISpecObject* element) override;
  long GetReferredFeatures(KOVListValKOVISpecObject_var& features) override;

  void SetDirection(const KOVMathVector& direction) { _direction = direction; }
  const KOVMathVector& Direction() const { return _direction; }

 private:
  KOVMathVector _direction;
  Feature* _length;  // the length parameter feature, a child of this point
};

// A point the modeler computes.
class ComputedPoint : public KOVImplementsOn<PointFeature, KOVIL3gGeomComputedPoint> {
  KOV_DECLARE_CLASS(ComputedPoint, PointFeature)

 public:
  explicit ComputedPoint(const KOVMathPoint& coordinates);

  long GetBasePoint(KOVISpecObject*& point) override;
};

// A coordinate point that can rest on another feature; without one it has its own coordinates.
class EngPointCoord : public KOVImplementsOn<PointFeature, KOVIL3gGeomEngPointCoord> {
  KOV_DECLARE_CLASS(EngPointCoord, PointFeature)

 public:
  explicit EngPointCoord(const KOVMathPoint& coordinates);

  long Coordinates(KOVMathPoint& coordinates) override;
  long SetReference(KOVISpecObject* feature) override;
  long GetReference(KOVISpecObject*& feature) override;
};

}  // namespace KOVStandIn
