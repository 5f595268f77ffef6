#pragma once
// The profile of an electrical segment's section, and its type (3: rectangular).
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevSegmentProfile);

class KOV_PLATFORM_API KOVITevSegmentProfile : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevSegmentProfile, KOVBaseUnknown)

 public:
  virtual long GetProfileType(int& type) = 0;
};
KOV_DECLARE_VAR(KOVITevSegmentProfile);
