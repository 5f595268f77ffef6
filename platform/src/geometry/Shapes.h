#pragma once
// Wireframe shape features and the factory that a part's feature container answers for them
// (an extension of the container).
#include <vector>

#include "KOVIRPFFactory.h"
#include "KOVIRPFProceduralView.h"
#include "geometry/Body.h"

namespace KOVStandIn {

// A line from one point feature to another (links "Start" and "End").
class Line : public KOVImplementsOn<Feature, KOVIRPFProceduralView> {
  KOV_DECLARE_CLASS(Line, Feature)

 public:
  Line(Feature* start, Feature* end);
  long InsertInProceduralView(KOVBaseUnknown* parent, int mode, KOVISpecObject* reference) override;
};

class ShapeFactory : public KOVImplements<KOVIRPFFactory> {
  KOV_DECLARE_CLASS(ShapeFactory, KOVBaseUnknown)

 public:
  ShapeFactory() = default;
  long CreateLine(KOVISpecObject* first, KOVISpecObject* second, KOVISpecObject* support,
                  KOVBaseUnknown*& line) override;
  // The direction normal to a plane feature ("NX", "NY", "NZ"), or (1, 0, 0) without one;
  // E_INVALIDARG for another feature.
  long CreateDirection(KOVISpecObject* plane, KOVBaseUnknown*& direction) override;
  // E_INVALIDARG for a missing parameter.
  long CreateDirectionFromParameters(KOVIVrqParm* x, KOVIVrqParm* y, KOVIVrqParm* z,
                                     KOVBaseUnknown*& direction) override;
};

}  // namespace KOVStandIn
