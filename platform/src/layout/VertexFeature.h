#pragma once
// A vertex reference feature of the stand-in: a point standing for the vertex of another
// point feature. The life-cycle services do not delete it on its own. A B-rep point: a point
// feature that is a B-rep reference to the vertex of another point feature.
#include "KOVIMfBRep.h"
#include "KOVIMfFvertex.h"
#include "layout/PointFeature.h"

namespace KOVStandIn {

class VertexFeature : public KOVImplementsOn<PointBase, KOVIMfFvertex> {
  KOV_DECLARE_CLASS(VertexFeature, Feature)

 public:
  explicit VertexFeature(Feature* referenced);

  long Coordinates(KOVMathPoint& coordinates) override;
  long GetReferencedFeature(KOVBaseUnknown*& feature) override;
};

// A point feature that designates the vertex of another point feature as a B-rep reference
// (a port's offset element may be one): it stands where that feature stands.
class BRepPoint : public KOVImplementsOn<PointBase, KOVIMfBRep> {
  KOV_DECLARE_CLASS(BRepPoint, Feature)

 public:
  BRepPoint(Feature* referenced, const KOVUnicodeString& name);

  long Coordinates(KOVMathPoint& coordinates) override;
  long GetBody(KOVBody*& body) override;
  long GetFeature(KOVISpecObject*& feature) override;
  // 1 for itself, for another B-rep point on the same feature, and for that feature.
  int Compare(KOVBaseUnknown* other) override;
};

}  // namespace KOVStandIn
