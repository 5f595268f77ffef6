#pragma once
// Makes the services of the site reference system.
#include "KOVISrsCoordinateConverter.h"

class KOV_PLATFORM_API KOVSrsInstantiateService {
 public:
  // A new converter (one reference the caller releases).
  static long CreateSrsCoordinateConverter(KOVISrsCoordinateConverter*& converter);
};
