#pragma once
// Makes context informations; the component "KOVPrdLOFactory" answers it.
#include "KOVBaseUnknown.h"
#include "KOVIPLOInfo.h"

KOV_DECLARE_IID(KOVIPLOInfoFactory);

class KOV_PLATFORM_API KOVIPLOInfoFactory : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPLOInfoFactory, KOVBaseUnknown)

 public:
  // A new, empty information (one reference).
  virtual long CreateInfo(KOVIPLOInfo*& information) = 0;
};
KOV_DECLARE_VAR(KOVIPLOInfoFactory);
