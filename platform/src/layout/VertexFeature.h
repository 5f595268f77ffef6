#pragma once
// A vertex reference feature of the stand-in: a point standing for the vertex of another
// point feature. The life-cycle services do not delete it on its own.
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

}  // namespace KOVStandIn
