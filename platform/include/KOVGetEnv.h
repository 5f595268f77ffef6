#pragma once
#include "KOVPlatformExport.h"

// The value of an environment variable, or null when it is not defined.
KOV_PLATFORM_API const char* KOVGetEnv(const char* name);
