#pragma once
// Access to the geometry behind a B-rep reference.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIBRepAccess);

class KOV_PLATFORM_API KOVIBRepAccess : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIBRepAccess, KOVBaseUnknown)

 public:
  // The geometry of the referenced cell (one reference): a vertex gives its KOVPoint.
  virtual long GetAccessedObject(KOVBaseUnknown*& geometry) = 0;
};
KOV_DECLARE_VAR(KOVIBRepAccess);
