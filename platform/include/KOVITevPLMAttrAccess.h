#pragma once
// Attribute access of PLM objects that are no technological objects of an application
// (support definitions): their attributes as knowledge parameters.
#include "KOVBaseUnknown.h"
#include "KOVIVrqParm.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevPLMAttrAccess);

class KOV_PLATFORM_API KOVITevPLMAttrAccess : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevPLMAttrAccess, KOVBaseUnknown)

 public:
  // The attribute's parameter (one reference); E_FAIL with null when there is none.
  virtual long GetParameter(const KOVUnicodeString& name, KOVIVrqParm*& parameter) = 0;
};
KOV_DECLARE_VAR(KOVITevPLMAttrAccess);
