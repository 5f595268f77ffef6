#pragma once
// Physical-application services of branched networks.
#include "KOVBaseUnknown.h"

class KOV_PLATFORM_API KOVTevPhysAppServices {
 public:
  // The main route occurrence a branch end rests on: the occurrence the end's reference point
  // was imported from (one reference). E_FAIL with null for a point that is no such copy or
  // a missing branch.
  static long GetMainPipeOccFromBranchEndPoint(KOVBaseUnknown* referencePoint,
                                               KOVBaseUnknown* branch,
                                               KOVBaseUnknown*& mainOccurrence);
};
