#pragma once
// A vertex reference feature: a feature that stands for a vertex of another feature's
// geometry. It goes with the feature it refers to and cannot be deleted on its own.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIMfFvertex);

class KOV_PLATFORM_API KOVIMfFvertex : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIMfFvertex, KOVBaseUnknown)

 public:
  // The feature whose vertex this is (one reference).
  virtual long GetReferencedFeature(KOVBaseUnknown*& feature) = 0;
};
KOV_DECLARE_VAR(KOVIMfFvertex);
