#pragma once
#include "KOVITevLifeCycleServices.h"
#include "KOVITevPointServices.h"

class KOV_PLATFORM_API KOVTevServicesFactory {
 public:
  // Each gives a new services object with one reference the caller releases.
  static long CreateKOVITevPointServices(KOVITevPointServices*& services);
  static long CreateKOVITevLifeCycleServices(KOVITevLifeCycleServices*& services);
};
