#pragma once
// The logical (schematic) views of the stand-in: every occurrence of a bound type answers
// KOVITevLogical, with a link to its physical counterpart set by the builder.
#include <string>

#include "KOVBaseUnknown.h"

namespace KOVStandIn {

void BindLogicalInterface(const std::string& type);
// The object's logical view says it is linked (or not) to a physical object; false when the
// object has no logical view of the stand-in.
bool SetPhysicalLink(KOVBaseUnknown* object, bool linked);

}  // namespace KOVStandIn
