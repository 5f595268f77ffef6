#pragma once
// Bodies of the stand-in's geometric modeler. A body has one domain; a point body's domain
// holds its vertex, a solid's its faces. Bodies carry the measures the topology services give.
#include <memory>
#include <vector>

#include "KOVBody.h"
#include "KOVEdge.h"
#include "KOVIBRepAccess.h"
#include "KOVIMfBRep.h"
#include "KOVPoint.h"
#include "KOVVertex.h"
#include "KOVWire.h"
#include "control/Faults.h"
#include "geometry/CurveShape.h"
#include "specs/Feature.h"

namespace KOVStandIn {

class GeomPoint : public KOVImplements<KOVPoint> {
  KOV_DECLARE_CLASS(GeomPoint, KOVBaseUnknown)

 public:
  explicit GeomPoint(const KOVMathPoint& coordinates) : _coordinates(coordinates) {}
  KOVMathPoint GetMathPoint() override {
    KOVStandIn::StandInCall standInCall("KOVPoint::GetMathPoint");
    if (standInCall.Fails())
      return KOVMathPoint();
    return _coordinates;
  }

 private:
  KOVMathPoint _coordinates;
};

// A domain or a cell other than a vertex (a face), with its sub-elements.
class TopCell : public KOVImplements<KOVTopObject> {
  KOV_DECLARE_CLASS(TopCell, KOVBaseUnknown)

 public:
  TopCell() = default;
  int GetNbSubElements() override { return static_cast<int>(_elements.size()); }
  long GetSubElement(int index, KOVTopObject*& element) override;
  // Takes over the caller's reference.
  void Add(KOVTopObject* element) { _elements.push_back(element); }

 protected:
  ~TopCell() override;

 private:
  std::vector<KOVTopObject*> _elements;  // one reference each
};

class Vertex : public KOVImplements<KOVVertex> {
  KOV_DECLARE_CLASS(Vertex, KOVBaseUnknown)

 public:
  explicit Vertex(const KOVMathPoint& coordinates);
  int GetNbSubElements() override { return 0; }
  long GetSubElement(int index, KOVTopObject*& element) override;
  long GetPoint(KOVBaseUnknown*& point) override;
  const KOVMathPoint& Coordinates() const { return _coordinates; }

 private:
  KOVMathPoint _coordinates;
};

// An edge of a wire: one piece of its path, the piece's curve its geometry.
class Edge : public KOVImplements<KOVEdge> {
  KOV_DECLARE_CLASS(Edge, KOVBaseUnknown)

 public:
  Edge(std::shared_ptr<const CurveShape> shape, std::size_t piece)
      : _shape(std::move(shape)), _piece(piece) {}
  int GetNbSubElements() override { return 0; }
  long GetSubElement(int index, KOVTopObject*& element) override;
  long GetCurve(KOVCurve*& curve) override;

 private:
  std::shared_ptr<const CurveShape> _shape;
  std::size_t _piece;
};

// The curve of one piece of a wire's path.
class PieceCurve : public KOVImplements<KOVCurve> {
  KOV_DECLARE_CLASS(PieceCurve, KOVBaseUnknown)

 public:
  PieceCurve(std::shared_ptr<const CurveShape> shape, std::size_t piece)
      : _shape(std::move(shape)), _piece(piece) {}
  void GetLimits(KOVCrvLimits& limits) override;
  const CurveShape& Shape() const { return *_shape; }
  std::size_t Piece() const { return _piece; }

  static PieceCurve* FromInterface(KOVBaseUnknown* object) {
    return object ? dynamic_cast<PieceCurve*>(object->GetImpl()) : nullptr;
  }

 private:
  std::shared_ptr<const CurveShape> _shape;
  std::size_t _piece;
};

class GeoFactory;

// The domain of a wire body: an edge per piece of its path, between its two end vertices.
class WireDomain : public KOVImplements<KOVWire> {
  KOV_DECLARE_CLASS(WireDomain, KOVBaseUnknown)

