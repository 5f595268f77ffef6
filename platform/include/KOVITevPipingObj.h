#pragma once
// The Piping discipline's marker on a technological object.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevPipingObj);

class KOV_PLATFORM_API KOVITevPipingObj : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevPipingObj, KOVBaseUnknown)

 public:
  // 1 when the object belongs to the discipline.
  virtual unsigned char IsPipingObject() = 0;
};
KOV_DECLARE_VAR(KOVITevPipingObj);
