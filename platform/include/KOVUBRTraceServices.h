#pragma once
#include "KOVPlatformExport.h"

// The platform's report of unexpected failures.
class KOV_PLATFORM_API KOVUBRTraceServices {
 public:
  static void DumpUnexpectedError(const char* category, const char* condition, int line,
                                  const char* method, const char* file);
};
