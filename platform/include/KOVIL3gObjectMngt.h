#pragma once
// The objects of a layout representation, by name.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIL3gObjectMngt);

class KOV_PLATFORM_API KOVIL3gObjectMngt : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3gObjectMngt, KOVBaseUnknown)

 public:
  // The first object of the representation of that name or, failing one, of that class (as
  // IsA names it; one reference); E_FAIL with null when there is none.
  virtual long GetObjectByName(const KOVUnicodeString& name, KOVBaseUnknown*& object) = 0;
};
KOV_DECLARE_VAR(KOVIL3gObjectMngt);
