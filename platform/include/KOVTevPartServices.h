#pragma once
// Part services of the domain: the part features of a part and the part that holds a feature.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"

class KOV_PLATFORM_API KOVTevPartServices {
 public:
  // The part feature that the element stands under (one reference). E_INVALIDARG for null;
  // E_FAIL with null for an element under no part.
  static long GetPartFromPartElement(KOVBaseUnknown* element, KOVISpecObject*& part);
  // Deletes the feature of the part: it leaves its father, and the features that pointed to
  // it are left without it. E_INVALIDARG for null; E_FAIL for a feature that does not stand
  // under the part.
  static long RemovePartFeature(KOVBaseUnknown* part, KOVBaseUnknown* feature);
};
