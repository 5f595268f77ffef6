#pragma once
// A geometric point of the geometric modeler, in the frame of the part it belongs to.
#include "KOVBaseUnknown.h"
#include "KOVMathPoint.h"

KOV_DECLARE_IID(KOVPoint);

class KOV_PLATFORM_API KOVPoint : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVPoint, KOVBaseUnknown)

 public:
  virtual KOVMathPoint GetMathPoint() = 0;
};
KOV_DECLARE_VAR(KOVPoint);
