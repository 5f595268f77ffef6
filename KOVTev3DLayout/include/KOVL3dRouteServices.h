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
#include "KOVBody.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIL3dRoute.h"
#include "KOVILinkableObject.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVISpecObject.h"
#include "KOVITevRoute.h"
#include "KOVIVrqObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVL3dPortData.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVListValKOVIVrqParm_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVMathDirection.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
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

  // ---- Branches after a bend-radius change

  // Keeps the branches at branch ports of the route where they were along it when the bend
  // radius of its bends changed from before (mm) to after (mm): each one anchored at a bend
  // node gets its offset (metres) changed by what the curve gained or lost between the middle
  // of the bend arc and the straight leg after it. Branches anchored at straight nodes or ends
  // keep theirs. E_FAIL for a route that is no rigid route with points or a branch that cannot
  // be read or corrected (those before it stay corrected); S_OK without branches.
  static long ManageBranchInCaseOfRadiusChange(KOVBaseUnknown_var& route, double after,
                                               double before);

  // ---- Orientation and section queries of routes with a sketched section

  // The inner height, width and wall thickness of the section (dimension kind 3 when the flag
  // is set, else 2), written as soon as they are read, and the section orientation at the
  // point that the duct orientation component gives from the route's points and its sweep's
  // reference orientation. E_FAIL for no route, an index below 1 or past the points, a route
  // of fewer than two points, a section without sizes or a failed step.
  static long GetRouteHeightWidthThicknessAndOrientation(KOVIL3dRoute_var route, int index,
                                                         unsigned char flag, double& height,
                                                         double& width, double& thickness,
                                                         KOVMathVector& orientation);
  // How far a branch port at the position stands off the route's axis (mm): half the width
  // plus the wall where the section at the nearest node is oriented as the sweep's reference,
  // else half the height plus the wall. E_INVALIDARG for no route; E_FAIL when a step fails.
  static long GetOffsetForBranchPort(KOVBaseUnknown* route, const KOVMathPoint& position,
                                     double& offset);
  // The section orientation at the point from the moving frame of the route curve, turned
  // onto the sweep's reference orientation at the curve's start. S_FALSE (output untouched)
  // for a route without a sketched section; E_INVALIDARG for no route or index 0.
  static long GetOrientationAtPointUsingMFA(const KOVIL3dRoute_var& route, const int& index,
                                            KOVMathVector& orientation);
  // The same on the curve of a flexible route reference, at a ratio of its length, from the
  // reference direction. E_INVALIDARG for no reference; every failed step is E_FAIL.
  static long GetOrientationAtPointUsingMFAForFlex(double ratio,
                                                   KOVIFluFlexibleRouteReference_var& reference,
                                                   KOVMathDirection& direction,
                                                   KOVMathVector& orientation);
  // Gives a raceway's geometric route the section orientation and has it rebuilt with it (its
  // default bend radius set away and back). E_FAIL for no route, a route without a default
  // bend radius above 0 or a failed step; what was set before a failing step stays.
  static long SetOrientationDetailsForRaceway(const KOVIL3dRoute_var& route,
                                              KOVMathVector& orientation);

 private:
  friend struct KOVL3dRouteServicesProbe;  // the tests' view of the private helpers
  static long m_GetOrientation(double ratio, KOVBody_var& body, KOVMathDirection& direction,
                               KOVMathVector& orientation);
  // Sets reverse to 1 when the part port's alignment must be reversed to run along the route
  // at the point: for a port of geometry type 2, when it points back at the route point; for
  // type 3, by where its offset point lies.
  static long m_CheckIfToReverseAlignment(KOVIPLMNavOccurrence_var& occurrence,
                                          KOVSmartPtr<KOVL3dPortData>& partPort,
                                          KOVIL3dRoute_var& frameRoute,
                                          KOVIL3dRoute_var& pointRoute, int index, int& reverse);

 public:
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
