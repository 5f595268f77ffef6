#pragma once
// Makes knowledge parameters in a part; a part's feature container answers it.
#include "KOVBaseUnknown.h"
#include "KOVIVrqParm.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIVrqParmFactory);

class KOV_PLATFORM_API KOVIVrqParmFactory : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIVrqParmFactory, KOVBaseUnknown)

 public:
  // A new "LENGTH" parameter of the name, valuated with the value (metres; one reference).
  // E_INVALIDARG with null for an empty name.
  virtual long CreateLength(const KOVUnicodeString& name, double value,
                            KOVIVrqParm*& parameter) = 0;
};
KOV_DECLARE_VAR(KOVIVrqParmFactory);
