#pragma once
// The feature flags the variables manager answers, set by the builder for tests.
#include <string>

#include "KOVPlatformExport.h"

namespace KOVStandIn {

// Sets or clears the flag of the domain in the current world; every flag starts cleared.
KOV_PLATFORM_API void SetVariable(const std::string& domain, const std::string& flag, bool active);
// The version the record answers in the current world; every record starts at 0.
KOV_PLATFORM_API void SetRecordVersion(const std::string& record, int version);

}  // namespace KOVStandIn
