#pragma once
// A feature container: the part's features and the factories that make them, each asked of
// the container by its interface.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIContainer);

class KOV_PLATFORM_API KOVIContainer : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIContainer, KOVBaseUnknown)

 public:
  // How many features the container holds under its part (the part itself not counted).
  virtual int GetFeatureCount() = 0;
};
KOV_DECLARE_VAR(KOVIContainer);
