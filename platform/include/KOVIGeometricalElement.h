#pragma once
// A feature with geometry: the body its last update built.
#include "KOVBaseUnknown.h"
#include "KOVBody.h"

KOV_DECLARE_IID(KOVIGeometricalElement);

class KOV_PLATFORM_API KOVIGeometricalElement : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIGeometricalElement, KOVBaseUnknown)

 public:
  // The result body (one reference); S_FALSE with null when the feature has no geometry.
  virtual long GetBodyResult(KOVBody*& body) = 0;
};
KOV_DECLARE_VAR(KOVIGeometricalElement);
