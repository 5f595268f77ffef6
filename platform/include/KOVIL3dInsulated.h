#pragma once
// An object that carries insulations: it is told which of them it keeps.
#include "KOVBaseUnknown.h"
#include "KOVListPtrKOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIL3dInsulated);

class KOV_PLATFORM_API KOVIL3dInsulated : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dInsulated, KOVBaseUnknown)

 public:
  // Hands the object the insulations it is to deal with (the list is the caller's).
  virtual long UpdateInsulations(KOVListPtrKOVBaseUnknown& insulations) = 0;
};
KOV_DECLARE_VAR(KOVIL3dInsulated);
