#pragma once
// A port of a product, as the product structure publishes it.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIPLMPort);

class KOV_PLATFORM_API KOVIPLMPort : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPLMPort, KOVBaseUnknown)

 public:
  virtual KOVUnicodeString GetPortName() = 0;
  // The product reference that publishes the port (one reference).
  virtual long GetOwner(KOVBaseUnknown*& product) = 0;
};
KOV_DECLARE_VAR(KOVIPLMPort);
