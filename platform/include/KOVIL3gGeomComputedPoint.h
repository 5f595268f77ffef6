#pragma once
// A route point the modeler computes (no binding to a port or support), from the point it
// rests on when it has one.
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIL3gGeomComputedPoint);

class KOV_PLATFORM_API KOVIL3gGeomComputedPoint : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3gGeomComputedPoint, KOVBaseUnknown)

 public:
  // The point it is computed from (one reference); S_FALSE with null when it rests on none.
  virtual long GetBasePoint(KOVISpecObject*& point) = 0;
};
KOV_DECLARE_VAR(KOVIL3gGeomComputedPoint);
