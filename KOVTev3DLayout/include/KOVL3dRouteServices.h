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
#include "KOVIL3dRoute.h"
#include "KOVILinkableObject.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVISpecObject.h"
#include "KOVITevRoute.h"
#include "KOVIVrqObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVListValKOVIVrqParm_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVOmbLifeCycleRootsBag.h"
#include "KOVOmxSR.h"
#include "KOVRawCollint.h"
#include "KOVResult.h"
#include "KOVUnicodeString.h"

class KOVL3dPartPositionData;
class KOVL3dPortData;
class KOVL3dRouteNodeData;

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

  // ---- Splitting a route at its extremity points

  // Cuts the route into new routes, one for each run of its points that ends at a point marked
  // "RouteExtremityPoint" (or at its last point), made under the father with the attributes
  // the parameters name, and carries over what hangs on the run: parts, branch ports and
  // connections, branch pipes and the connections of its extremities to other routes. The
  // old route is read, not changed. Each new route is inserted into the roots bag, counted,
  // and appended to the new routes once its ends are imported; the old route's specification
  // is appended to the specifications unless listed. A new route whose making fails on the
  // way is removed again and the walk goes on; the answer is then E_FAIL, so that the caller
  // keeps the old route. An empty parameter list is S_OK with nothing done.
  static long CreateRouteBetweenExtremityPoints(
      const KOVListValKOVBaseUnknown_var& parameters, const KOVBaseUnknown_var& route,
      KOVBaseUnknown* father, KOVIPLMNavOccurrence* activeOccurrence,
      const KOVUnicodeString& application, KOVOmbLifeCycleRootsBag& roots, int& count,
      KOVListValKOVBaseUnknown_var& newRoutes, KOVListValKOVUnicodeString& specifications);
  // needed 1 when one of the points is an extremity point. E_INVALIDARG (needed untouched) for
  // fewer than two points; E_FAIL at an empty point met before an extremity point.
  static long CheckIfNeedToCreateANewRoute(const KOVListValKOVISpecObject_var& points,
                                           unsigned char& needed);

  // ---- Branch pipes and reducers of a new route

  // The branch extremities on the old route's guide curve beyond the start index (and before
  // the end index when above 0) that lie on a segment of the new route: each point-on-curve,
  // its branch route and the new route's segment index. The branch routes list is appended
  // to. A branch whose extremities all move loses its imported copies of the old route's
  // curve and points.
  static long FindBranchPipesToConnectToNewRoute(const KOVIL3dRoute_var& oldRoute,
                                                 const KOVIL3dRoute_var& newRoute, int start,
                                                 int end,
                                                 KOVListValKOVISpecObject_var& branchPoints,
                                                 KOVListValKOVBaseUnknown_var& branchRoutes,
                                                 KOVRawCollint& segments);
  // Re-anchors each listed branch extremity on the new route's guide curve at the point of its
  // segment index, with the distance from that point as its offset, and updates the branches.
  static long ManageBranchPipes(KOVITevRoute* newTevRoute, const KOVIL3dRoute_var& newRoute,
                                const KOVListValKOVISpecObject_var& branchPoints,
                                const KOVListValKOVBaseUnknown_var& branchRoutes,
                                const KOVRawCollint& segments);

 private:
  static long CheckIfOffsetPtFromPartPort(KOVISpecObject_var point, unsigned char& offset);
  static long m_CheckIfDirPtFromPartOrHolePort(KOVISpecObject_var point, unsigned char& result);
  static long m_GetListOfHolePorts(KOVOmxSR<KOVIPLMNavOccurrence> occurrence,
                                   KOVListValKOVBaseUnknown_var& ports);
  static long m_GetPortFromNodeData(KOVL3dRouteNodeData* node, KOVOmxSR<KOVL3dPortData>& port,
                                    KOVOmxQIPtr<KOVIPLMNavOccurrence>& occurrence);
  static long RetrieveAndAppendPartType(KOVIVrqObject_var reference,
                                        KOVListValKOVIVrqParm_var& parameters);

  static long m_ImportPortsOnNewRoute(KOVIL3dRoute_var& oldRoute, KOVIL3dRoute_var& newRoute,
                                      KOVL3dRouteNodeData* firstNode,
                                      KOVL3dRouteNodeData* secondNode,
                                      KOVIPLMNavOccurrence* newOccurrence, int position,
                                      unsigned char mode);
  static long m_ManageHolePortToImport(KOVOmxSR<KOVL3dPortData>& firstPort,
                                       KOVOmxSR<KOVL3dPortData>& secondPort, int position,
                                       KOVOmxSR<KOVIPLMNavOccurrence> partOccurrence,
                                       KOVOmxSR<KOVIPLMNavOccurrence> newOccurrence,
                                       KOVOmxSR<KOVIL3dRoute> route,
                                       KOVOmxSR<KOVL3dPartPositionData>& request);
  static long GetDirectionalPointLength(const KOVIL3dRoute_var& route, const KOVRawCollint& indices,
                                        KOVIVrqParm_var& firstLength,
                                        KOVIVrqParm_var& secondLength);

  static long IsBranchHaveToBeConnectedToNewRoute(const KOVIL3dRoute_var& oldRoute, int start,
                                                  const KOVISpecObject_var& branchPoint,
                                                  unsigned char& connect, int end);
  static long ManageReducerPlacement(const KOVIL3dRoute_var& oldRoute,
                                     const KOVIL3dRoute_var& newRoute);
  static long CreatePortDataAndImport(const KOVIL3dRoute_var& fromRoute,
                                      const KOVIL3dRoute_var& toRoute, int pointIndex,
                                      int nodeIndex);

  // The making of one new route of a split (its steps are told where it is defined).
  struct Split;
  static long BuildNewRoute(Split& split, int start, int& lastExamined);
};
