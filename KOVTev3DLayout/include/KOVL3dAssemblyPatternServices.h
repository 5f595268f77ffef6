#pragma once
// The repair of routes and parts that the platform has duplicated or mirrored (assembly
// patterns): the reference mode of a duplicate and the duplicate route's points whose links did
// not survive the copy; before a mirror, whether a route may keep its links and the symmetry
// planes of parts and supports; after it, the mirrored route's geometry. No state.
#include "KOVBaseUnknown.h"
#include "KOVIL3dRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIRPFSpline.h"
#include "KOVISpecObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVListValKOVMathLine.h"
#include "KOVListValKOVMathPoint.h"
#include "KOVMathPlane.h"
#include "KOVMathTransformation.h"
#include "KOVPLMOccurrenceWrapper.h"
#include "KOVRawCollint.h"
#include "KOVResult.h"

class ExportedByKOVL3dModeler KOVL3dAssemblyPatternServices {
 public:
  // Copies the source instance's "V_ReferenceMode" onto the duplicate's and, for two routes,
  // repairs the duplicate's points. S_OK, also for a part or routes of different point counts;
  // a failed repair step of a route is reported.
  static long DuplicateRelatedPostProcessing(const KOVPLMOccurrenceWrapper& source,
                                             KOVPLMOccurrenceWrapper& duplicate);
  // Makes real the points the duplicate's isolated directional points refer to and replaces
  // each isolated point by a coordinate point at the source point's place.
  static long ResolveIsolatedNodePoints(const KOVPLMOccurrenceWrapper& source,
                                        KOVPLMOccurrenceWrapper& duplicate);
  // 1: the duplicate reuses the source's reference; 0: it gets a new one made from it.
  static long GetRefRuleStatusForPart(const KOVPLMOccurrenceWrapper& occurrence, int& status);
  static long GetRefRuleStatusForRoute(const KOVPLMOccurrenceWrapper& occurrence, int& status);
  // Carries a mirrored copy's geometry through the mirror, from the source's frame into the
  // frame of the copy's father: a rigid copy's coordinate and parallel points and orientation
  // vector, a flexible copy's control points, tangents and local slack. S_OK when at least one
  // point of a rigid copy was written, else S_FALSE; E_FAIL when the father cannot be moved;
  // the failure of a flexible mirror or of a rigid copy's branch ports (a copy without any is
  // no failure).
  static long ManageReflection(const KOVPLMOccurrenceWrapper& source, KOVPLMOccurrenceWrapper& copy,
                               const KOVMathTransformation& mirror);
  // Carries the branch points of a mirrored rigid copy's branch ports through M (the source's
  // position, the mirror, the inverse of the copy father's position): each branch point on the
  // route curve gets its own reference point carried, each branch point on a branch plane its
  // offsets "Length_H" and "Length_V" and its directions from the copy's plane. E_FAIL for
  // missing routes, containers or factories, a failed collection, unequal or empty lists of
  // branch-plane features, or a source branch point on the curve without reference point.
  static long ManageBranchPortsOnRigidRoute(KOVIPLMNavOccurrence_var& source,
                                            KOVIPLMNavOccurrence_var& copy,
                                            const KOVMathTransformation& carry);
  // Whether the route may be mirrored with its links (decision 1) or not (0): not when a main
  // route it branches from, a master route it runs parallel to (with
  // "KeepParallelLinksAfterSymmetry" defined), or a part, support or flagged entity it is
  // connected to is not in the selection. E_INVALIDARG for an invalid wrapper; E_FAIL for no
  // route, no connection interface, a failed query or no connection, all with the decision 1.
  static long GetMirrorOperationRelatedDecision(const KOVPLMOccurrenceWrapper& route,
                                                const KOVListValKOVBaseUnknown_var& selection,
                                                unsigned char& decision);
  // The plane the part's ports lie in, carried by the positions above the part and given in
  // the frame of the part's occurrence. E_INVALIDARG for an invalid wrapper; E_FAIL without
  // an occurrence, a discipline marker that says yes, a port selection, planar ports, or a
  // frame of the part's occurrence (the plane is left as it was).
  static long GetSymmetryPlane(const KOVPLMOccurrenceWrapper& part, KOVMathPlane& plane);
  // The plane through the origin of the support reference's first definition and the
  // origin's projections on that definition's second and third planes. E_INVALIDARG for an
  // invalid wrapper; E_FAIL when the reference or its definition is missing or the three
  // points give no plane (the plane is left as it was).
  static long GetSymmetryPlaneForSupport(const KOVPLMOccurrenceWrapper& support,
                                         KOVMathPlane& plane);

