#pragma once
// Route products of the disciplines' factories (RouteProducts.cpp): what their updates do.
#include "specs/Feature.h"

namespace KOVStandIn {

// After an update of the feature: when it is the geometric route of a factory's route
// reference, the reference's two extremity ports are placed at its ends (made the first time).
void FollowRouteEnds(Feature* updated);

}  // namespace KOVStandIn
