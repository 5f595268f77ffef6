#pragma once
// The representation instances under a product occurrence: what its parts are listed from.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVIPLMRepInstances);

class KOV_PLATFORM_API KOVIPLMRepInstances : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPLMRepInstances, KOVBaseUnknown)

 public:
  // The representation instances, in order (appended).
  virtual long ListRepInstances(KOVListValKOVBaseUnknown_var& instances) = 0;
};
KOV_DECLARE_VAR(KOVIPLMRepInstances);
