#pragma once
// A segment of an electrical branch, running in raceways.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVITevBranchSegment);

class KOV_PLATFORM_API KOVITevBranchSegment : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevBranchSegment, KOVBaseUnknown)

 public:
  // The segment's representation feature; E_FAIL with it empty when it has none.
  virtual long GetRepresentation(KOVISpecObject_var& representation) = 0;
};
KOV_DECLARE_VAR(KOVITevBranchSegment);
