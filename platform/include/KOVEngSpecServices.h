#pragma once
// Specification services of the engineering features.
#include "KOVBaseUnknown.h"

class KOV_PLATFORM_API KOVEngSpecServices {
 public:
  // S_OK when the feature is of the type or of a type derived from it; E_FAIL when it is
  // not; E_INVALIDARG for a null feature or type.
  static long IsAKindOf(KOVBaseUnknown* feature, const char* type);
  // The object a feature's spec attribute holds (one reference); E_FAIL with null when the
  // feature has no such attribute.
  static long GetSpecAttr(KOVBaseUnknown* feature, const char* name, KOVBaseUnknown*& value);
  // Sets the feature's unsigned char attribute of the name (made when the feature has none);
  // E_FAIL for no feature or name.
  static long SetSpecAttr(KOVBaseUnknown* feature, const char* name, unsigned char value);
};
