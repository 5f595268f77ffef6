#pragma once
// A feature whose build follows a level of the modeler's algorithms.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIAlgorithmConfiguration);

class KOV_PLATFORM_API KOVIAlgorithmConfiguration : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIAlgorithmConfiguration, KOVBaseUnknown)

 public:
  // The feature is built with the current level of the algorithms from now on.
  virtual long SetCurrentConfiguration() = 0;
};
KOV_DECLARE_VAR(KOVIAlgorithmConfiguration);
