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
// The first geometric route feature of the occurrence's part, or null. The route found is
// kept for the part (a part holds one geometric route) and given again while it stays in the
// part, as the platform keeps a part's route at hand.
KOVIL3gGeomRoute_var GeomRouteOfOccurrence(KOVBaseUnknown* occurrence);
// The route's points in its part's frame: its route points, or for a flexible route that has
// none, the control points of its flexible curve.
long RoutePoints(KOVIL3gGeomRoute* route, std::vector<KOVMathPoint>& points);
// The point features behind RoutePoints, in the same order (no reference added).
std::vector<KOVISpecObject*> RoutePointFeatures(KOVIL3gGeomRoute* route);
// One of them, read through the route's index of its points without copying the list: how
// many there are, the feature at the index (from 1; null out of range, no reference added)
// and its coordinates (E_FAIL out of range, or the point's own failure).
int RoutePointCount(KOVIL3gGeomRoute* route);
KOVISpecObject* RoutePointFeature(KOVIL3gGeomRoute* route, int index);
long RoutePointAt(KOVIL3gGeomRoute* route, int index, KOVMathPoint& coordinates);
// What identifies a route point while it lives (null for an object that is no point), and
// whether the point of that key is one of RoutePointFeatures, looked up in the route's index of
// its points; the key is only compared, so a point that went is simply not found.
const void* RoutePointKey(KOVBaseUnknown* point);
bool RouteHoldsPoint(KOVIL3gGeomRoute* route, const void* point);
// The point of that key while it is one of the route's points (no reference added), else null.
KOVBaseUnknown* RoutePointHeld(KOVIL3gGeomRoute* route, const void* point);

}  // namespace KOVStandIn
