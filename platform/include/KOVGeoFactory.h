#pragma once
// The geometric container of a part: the factory that holds the bodies of its geometry.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVGeoFactory);

class KOV_PLATFORM_API KOVGeoFactory : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVGeoFactory, KOVBaseUnknown)

 public:
  // The smallest length the factory tells apart (mm); mode 0: the model's own.
  virtual double GetResolution(int mode) = 0;
};
KOV_DECLARE_VAR(KOVGeoFactory);
