#pragma once
// A point on a curve: it lies on its curve at an offset (a length parameter, in metres) from
// its reference point. Branch points, insulation references and offset points are of this kind.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"

class KOVIVrqParm;
KOV_DECLARE_IID(KOVIRPFPointOnCurve);

class KOV_PLATFORM_API KOVIRPFPointOnCurve : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFPointOnCurve, KOVBaseUnknown)

 public:
  // The curve (one reference); E_FAIL when it has none.
  virtual long GetCurve(KOVISpecObject*& curve) = 0;
  virtual long SetCurve(KOVISpecObject* curve) = 0;
  // The reference point (one reference); E_FAIL when it has none.
  virtual long GetReferencePoint(KOVISpecObject*& point) = 0;
  virtual long SetReferencePoint(KOVISpecObject* point) = 0;
  // The offset parameter ("LENGTH", metres) (one reference).
  virtual long GetOffsetParameter(KOVIVrqParm*& offset) = 0;
  // The point takes the parameter as its offset (held); E_FAIL for none.
  virtual long SetOffsetParameter(KOVIVrqParm* offset) = 0;
};
KOV_DECLARE_VAR(KOVIRPFPointOnCurve);
