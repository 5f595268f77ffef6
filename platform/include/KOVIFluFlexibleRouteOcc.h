#pragma once
// The occurrence of a flexible route of the control-point model: the way to its reference.
#include "KOVBaseUnknown.h"
#include "KOVIFluFlexibleRouteReference.h"

KOV_DECLARE_IID(KOVIFluFlexibleRouteOcc);

class KOV_PLATFORM_API KOVIFluFlexibleRouteOcc : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIFluFlexibleRouteOcc, KOVBaseUnknown)

 public:
  // The route's flexible-route reference (one reference); E_FAIL with null when it has none.
  virtual long GetFlexibleRouteReference(KOVIFluFlexibleRouteReference*& reference) = 0;
};
KOV_DECLARE_VAR(KOVIFluFlexibleRouteOcc);
