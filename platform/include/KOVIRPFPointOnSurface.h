#pragma once
// A point on a surface, placed from a reference point.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIRPFPointOnSurface);

class KOV_PLATFORM_API KOVIRPFPointOnSurface : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFPointOnSurface, KOVBaseUnknown)

 public:
  // The surface (one reference); E_FAIL when it has none.
  virtual long GetSurface(KOVISpecObject*& surface) = 0;
  // The reference point (one reference); E_FAIL when it has none.
  virtual long GetReferencePoint(KOVISpecObject*& point) = 0;
};
KOV_DECLARE_VAR(KOVIRPFPointOnSurface);
