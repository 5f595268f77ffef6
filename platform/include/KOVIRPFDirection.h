/*
 * Declares abstract access to a direction's components, read and written together.
 */
#pragma once
// A direction feature: three components.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIRPFDirection);

class KOV_PLATFORM_API KOVIRPFDirection : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFDirection, KOVBaseUnknown)

 public:
  virtual long GetComponents(double& x, double& y, double& z) = 0;
  // To change one component, pass the other two back as read.
  virtual long SetComponents(double x, double y, double z) = 0;
};
KOV_DECLARE_VAR(KOVIRPFDirection);
