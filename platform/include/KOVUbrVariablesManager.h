#pragma once
// The variables manager: feature flags of the host, by domain and name.
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVUbrVariablesManager {
 public:
  // 1 when the flag of the domain is set, else 0 (also for a null domain or flag).
  static int IsActive(const char* domain, const char* flag);
};
