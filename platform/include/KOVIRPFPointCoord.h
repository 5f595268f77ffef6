#pragma once
// A point feature given by its coordinates in its part's frame.
#include "KOVBaseUnknown.h"
#include "KOVIVrqParm.h"
#include "KOVMathPoint.h"

KOV_DECLARE_IID(KOVIRPFPointCoord);

class KOV_PLATFORM_API KOVIRPFPointCoord : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFPointCoord, KOVBaseUnknown)

 public:
  virtual long GetCoordinates(KOVMathPoint& coordinates) = 0;
  virtual long SetCoordinates(const KOVMathPoint& coordinates) = 0;
  // The point's X, Y and Z parameters (millimetres, one reference each); E_FAIL with nulls when
  // they cannot be had.
  virtual long GetCoordinateParameters(KOVIVrqParm*& x, KOVIVrqParm*& y, KOVIVrqParm*& z) = 0;
};
KOV_DECLARE_VAR(KOVIRPFPointCoord);
