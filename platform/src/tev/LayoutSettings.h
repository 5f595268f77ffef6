#pragma once
// The layout settings each application answers through KOVIL3dSettings, set by the builder.
#include <string>

#include "KOVPlatformExport.h"

namespace KOVStandIn {

// The maintain-straight options of the application in the current world; both start off.
KOV_PLATFORM_API void SetMaintainStraight(const std::string& application, bool general,
                                          bool flexible);

}  // namespace KOVStandIn
