#pragma once
// A point on a plane, placed from a reference point.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVIVrqParm.h"
#include "KOVMathVector.h"

KOV_DECLARE_IID(KOVIRPFPointOnPlane);

class KOV_PLATFORM_API KOVIRPFPointOnPlane : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFPointOnPlane, KOVBaseUnknown)

 public:
  // The plane (one reference); E_FAIL when it has none.
  virtual long GetPlane(KOVISpecObject*& plane) = 0;
  // The reference point (one reference); E_FAIL when it has none.
  virtual long GetReferencePoint(KOVISpecObject*& point) = 0;
  // The two length parameters that place the point from the plane's origin along its first
  // and second directions (one reference each; null when none is set).
  virtual long GetOffsets(KOVIVrqParm*& first, KOVIVrqParm*& second) = 0;
  // E_INVALIDARG for a missing parameter.
  virtual long SetOffsets(KOVIVrqParm* first, KOVIVrqParm* second) = 0;
  // The direction feature of the first offset (one reference; null when none) and the vector
  // of the second.
  virtual long GetDirections(KOVISpecObject*& first, KOVMathVector& second) = 0;
  // E_INVALIDARG for a feature that is no direction.
  virtual long SetDirection(KOVISpecObject* direction) = 0;
  virtual long SetSecondDirection(const KOVMathVector& direction) = 0;
};
KOV_DECLARE_VAR(KOVIRPFPointOnPlane);
