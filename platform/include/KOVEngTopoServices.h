#pragma once
// Topology services of the engineering features: their bodies and measures of them.
#include "KOVBody.h"
#include "KOVISpecObject.h"
#include "KOVTopData.h"

class KOV_PLATFORM_API KOVEngTopoServices {
 public:
  // The body of the feature. E_FAIL with an empty body when the feature has no geometry.
  static long GetSpecBody(const KOVISpecObject_var& feature, KOVBody_var& body);
  // The volume of the body (mm3): 0 for points, wires and open shells. E_INVALIDARG for a
  // null body.
  static long GetVolume(KOVBody* body, KOVTopData* topData, double& volume);
};
