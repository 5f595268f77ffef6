#pragma once
// Makes geometry features in a part.
#include "KOVISpecObject.h"
#include "KOVMathPoint.h"

KOV_DECLARE_IID(KOVIL3dGeometryFactory);

class KOV_PLATFORM_API KOVIL3dGeometryFactory : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dGeometryFactory, KOVBaseUnknown)

 public:
  // A point feature at the coordinates (in the part's frame), aggregated under the support
  // feature or, without one, under the part (one reference).
  virtual long CreatePoint(const KOVMathPoint& coordinates, KOVISpecObject*& point,
                           KOVISpecObject* support = nullptr) = 0;
  // Removes a body or feature the factory made for a measurement.
  virtual long Remove(KOVBaseUnknown* object) = 0;
};
KOV_DECLARE_VAR(KOVIL3dGeometryFactory);