 public:
  explicit WireDomain(std::shared_ptr<const CurveShape> shape);
  int GetNbSubElements() override { return static_cast<int>(_edges.size()); }
  long GetSubElement(int index, KOVTopObject*& element) override;
  long GetExtremities(KOVVertex*& first, KOVVertex** last, int* closed) override;
  const CurveShape& Shape() const { return *_shape; }

  static WireDomain* FromInterface(KOVBaseUnknown* object);

 protected:
  ~WireDomain() override;

 private:
  std::shared_ptr<const CurveShape> _shape;
  std::vector<KOVTopObject*> _edges;  // one reference each
  Vertex* _first;                     // one reference each
  Vertex* _last;
};

class Body : public KOVImplements<KOVBody> {
  KOV_DECLARE_CLASS(Body, KOVBaseUnknown)

 public:
  // The area of a section swept along a path: a circle when the diameter is positive, else
  // a width x height rectangle.
  struct Section {
    double diameter = 0.0;
    double width = 0.0;
    double height = 0.0;
    double Area() const;
  };

  // Each made with one reference.
  static Body* MakePoint(const KOVMathPoint& coordinates);
  static Body* MakeTube(const std::vector<KOVMathPoint>& path, const Section& section);
  static Body* MakeBox(const KOVMathPoint& corner, const KOVMathPoint& opposite);
  // A wire along the shape; the tangents, when given, are the curve's own at its corners.
  static Body* MakeWire(const CurveShape& shape, const std::vector<KOVMathVector>& tangents = {});

  int GetNbSubElements() override { return 1; }
  long GetSubElement(int index, KOVTopObject*& element) override;
  int GetDimension() override { return _dimension; }
  long GetContainer(KOVGeoFactory*& factory) override;
  // The body belongs to the factory (not held) from now on.
  void SetContainer(GeoFactory* factory);

  double Volume() const { return _volume; }
  // The first vertex of the body, or null.
  Vertex* FirstVertex() const { return _firstVertex; }
  // A wire's shape and its tangents at the corners (empty for other bodies).
  const CurveShape* Shape() const { return _shape.get(); }
  const std::vector<KOVMathVector>& Tangents() const { return _tangents; }

  static Body* FromInterface(KOVBaseUnknown* object);

 protected:
  ~Body() override;

 private:
  Body(int dimension, double volume);

  int _dimension;
  double _volume;
  KOVTopObject* _domain;           // one reference
  Vertex* _firstVertex = nullptr;  // held by the domain
  std::shared_ptr<const CurveShape> _shape;
  std::vector<KOVMathVector> _tangents;
  std::shared_ptr<GeoFactory*> _container;  // null while it belongs to no factory
};

// A feature whose geometry is a body it builds from its own data.
class ShapedFeature : public Feature {
 public:
  using Feature::Feature;
  // A new body (one reference), or null when the feature cannot be built.
  virtual Body* MakeBody() = 0;
};

// A box solid between two corners of its part's frame.
class BoxFeature : public ShapedFeature {
  KOV_DECLARE_CLASS(BoxFeature, Feature)

 public:
  BoxFeature(const KOVMathPoint& corner, const KOVMathPoint& opposite,
             const KOVUnicodeString& name);
  Body* MakeBody() override { return Body::MakeBox(_corner, _opposite); }

 private:
  KOVMathPoint _corner;
  KOVMathPoint _opposite;
};

// A B-rep reference to the vertex of a point feature's body.
class VertexReference : public KOVImplements<KOVIMfBRep, KOVIBRepAccess> {
  KOV_DECLARE_CLASS(VertexReference, KOVBaseUnknown)

 public:
  explicit VertexReference(Feature* feature);
  long GetBody(KOVBody*& body) override;
  long GetFeature(KOVISpecObject*& feature) override;
  int Compare(KOVBaseUnknown* other) override;
  long GetAccessedObject(KOVBaseUnknown*& geometry) override;

 protected:
  ~VertexReference() override;

 private:
  // The referenced vertex's coordinates; false when the feature's body has none.
  bool Coordinates(KOVMathPoint& coordinates);

  Feature* _feature;  // one reference
};

}  // namespace KOVStandIn
