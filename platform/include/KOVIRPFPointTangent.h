#pragma once
// The point of a curve where it runs across a direction (its extreme along it).
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVMathVector.h"

KOV_DECLARE_IID(KOVIRPFPointTangent);

class KOV_PLATFORM_API KOVIRPFPointTangent : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFPointTangent, KOVBaseUnknown)

 public:
  // The curve (one reference); E_FAIL when it has none.
  virtual long GetCurve(KOVISpecObject*& curve) = 0;
  virtual long GetDirection(KOVMathVector& direction) = 0;
};
KOV_DECLARE_VAR(KOVIRPFPointTangent);
