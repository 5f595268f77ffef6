#pragma once
// The reference of a flexible route of the control-point model: it holds the route's curve.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIFluFlexibleRouteReference);

class KOV_PLATFORM_API KOVIFluFlexibleRouteReference : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIFluFlexibleRouteReference, KOVBaseUnknown)

 public:
  // The flexible curve of the route (one reference); E_FAIL with null when it has none.
  virtual long GetCurve(KOVISpecObject*& curve) = 0;
};
KOV_DECLARE_VAR(KOVIFluFlexibleRouteReference);
