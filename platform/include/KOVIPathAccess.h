#pragma once
// The path of a feature: from its topmost father down to the feature itself.
#include "KOVBaseUnknown.h"
#include "KOVPathElement.h"

KOV_DECLARE_IID(KOVIPathAccess);

class KOV_PLATFORM_API KOVIPathAccess : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPathAccess, KOVBaseUnknown)

 public:
  // A new path (one reference); E_FAIL with null when there is none.
  virtual long GetPath(KOVPathElement*& path) = 0;
};
KOV_DECLARE_VAR(KOVIPathAccess);
