#pragma once
// Part services of the domain: features taken out of their part.
#include "KOVISpecObject.h"
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVTevPartServices {
 public:
  // Deletes the feature from the part that aggregates it. E_INVALIDARG for no feature or one
  // the model does not hold; E_FAIL for a vertex reference, which goes with its feature.
  static long RemovePartFeature(KOVISpecObject* feature);
};
