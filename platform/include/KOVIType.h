#pragma once
// A knowledge type, known by its name.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIType);

class KOV_PLATFORM_API KOVIType : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIType, KOVBaseUnknown)

 public:
  virtual KOVUnicodeString GetTypeName() = 0;
};
KOV_DECLARE_VAR(KOVIType);
