#pragma once
#include "KOVIPLMNavOccurrence.h"
#include "KOVListValKOVBaseUnknown_var.h"

class KOV_PLATFORM_API KOVPLMNavHelpers {
 public:
  // The root of the occurrence's tree (one reference); the occurrence itself when it is a root.
  static long GetRootOccurrence(KOVIPLMNavOccurrence* occurrence, KOVIPLMNavOccurrence*& root);
  // The representation occurrences under the occurrence, appended in order.
  static long ListRepChildren(KOVIPLMNavOccurrence* occurrence,
                              KOVListValKOVBaseUnknown_var& representations);
};
