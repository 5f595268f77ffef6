#pragma once
// What the layout records and services look up in the model: the part feature and the
// geometric route behind an occurrence, and the points of a route.
#include <vector>

#include "KOVIL3gGeomRoute.h"
#include "KOVISpecObject.h"
#include "KOVMathPoint.h"

namespace KOVStandIn {

// The part feature of an occurrence (the part of its first representation), or null.
KOVISpecObject_var PartFeatureOfOccurrence(KOVBaseUnknown* occurrence);
// The first geometric route feature of the occurrence's part, or null.
KOVIL3gGeomRoute_var GeomRouteOfOccurrence(KOVBaseUnknown* occurrence);
// The route's points in its part's frame: its route points, or for a flexible route that has
// none, the control points of its flexible curve.
long RoutePoints(KOVIL3gGeomRoute* route, std::vector<KOVMathPoint>& points);
// The point features behind RoutePoints, in the same order (no reference added).
std::vector<KOVISpecObject*> RoutePointFeatures(KOVIL3gGeomRoute* route);

}  // namespace KOVStandIn
