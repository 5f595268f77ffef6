#pragma once
// Representation services of the domain.
#include "KOVBaseUnknown.h"

class KOV_PLATFORM_API KOVTevRepServices {
 public:
  // The feature container of the representation (one reference); E_FAIL when it has none.
  static long GetPartContainer(KOVBaseUnknown* representation, KOVBaseUnknown*& container);
};
