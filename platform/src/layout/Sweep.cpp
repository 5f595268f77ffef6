/*
 * Builds the body of a sweep by running a route's section along a guide curve. The sweep stores
 * only the link to its guide; the route is found as the guide's father, and SectionOf reads the
 * section from it when the body is made.
 */
#include "layout/Sweep.h"

#include "KOVIL3gRoundSection.h"
#include "KOVIL3gSketchSection.h"
#include "layout/GeomRoute.h"

namespace KOVStandIn {

SweepSet::SweepSet() : Feature({"EngSweepSet", "GeometricalSet"}, KOVUnicodeString("SweepSet")) {}

Sweep::Sweep(Feature* guide)
    : ShapedFeature({"EngSweep", "KOVIEngSweep"}, KOVUnicodeString("Sweep")) {
  SetLink("Guide", guide);
}

GeomRoute* Sweep::Route() const {
  Feature* guide = Link("Guide");
  return guide ? dynamic_cast<GeomRoute*>(guide->Father()) : nullptr;
}

// Gives null unless the guide is a curve and its father is a route.
Body* Sweep::MakeBody() {
  auto* guide = dynamic_cast<Curve*>(Link("Guide"));
  GeomRoute* route = Route();
  if (!guide || !route)
    return nullptr;
  return Body::MakeTube(guide->Points(), SectionOf(static_cast<KOVIL3gGeomRoute*>(route)));
}

Sweep* Sweep::FromInterface(KOVBaseUnknown* object) {
  return object ? dynamic_cast<Sweep*>(object->GetImpl()) : nullptr;
}

// Round is tried first; a route with neither interface gives the section as default-constructed.
Body::Section SectionOf(KOVBaseUnknown* route) {
  Body::Section section;
  if (KOVIL3gRoundSection_var round = route) {
    round->GetDiameter(section.diameter);
  } else if (KOVIL3gSketchSection_var sketch = route) {
    sketch->GetFirstSize(section.width);
    sketch->GetSecondSize(section.height);
  }
  return section;
}

}  // namespace KOVStandIn
