#pragma once
// The maker of groups and spools under a product: here, their deletion.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevGroupFactory);

class KOV_PLATFORM_API KOVITevGroupFactory : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevGroupFactory, KOVBaseUnknown)

 public:
  // Takes the group or spool, a child of this product, out of the product tree. E_INVALIDARG
  // for null; E_FAIL for an object that is no child of it.
  virtual long DeleteGroup(KOVBaseUnknown* group) = 0;
};
KOV_DECLARE_VAR(KOVITevGroupFactory);
