#pragma once
// A parameter valuated as a stored value: the value is written as it is, in the model's own
// unit, without conversion.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIParmAsStored);

class KOV_PLATFORM_API KOVIParmAsStored : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIParmAsStored, KOVBaseUnknown)

 public:
  virtual long ValuateStored(double value) = 0;
};
KOV_DECLARE_VAR(KOVIParmAsStored);
