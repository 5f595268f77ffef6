#pragma once
// Part services of the domain: the part features of a part, the part that holds a feature and
// the deletion of a feature.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVTevPartServices {
 public:
  // Deletes the feature from the part that aggregates it. E_INVALIDARG for no feature or one
  // the model does not hold; E_FAIL for a vertex reference, which goes with its feature.
  static long RemovePartFeature(KOVISpecObject* feature);
  // The part feature that the element stands under (one reference). E_INVALIDARG for null;
  // E_FAIL with null for an element under no part.
  static long GetPartFromPartElement(KOVBaseUnknown* element, KOVISpecObject*& part);
  // Deletes the feature of the part: it leaves its father, and the features that pointed to
  // it are left without it. E_INVALIDARG for null; E_FAIL for a feature that does not stand
  // under the part, and as the form above for the feature itself.
  static long RemovePartFeature(KOVBaseUnknown* part, KOVBaseUnknown* feature);
};
