#pragma once
// Makes wireframe shape features in a part; a part's feature container answers it.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVIVrqParm.h"

KOV_DECLARE_IID(KOVIRPFFactory);

class KOV_PLATFORM_API KOVIRPFFactory : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFFactory, KOVBaseUnknown)

 public:
  // A line from the first point feature to the second (one reference). It belongs to no
  // feature until it is inserted in a procedural view. A support would be the surface it
  // lies on; lines in space take none. E_INVALIDARG with null for inputs that are no points.
  virtual long CreateLine(KOVISpecObject* first, KOVISpecObject* second, KOVISpecObject* support,
                          KOVBaseUnknown*& line) = 0;
  // A direction feature normal to the plane feature (one reference); without a plane, the
  // direction (1, 0, 0), to be given its components. Factories that make no directions answer
  // E_NOTIMPL.
  virtual long CreateDirection(KOVISpecObject* /*plane*/, KOVBaseUnknown*& direction) {
    direction = nullptr;
    return E_NOTIMPL;
  }
  // A direction feature whose components are the values of the three parameters (one
  // reference). Factories that make no directions answer E_NOTIMPL.
  virtual long CreateDirectionFromParameters(KOVIVrqParm* /*x*/, KOVIVrqParm* /*y*/,
                                             KOVIVrqParm* /*z*/, KOVBaseUnknown*& direction) {
    direction = nullptr;
    return E_NOTIMPL;
  }
};
KOV_DECLARE_VAR(KOVIRPFFactory);
