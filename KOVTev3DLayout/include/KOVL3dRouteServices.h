#pragma once
// Route services of the route modeling subsystem. A rigid route has two handles on each end:
// the route point there (node 1 or node n) and the extremity port its application publishes;
// connections are made on ports while route operations work on nodes, so these translate one
// into the other by position. No state.
//
// The extremity ports are the route's ports of kind 2 in its application; a route must have
// exactly two. Positions are compared in global coordinates at 0.001 mm, through the context
// given, else through the route's own occurrence. Every pointer handed out carries a
// reference for the caller.
#include "KOVBaseUnknown.h"
#include "KOVILinkableObject.h"
#include "KOVISpecObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVResult.h"

class ExportedByKOVL3dModeler KOVL3dRouteServices {
 public:
  KOVL3dRouteServices() = delete;

  // The node (1 or the point count) at the extremity port, its point and the port geometry's
  // linkable object. The index is cleared first; the pointers are written on a match only,
  // and no match is S_OK with index 0. E_INVALIDARG for a missing input, a route without
  // points, a port list of another size than two, a port that is none of them or a node that
  // cannot be read; S_FALSE for a route without extremity ports; E_FAIL when a platform step
  // fails.
  static long GetExtremityNodeFromRouteExtremityPort(const KOVBaseUnknown_var& route,
                                                     const KOVBaseUnknown_var& port, int& nodeIndex,
                                                     KOVISpecObject*& point,
                                                     KOVILinkableObject*& portGeometry,
                                                     KOVBaseUnknown* context);
  // The extremity port at the point and its geometry's linkable object, written on a match
  // only. No port there is E_INVALIDARG; the other answers are those of the port-to-node
  // direction.
  static long GetExtremityPortFromRouteExtremityNode(const KOVBaseUnknown_var& route,
                                                     const KOVISpecObject_var& point,
                                                     KOVBaseUnknown*& port,
                                                     KOVILinkableObject*& portGeometry,
                                                     KOVBaseUnknown* context);
};
