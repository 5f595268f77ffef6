#pragma once
// The layout settings of an application: a component whose late type is the application's
// name answers it.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIL3dSettings);

class KOV_PLATFORM_API KOVIL3dSettings : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dSettings, KOVBaseUnknown)

 public:
  // Whether a route must stay straight at the ports imported onto it (1) or not (0).
  virtual long GetMaintainStraightOption(unsigned char& on) = 0;
  // The same option for flexible routes.
  virtual long GetFlexibleMaintainStraightOption(unsigned char& on) = 0;
};
KOV_DECLARE_VAR(KOVIL3dSettings);
