#pragma once
// The result bodies of the stand-in's features: every feature answers KOVIGeometricalElement,
// with a body built from its geometry on each request (none for features without geometry).
#include "KOVIGeometricalElement.h"

namespace KOVStandIn {

// The body of the feature (one reference); S_FALSE with null when it has no geometry.
long ResultBody(KOVBaseUnknown* feature, KOVBody*& body);

template <class Base>
class WithResultBody : public KOVImplementsOn<Base, KOVIGeometricalElement> {
 public:
  long GetBodyResult(KOVBody*& body) override {
    return ResultBody(static_cast<KOVIGeometricalElement*>(this), body);
  }
};

}  // namespace KOVStandIn