 private:
  friend struct KOVL3dAssemblyPatternServicesProbe;  // the tests' view of the helpers

  // The repair of ResolveIsolatedNodePoints; repairing tells that it reached the points of two
  // routes of one point count (a part, or routes that cannot be compared, are left alone).
  static long RepairDuplicateRoute(const KOVPLMOccurrenceWrapper& source,
                                   KOVPLMOccurrenceWrapper& duplicate, bool& repairing);
  static long GetRouteNodeStatus(const KOVPLMOccurrenceWrapper& source,
                                 const KOVPLMOccurrenceWrapper& duplicate, KOVRawCollint& kept,
                                 KOVRawCollint& isolated, KOVRawCollint& computed);
  static long CheckIfParallelPointIsIsolated(const KOVBaseUnknown_var& point,
                                             unsigned char& isolated, KOVBaseUnknown_var& context);
  // The routes at the route's two ends that it branches from (appended, first end first).
  static long CheckIfBranchAndGetMainRoutes(KOVIPLMNavOccurrence_var& occurrence,
                                            unsigned char& byPort, unsigned char& onCurve,
                                            KOVListValKOVBaseUnknown_var& mainRoutes);
  // Whether the route has parallel points and each examined one's master route is selected.
  static long CheckIfParallelMasterRouteAreProcessed(const KOVIL3dRoute_var& route,
                                                     const KOVListValKOVBaseUnknown_var& selection,
                                                     unsigned char& parallel,
                                                     unsigned char& processed);
  // The flexible share of ManageReflection: the control points carried, their tangents
  // rebuilt and their local slack copied.
  static long ManageFlexiblePipe(KOVIPLMNavOccurrence_var& source, KOVIPLMNavOccurrence_var& copy,
                                 const KOVMathTransformation& mirror,
                                 KOVISpecObject_var& copyCurve);
  static long UpdateCurveTangentAtPosition(int index, KOVIRPFSpline_var& source,
                                           KOVIRPFSpline_var& copy, KOVBaseUnknown* context,
                                           const KOVMathTransformation& carry);
  // The branch-plane features of the route's branch ports, found by name in each branch
  // port's geometric set.
  static long GetAllRigidBranchPlanePtInRoute(KOVIPLMNavOccurrence_var& route,
                                              KOVListValKOVISpecObject_var& planePoints,
                                              KOVListValKOVISpecObject_var& normalPlanes,
                                              KOVListValKOVISpecObject_var& pointsOnCurve);
  // ManageBranchPortsOnRigidRoute; withoutBranchPorts tells that neither route has any.
  static long CarryBranchPorts(KOVIPLMNavOccurrence_var& source, KOVIPLMNavOccurrence_var& copy,
                               const KOVMathTransformation& carry, bool& withoutBranchPorts);
  static long CopySlackStatus(KOVIL3dRoute_var& source, KOVIL3dRoute_var& copy);
  static long _CheckIfPlaner(KOVListValKOVMathPoint& points, KOVListValKOVMathLine& firstLines,
                             KOVListValKOVMathLine& secondLines, unsigned char& planar,
                             KOVMathPlane& plane);
};
