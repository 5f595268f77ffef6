#pragma once
// A point between two points, at a ratio of the way from the first.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIRPFPointBetween);

class KOV_PLATFORM_API KOVIRPFPointBetween : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFPointBetween, KOVBaseUnknown)

 public:
  // The points (one reference each); E_FAIL when the point has none.
  virtual long GetFirstPoint(KOVISpecObject*& point) = 0;
  virtual long GetSecondPoint(KOVISpecObject*& point) = 0;
  virtual long GetRatio(double& ratio) = 0;
};
KOV_DECLARE_VAR(KOVIRPFPointBetween);
