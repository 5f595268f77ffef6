#pragma once
// The algorithms of the fluidic applications.
#include "KOVITevWeldAlgo.h"
#include "KOVPlatformExport.h"
#include "KOVResult.h"

class KOV_PLATFORM_API KOVTevFluidicAlgoFactory {
 public:
  // The weld algorithm (one reference); E_FAIL with null when there is none.
  static long GetWeldAlgorithm(KOVITevWeldAlgo*& algorithm);
};
