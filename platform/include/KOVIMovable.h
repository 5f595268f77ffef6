#pragma once
// The position of an instance in its father's frame, and of its occurrence in global terms.
#include "KOVBaseUnknown.h"
#include "KOVMathTransformation.h"

KOV_DECLARE_IID(KOVIMovable);

class KOV_PLATFORM_API KOVIMovable : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIMovable, KOVBaseUnknown)

 public:
  // Relative to the other movable's frame, or global when none is given.
  virtual long GetPosition(KOVMathTransformation& position, KOVIMovable* relativeTo = nullptr) = 0;
  virtual long GetAbsPosition(KOVMathTransformation& position) = 0;
  virtual long SetAbsPosition(const KOVMathTransformation& position) = 0;
};
KOV_DECLARE_VAR(KOVIMovable);
