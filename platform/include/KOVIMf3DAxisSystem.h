#pragma once
// An axis system feature (origin and three directions, in its part's frame).
#include "KOVBaseUnknown.h"
#include "KOVMathAxis.h"

KOV_DECLARE_IID(KOVIMf3DAxisSystem);

class KOV_PLATFORM_API KOVIMf3DAxisSystem : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIMf3DAxisSystem, KOVBaseUnknown)

 public:
  virtual long GetAxis(KOVMathAxis& axis) = 0;
  virtual long SetAxis(const KOVMathAxis& axis) = 0;
  // The rotation of the axis system about its first direction, as a knowledge parameter
  // (one reference); E_FAIL when it has none.
  virtual long GetRotationParameter(KOVBaseUnknown*& parameter) = 0;
  // The plane component of the number (1: the plane normal to the first direction), to be
  // made a feature (KOVIFeaturize) (one reference). Axis systems without planes answer
  // E_NOTIMPL.
  virtual long GetPlaneComponent(int /*number*/, KOVBaseUnknown*& plane) {
    plane = nullptr;
    return E_NOTIMPL;
  }
};
KOV_DECLARE_VAR(KOVIMf3DAxisSystem);
