#pragma once
// A branch of an electrical network.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevBranch);

class KOV_PLATFORM_API KOVITevBranch : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevBranch, KOVBaseUnknown)
};
KOV_DECLARE_VAR(KOVITevBranch);
