#pragma once
// The definition of a support (a hanger, a shoe) as a product reference.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVISptSupportDefinition);

class KOV_PLATFORM_API KOVISptSupportDefinition : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVISptSupportDefinition, KOVBaseUnknown)

 public:
  virtual KOVUnicodeString GetDefinitionName() = 0;
};
KOV_DECLARE_VAR(KOVISptSupportDefinition);
