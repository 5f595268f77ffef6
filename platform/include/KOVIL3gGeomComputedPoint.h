#pragma once
// A route point the modeler computes (no binding to a port or support); a kind test only.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIL3gGeomComputedPoint);

class KOV_PLATFORM_API KOVIL3gGeomComputedPoint : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3gGeomComputedPoint, KOVBaseUnknown)
};
KOV_DECLARE_VAR(KOVIL3gGeomComputedPoint);
