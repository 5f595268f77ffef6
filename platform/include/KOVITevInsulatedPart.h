#pragma once
// A part that carries insulations: the objects related to it.
#include "KOVBaseUnknown.h"
#include "KOVListPtrKOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevInsulatedPart);

class KOV_PLATFORM_API KOVITevInsulatedPart : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevInsulatedPart, KOVBaseUnknown)

 public:
  // Appends the related objects, one reference each. The option is not read.
  virtual long ListRelatedObjects(int option, KOVListPtrKOVBaseUnknown& related) = 0;
  // Whether the part carries insulation: 1 or 0.
  virtual long IsInsulated(unsigned char& insulated) = 0;
};
KOV_DECLARE_VAR(KOVITevInsulatedPart);
