#pragma once
// The Raceway discipline's marker on a technological object.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevRwyObj);

class KOV_PLATFORM_API KOVITevRwyObj : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevRwyObj, KOVBaseUnknown)

 public:
  // 1 when the object belongs to the discipline.
  virtual unsigned char IsRacewayObject() = 0;
};
KOV_DECLARE_VAR(KOVITevRwyObj);
