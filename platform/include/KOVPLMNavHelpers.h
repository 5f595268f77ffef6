#pragma once
#include "KOVIPLMNavOccurrence.h"

class KOV_PLATFORM_API KOVPLMNavHelpers {
 public:
  // The root of the occurrence's tree (one reference); the occurrence itself when it is a root.
  static long GetRootOccurrence(KOVIPLMNavOccurrence* occurrence, KOVIPLMNavOccurrence*& root);
};
