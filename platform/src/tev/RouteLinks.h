#pragma once
// Route points that stand on parts: a point made on a part's imported port links the part to
// the route, and a point handed from one route to another (a split, a merge) keeps standing on
// what it stood on: the new route's point is a copy of the same source, imported into the new
// route, and takes over the engineering connections made at the old one.
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVISpecObject.h"

namespace KOVStandIn {

class Feature;

// Links the route point to the part when it stands on a part's port; the geometric route calls
// it for every point placed on it.
void LinkPortPointOfRoute(KOVBaseUnknown* point);

// What the route's point at the index stands on, read before it leaves the route.
struct CarriedPoint {
  KOVISpecObject_var point;
  Feature* source = nullptr;  // the copy's source, while the point holds the copy
  KOVBaseUnknown_var sourceOccurrence;
  bool contextual = true;
  bool portPoint = false;
  std::vector<KOVBaseUnknown_var> connections;
};
CarriedPoint TakeRoutePoint(KOVBaseUnknown* route, KOVIL3gGeomRoute* geometry, int index);

// The point at the index of the route made (an occurrence) takes the carried point's place:
// it stands on the same source and takes over the connections the old route had there. The
// caller refreshes the route once its points are all placed.
void PutRoutePoint(const CarriedPoint& carried, KOVBaseUnknown* route, KOVBaseUnknown* made,
                   int index);

}  // namespace KOVStandIn
