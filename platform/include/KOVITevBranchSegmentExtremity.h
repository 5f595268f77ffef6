#pragma once
// An extremity of an electrical segment: the point it ends at.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevBranchSegmentExtremity);

class KOV_PLATFORM_API KOVITevBranchSegmentExtremity : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevBranchSegmentExtremity, KOVBaseUnknown)

 public:
  // The extremity's point (one reference); E_FAIL with null when it has none.
  virtual long GetPoint(KOVBaseUnknown*& point) = 0;
};
KOV_DECLARE_VAR(KOVITevBranchSegmentExtremity);
