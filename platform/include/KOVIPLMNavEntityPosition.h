#pragma once
// The position of an occurrence in its father's frame.
#include "KOVBaseUnknown.h"
#include "KOVMathTransformation.h"

KOV_DECLARE_IID(KOVIPLMNavEntityPosition);

class KOV_PLATFORM_API KOVIPLMNavEntityPosition : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPLMNavEntityPosition, KOVBaseUnknown)

 public:
  virtual long GetPosition(KOVMathTransformation& position) = 0;
};
KOV_DECLARE_VAR(KOVIPLMNavEntityPosition);
