#pragma once
// The feature container of a part: it holds the part feature, root of the part's feature tree.
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIPrtContainer);

class KOV_PLATFORM_API KOVIPrtContainer : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPrtContainer, KOVBaseUnknown)

 public:
  // The part feature (one reference).
  virtual long GetPart(KOVISpecObject*& part) = 0;
  // The product reference the part belongs to (one reference).
  virtual long GetProduct(KOVBaseUnknown*& product) = 0;
  // The geometric container that holds the bodies of the part's geometry (one reference); it
  // answers KOVGeoFactory.
  virtual long GetGeometricContainer(KOVBaseUnknown*& container) = 0;
};
KOV_DECLARE_VAR(KOVIPrtContainer);
