#pragma once
// Generic technological services, answered by the component of the late type
// "KOVTevTechServices".
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevTechGenericServices);

class KOV_PLATFORM_API KOVITevTechGenericServices : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevTechGenericServices, KOVBaseUnknown)

 public:
  // The line identifier to use for the occurrence's line identifier (one reference); E_FAIL
  // with null when there is none.
  virtual long GetLineIdentifier(KOVBaseUnknown* lineId, KOVBaseUnknown* occurrence,
                                 KOVBaseUnknown*& line) = 0;
};

KOV_DECLARE_VAR(KOVITevTechGenericServices);
