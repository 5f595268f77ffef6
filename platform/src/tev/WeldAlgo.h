#pragma once
// The technologies the stand-in's weld algorithm answers, set by the builder.
#include <string>

#include "KOVBaseUnknown.h"

namespace KOVStandIn {

void SetConnectionTechnology(KOVBaseUnknown* connection, const std::string& technology);
void SetTechnologyBetween(KOVBaseUnknown* first, KOVBaseUnknown* second,
                          const std::string& technology);

}  // namespace KOVStandIn
