#pragma once
// A geometric component of a feature (a plane of an axis system, ...) made a feature of its own.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"

inline constexpr int MfPermanentBody = 1;

KOV_DECLARE_IID(KOVIFeaturize);

class KOV_PLATFORM_API KOVIFeaturize : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIFeaturize, KOVBaseUnknown)

 public:
  // The feature made of the component (one reference), with the given mode.
  virtual long Featurize(int mode, KOVISpecObject*& feature) = 0;
};
KOV_DECLARE_VAR(KOVIFeaturize);
