#pragma once
// The variables manager: feature flags of the host, by domain and name.
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVUbrVariablesManager {
 public:
  // 1 when the flag of the domain is set, else 0 (also for a null domain or flag).
  static int IsActive(const char* domain, const char* flag);
  // The version of a record of the variables (0 for a record never set). The option is not
  // read.
  static int GetRecordYRVVersion(const char* record, int option);
};
