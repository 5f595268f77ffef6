#pragma once
// What the connection queries of the connection services and of the connection component
// share: the kind of a port, the place of a point among a route's points and the keeping of a
// node record.
#include "KOVBaseUnknown.h"
#include "KOVIL3dRoute.h"
#include "KOVL3dRouteNodeData.h"

namespace KOVL3d {

// The kind of a port of an object: 0 no route and no PLM port, 1 a route point, 2 a route's
// PLM port of another type, 3 a PLM port of no route, 4 a route's pipe, duct or tray port,
// 5 a point on a curve. E_FAIL for a route's PLM port without its application object.
long PortKind(KOVBaseUnknown* object, KOVBaseUnknown* port, int& kind);

// The first index (from 1) at which the point stands among the route's points; 0 when it is
// none of them. A rigid route answers from its geometric route's index of points; a flexible
// route's points, or a rigid one's when its index cannot be read, are looked at in order.
// E_FAIL for a route without points or a port that is no feature.
long IndexOnRoute(KOVIL3dRoute* route, KOVBaseUnknown* searched, int& index);

// Keeps the node record of a query that succeeded with one; otherwise releases it.
bool TookNodeData(long rc, KOVL3dRouteNodeData*& node);

}  // namespace KOVL3d
