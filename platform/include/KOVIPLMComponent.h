#pragma once
// A PLM component: a product or representation as the PLM layer identifies it.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIPLMComponent);

class KOV_PLATFORM_API KOVIPLMComponent : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPLMComponent, KOVBaseUnknown)

 public:
  virtual long GetPLMIdentifier(KOVUnicodeString& identifier) = 0;
};
KOV_DECLARE_VAR(KOVIPLMComponent);
