#pragma once
// The algorithm level a feature is built with.
#include "KOVBaseUnknown.h"
#include "KOVSoftwareConfiguration.h"

class KOV_PLATFORM_API KOVMfAlgoConfigServices {
 public:
  // The feature's software configuration (one reference); E_FAIL with null when the feature
  // keeps none (it was never configured).
  static long GetConfiguration(KOVBaseUnknown* feature, KOVSoftwareConfiguration*& configuration);
};
