#pragma once
// Specification services of the engineering features.
#include "KOVBaseUnknown.h"

class KOV_PLATFORM_API KOVEngSpecServices {
 public:
  // S_OK when the feature is of the type or of a type derived from it; E_FAIL when it is
  // not; E_INVALIDARG for a null feature or type.
  static long IsAKindOf(KOVBaseUnknown* feature, const char* type);
};
