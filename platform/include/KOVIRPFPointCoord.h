#pragma once
// A point feature given by its coordinates in its part's frame.
#include "KOVBaseUnknown.h"
#include "KOVMathPoint.h"

KOV_DECLARE_IID(KOVIRPFPointCoord);

class KOV_PLATFORM_API KOVIRPFPointCoord : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFPointCoord, KOVBaseUnknown)

 public:
  virtual long GetCoordinates(KOVMathPoint& coordinates) = 0;
  virtual long SetCoordinates(const KOVMathPoint& coordinates) = 0;
};
KOV_DECLARE_VAR(KOVIRPFPointCoord);
