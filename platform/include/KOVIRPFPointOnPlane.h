#pragma once
// A point on a plane, placed from a reference point.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIRPFPointOnPlane);

class KOV_PLATFORM_API KOVIRPFPointOnPlane : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFPointOnPlane, KOVBaseUnknown)

 public:
  // The plane (one reference); E_FAIL when it has none.
  virtual long GetPlane(KOVISpecObject*& plane) = 0;
  // The reference point (one reference); E_FAIL when it has none.
  virtual long GetReferencePoint(KOVISpecObject*& point) = 0;
};
KOV_DECLARE_VAR(KOVIRPFPointOnPlane);
