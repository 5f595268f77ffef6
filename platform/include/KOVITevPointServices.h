#pragma once
#include "KOVISpecObject.h"
#include "KOVMathPoint.h"

KOV_DECLARE_IID(KOVITevPointServices);

// Point services of the domain.
class KOV_PLATFORM_API KOVITevPointServices : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevPointServices, KOVBaseUnknown)

 public:
  // Coordinates of any point feature in its own part's frame.
  virtual long GetCoordinates(KOVISpecObject* point, KOVMathPoint& coordinates) = 0;
};
KOV_DECLARE_VAR(KOVITevPointServices);
