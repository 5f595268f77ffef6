#pragma once
// Makes the axis systems of new ports in a part.
#include "KOVBaseUnknown.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"

KOV_DECLARE_IID(KOVIL3dAxisSystemFactory);

class KOV_PLATFORM_API KOVIL3dAxisSystemFactory : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dAxisSystemFactory, KOVBaseUnknown)

 public:
  // A port axis system at the position, its first direction the direction and its third the
  // up vector made orthogonal to it, under the part (one reference). The kind flag 1 makes a
  // two-point port; with an offset point the offset point feature is made too (one
  // reference; null without one). E_FAIL with nothing made for a zero direction.
  virtual long CreatePortAxisSystem(const KOVMathPoint& position, const KOVMathVector& direction,
                                    const KOVMathVector& up, int kind, const KOVMathPoint* offset,
                                    KOVBaseUnknown*& axisSystem, KOVBaseUnknown*& offsetPoint) = 0;
};
KOV_DECLARE_VAR(KOVIL3dAxisSystemFactory);
