#pragma once
// Services objects of the layout geometry modeler.
#include "KOVIL3gGeometricServices.h"

class KOV_PLATFORM_API KOVL3gServicesFactory {
 public:
  // A new services object with one reference the caller releases.
  static long CreateKOVIL3gGeometricServices(KOVIL3gGeometricServices*& services);
};
