#pragma once
// Bodies of the stand-in's geometric modeler. A body has one domain; a point body's domain
// holds its vertex, a solid's its faces. Bodies carry the measures the topology services give.
#include <vector>

#include "KOVBody.h"
#include "KOVIBRepAccess.h"
#include "KOVIMfBRep.h"
#include "KOVPoint.h"
#include "KOVVertex.h"
#include "control/Faults.h"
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
  // A wire through the path, knowing the curve's tangent at each path point.
  static Body* MakeWire(const std::vector<KOVMathPoint>& path,
                        const std::vector<KOVMathVector>& tangents);

  int GetNbSubElements() override { return 1; }
  long GetSubElement(int index, KOVTopObject*& element) override;
  int GetDimension() override { return _dimension; }

  double Volume() const { return _volume; }
  // The first vertex of the body, or null.
  Vertex* FirstVertex() const { return _firstVertex; }
  // A wire's path and tangents (empty for other bodies).
  const std::vector<KOVMathPoint>& Path() const { return _path; }
  const std::vector<KOVMathVector>& Tangents() const { return _tangents; }

  static Body* FromInterface(KOVBaseUnknown* object);

 protected:
  ~Body() override;

 private:
  Body(int dimension, double volume);

  int _dimension;
  double _volume;
  TopCell* _domain;                // one reference
  Vertex* _firstVertex = nullptr;  // held by the domain
  std::vector<KOVMathPoint> _path;
  std::vector<KOVMathVector> _tangents;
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
