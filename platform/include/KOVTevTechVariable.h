#pragma once
// The technological variables of the domain: feature flags that switch behaviours on. The
// stand-in reads a variable from the environment variable of its name: on when it is defined
// with a value other than "0".
#include "KOVPlatformExport.h"
#include "KOVResult.h"
#include "KOVString.h"

class KOV_PLATFORM_API KOVTevTechVariable {
 public:
  // The status: 1 on, 0 off. E_INVALIDARG, status 0, for an empty name.
  static long GetVariableStatus(const KOVString& name, int& status);
};
