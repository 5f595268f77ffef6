#pragma once
// The centre point of a curve.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIRPFPointCenter);

class KOV_PLATFORM_API KOVIRPFPointCenter : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFPointCenter, KOVBaseUnknown)

 public:
  // The curve whose centre the point is (one reference); E_FAIL when it has none.
  virtual long GetCurve(KOVISpecObject*& curve) = 0;
};
KOV_DECLARE_VAR(KOVIRPFPointCenter);
