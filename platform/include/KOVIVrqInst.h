#pragma once
// A knowledge value: the value a parameter holds, shown as text, with its knowledge type.
#include "KOVBaseUnknown.h"
#include "KOVIType.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIVrqInst);

class KOV_PLATFORM_API KOVIVrqInst : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIVrqInst, KOVBaseUnknown)

 public:
  // The value as text; empty when there is none.
  virtual KOVUnicodeString Show() = 0;
  // 1 when a value has been given.
  virtual int IsValuated() = 0;
  // The knowledge type (one reference); E_FAIL with null when the value has no type.
  virtual long GetType(KOVIType*& type) = 0;
};
KOV_DECLARE_VAR(KOVIVrqInst);
