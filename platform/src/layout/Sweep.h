#pragma once
// The sweep of a geometric route: a sweep set under the route holds the sweep, which runs the
// route's section along a guide curve (link "Guide", the route curve).
#include "geometry/Body.h"

namespace KOVStandIn {

class GeomRoute;

class SweepSet : public Feature {
  KOV_DECLARE_CLASS(SweepSet, Feature)

 public:
  SweepSet();
};

class Sweep : public ShapedFeature {
  KOV_DECLARE_CLASS(Sweep, Feature)

 public:
  explicit Sweep(Feature* guide);
  Body* MakeBody() override;

  // The route whose curve guides the sweep, or null.
  GeomRoute* Route() const;
  static Sweep* FromInterface(KOVBaseUnknown* object);
};

// The section of the route, as a body sweeps it.
Body::Section SectionOf(KOVBaseUnknown* route);

}  // namespace KOVStandIn
