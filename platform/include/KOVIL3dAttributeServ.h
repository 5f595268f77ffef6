#pragma once
// Attribute services of the layout, offered by a registered component.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIL3dAttributeServ);

class KOV_PLATFORM_API KOVIL3dAttributeServ : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dAttributeServ, KOVBaseUnknown)

 public:
  // The sub type of a support, an equipment or another technological object.
  virtual long GetSubType(KOVBaseUnknown* object, KOVUnicodeString& subType) = 0;
};
KOV_DECLARE_VAR(KOVIL3dAttributeServ);
