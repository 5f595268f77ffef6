#pragma once
// The reference of a support as the fluid disciplines see it: its definitions, each an origin
// and three planes, in the frame of the support's part, numbered from 1.
#include "KOVBaseUnknown.h"
#include "KOVMathPlane.h"
#include "KOVMathPoint.h"

KOV_DECLARE_IID(KOVIFluSupportReference);

class KOV_PLATFORM_API KOVIFluSupportReference : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIFluSupportReference, KOVBaseUnknown)

 public:
  // E_INVALIDARG for an index with no definition.
  virtual long GetDefinition(int index, KOVMathPoint& origin, KOVMathPlane& first,
                             KOVMathPlane& second, KOVMathPlane& third) = 0;
};
KOV_DECLARE_VAR(KOVIFluSupportReference);
