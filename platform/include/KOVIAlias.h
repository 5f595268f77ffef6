#pragma once
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIAlias);

// The name a user sees for an object.
class KOV_PLATFORM_API KOVIAlias : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIAlias, KOVBaseUnknown)

 public:
  virtual KOVUnicodeString GetAlias() = 0;
  virtual void SetAlias(const KOVUnicodeString& alias) = 0;
};
KOV_DECLARE_VAR(KOVIAlias);
