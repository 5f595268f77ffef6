#pragma once
// The Hvac discipline's marker on a technological object.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevHvacObj);

class KOV_PLATFORM_API KOVITevHvacObj : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevHvacObj, KOVBaseUnknown)

 public:
  // 1 when the object belongs to the discipline.
  virtual unsigned char IsHvacObject() = 0;
};
KOV_DECLARE_VAR(KOVITevHvacObj);
