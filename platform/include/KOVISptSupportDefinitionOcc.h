#pragma once
// A support placed in a product: the occurrence of a support definition.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVISptSupportDefinitionOcc);

class KOV_PLATFORM_API KOVISptSupportDefinitionOcc : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVISptSupportDefinitionOcc, KOVBaseUnknown)

 public:
  // The support definition (one reference).
  virtual long GetDefinition(KOVBaseUnknown*& definition) = 0;
};
KOV_DECLARE_VAR(KOVISptSupportDefinitionOcc);
