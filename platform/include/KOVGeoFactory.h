#pragma once
// The geometric container of a part: the factory that holds the bodies of its geometry, and
// the geometric points and bodies made in it for a measurement until they are removed.
#include "KOVBaseUnknown.h"
#include "KOVMathPoint.h"

class KOVPoint;

KOV_DECLARE_IID(KOVGeoFactory);

class KOV_PLATFORM_API KOVGeoFactory : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVGeoFactory, KOVBaseUnknown)

 public:
  // The smallest length the factory tells apart (mm); mode 0: the model's own.
  virtual double GetResolution(int mode) = 0;
  // A geometric point at the coordinates of the part's frame (one reference), or null.
  virtual KOVPoint* CreateCartesianPoint(const KOVMathPoint& coordinates) = 0;
  // Removes a body made in the factory; mode 1 also removes its cells. E_FAIL for an object
  // the factory does not hold.
  virtual long Remove(KOVBaseUnknown* object, int mode) = 0;
};
KOV_DECLARE_VAR(KOVGeoFactory);
