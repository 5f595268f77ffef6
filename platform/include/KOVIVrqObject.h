#pragma once
// The knowledge view of a model object: its attributes as knowledge parameters, by name.
#include "KOVBaseUnknown.h"
#include "KOVIVrqParm.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIVrqObject);

class KOV_PLATFORM_API KOVIVrqObject : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIVrqObject, KOVBaseUnknown)

 public:
  // The parameter of the attribute (one reference); E_FAIL with null when there is none.
  virtual long GetValue(const KOVUnicodeString& name, KOVIVrqParm*& parameter) = 0;
};
KOV_DECLARE_VAR(KOVIVrqObject);
