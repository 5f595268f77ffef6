#pragma once
// An insulation of an application: the object that insulates a part or a route.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevInsulation);

class KOV_PLATFORM_API KOVITevInsulation : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevInsulation, KOVBaseUnknown)
};
KOV_DECLARE_VAR(KOVITevInsulation);
