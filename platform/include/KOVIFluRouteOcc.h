#pragma once
// A route occurrence seen by the physical application: what kind of route it is.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIFluRouteOcc);

class KOV_PLATFORM_API KOVIFluRouteOcc : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIFluRouteOcc, KOVBaseUnknown)

 public:
  // 1 for a flexible route, else 0.
  virtual int IsFlexibleRoute() = 0;
};
KOV_DECLARE_VAR(KOVIFluRouteOcc);
