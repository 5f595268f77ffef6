#pragma once
// Feature updates of the domain. A failed update gives a negative result; an update can also
// raise a platform error.
#include "KOVISpecObject.h"

class KOV_PLATFORM_API KOVTevSpecUpdate {
 public:
  // Updates the feature alone.
  static long UpdateP(KOVISpecObject* feature, int mode, const KOVUnicodeString& name);
  // Updates the feature together with the features it depends on (its parents).
  static long UpdateSP(KOVISpecObject* feature, int mode, const KOVUnicodeString& name);
};
