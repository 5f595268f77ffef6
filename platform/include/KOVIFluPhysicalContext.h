#pragma once
// A named technological context of the fluidic disciplines ("FluidicPhysicalContext") and the
// specification it selects. GetKOVITevContext gives the context of the name (one reference);
// the stand-in knows no such context and answers E_FAIL with null.
#include "KOVBaseUnknown.h"
#include "KOVTevPRMSpecification.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIFluPhysicalContext);

class KOV_PLATFORM_API KOVIFluPhysicalContext : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIFluPhysicalContext, KOVBaseUnknown)

 public:
  // The context's specification (one reference); E_FAIL with null when it has none.
  virtual long GetSpecification(KOVTevPRMSpecification*& specification) = 0;
};
KOV_DECLARE_VAR(KOVIFluPhysicalContext);

KOV_PLATFORM_API long GetKOVITevContext(const KOVUnicodeString& name, KOVBaseUnknown*& context);
