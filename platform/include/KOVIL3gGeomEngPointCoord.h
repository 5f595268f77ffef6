#pragma once
// An engineering coordinate point: a route point that can be re-pointed to another feature.
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIL3gGeomEngPointCoord);

class KOV_PLATFORM_API KOVIL3gGeomEngPointCoord : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3gGeomEngPointCoord, KOVBaseUnknown)

 public:
  virtual long SetReference(KOVISpecObject* feature) = 0;
  virtual long GetReference(KOVISpecObject*& feature) = 0;
};
KOV_DECLARE_VAR(KOVIL3gGeomEngPointCoord);
