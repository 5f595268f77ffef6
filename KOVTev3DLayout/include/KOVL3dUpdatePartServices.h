#pragma once
// Static services of the placement update that keep branches and insulations on their routes:
// a branch route or an insulation is tied to a route by reference points (points on the route's
// curve at an offset from a route point), which these services move to another route point
// with the offset recomputed, so that the branch or insulation stays where it was; and the
// pass-throughs to the platform's branch services. No state.
#include "KOVBaseUnknown.h"
#include "KOVIL3dRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrdObject.h"
#include "KOVISpecObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVMathVector.h"

class ExportedByKOVL3dModeler KOVL3dUpdatePartServices {
 public:
  KOVL3dUpdatePartServices() = delete;

  // Re-anchors the listed points on curve (of the branch, or of another object) on the main
  // route's point at the index and recomputes their offsets (metres). isRouteBranch 1: the
  // route point itself becomes the reference and the offset is measured from the middle of the
  // bend there; isOtherObject 1: the route point itself becomes the reference, the branch is
  // not looked at and the points are read in the main route's frame; both 0: the route point
  // is imported into the branch and the offset is the straight distance. E_INVALIDARG, with
  // nothing changed, for a missing or unusable input or an index outside the route's points;
  // E_FAIL when a step fails (the points handled before stay re-anchored; the failing one keeps
  // its old reference and offset). An old reference that nothing points to any more is
  // deleted.
  static long ChangeExtRefOfBranch(KOVBaseUnknown_var& branch, KOVBaseUnknown_var mainRoute,
                                   int& index, KOVListValKOVBaseUnknown_var referencePoints,
                                   unsigned char isRouteBranch, unsigned char isOtherObject);
  // Walks the route's points and moves each branch reference that refers to one of them to
  // the route point that begins the segment now holding it. E_FAIL when a step fails.
  static long CorrectBranchReferencePoints(KOVIL3dRoute_var route);
  // The same for the reference points of the insulations of an insulated route (forward ones
  // on the point that begins their segment, backward ones on the point that ends it). S_OK
  // at once for a route that is not insulated or has no points.
  static long CorrectInsulationReferencePoints(KOVIL3dRoute_var route);

  // The platform's branch services, their arguments and results unchanged: the branch route's
  // points on curve by which it lies on the main route; the main route's point on curve at a
  // branch object's branch port, with the branch point; the move of the branch port.
  static long GetThePtOnCurveOnBranchRoute(KOVBaseUnknown_var branch, KOVBaseUnknown_var mainRoute,
                                           KOVListValKOVBaseUnknown_var& pointsOnCurve);
  static long GetThePtOnCurveOnMainRoute(KOVBaseUnknown_var branch, KOVBaseUnknown_var mainRoute,
                                         KOVBaseUnknown_var third, KOVBaseUnknown_var& pointOnCurve,
                                         KOVISpecObject*& branchPoint);
  static long MoveBranchPort(KOVBaseUnknown_var& branch, KOVBaseUnknown_var route,
                             const KOVMathVector& move);

  // --- Removal ---
  // Readies the model for the deletion of the object, which the caller deletes afterwards:
  // the branch ports a route's ends hold on main routes are removed, an insulated part's
  // connections to its insulations are deleted, the routes and parts around the object are
  // brought up to date (mergeRoutes 1: the routes the part had split are merged again) and the
  // object leaves its spool or group. Best effort: S_OK whatever these steps give;
  // E_INVALIDARG, with nothing done, for no occurrence.
  static long PrepareInstanceRemoval(KOVIPLMNavOccurrence_var& occurrence,
                                     unsigned char mergeRoutes);
  // The same for a selection of at least two objects, strictly: E_INVALIDARG for an empty
  // selection; E_FAIL, with nothing done, for a selection of one object; E_FAIL at the first
  // step that fails (what was done before stays done). Every object of the selection leaves
  // its spool or group, whatever order the update put them in.
  static long PrepareMultiInstanceRemoval(KOVListValKOVBaseUnknown_var& selection,
                                          unsigned char mergeRoutes, unsigned char physicalOption);
  // --- end of removal ---

 private:
  // Removes the main route's branch port at which the branch route's point at the index is
  // built, then cuts that point's links. E_INVALIDARG for no route, product or port, or a
  // main route product that is a reference; E_FAIL when an interface, the point or the PLM
  // port is missing (nothing changed) or a step fails.
  static long DeleteBranchPort(KOVIL3dRoute* branchRoute, KOVIPrdObject_var mainRouteProduct,
                               KOVBaseUnknown_var sourcePort, int pointIndex);
  friend struct KOVL3dUpdatePartServicesRemovalProbe;  // the tests' view of the branch port step

  // Re-anchors one reference point on the route point that begins the segment holding it
  // (nothing changes when that is its anchor already).
  static long ChangeRefToNearestPointForBranch(KOVIL3dRoute_var mainRoute, KOVIL3dRoute_var branch,
                                               KOVISpecObject_var referencePoint,
                                               KOVListValKOVBaseUnknown_var referencePoints,
                                               unsigned char isRigidBranch);
  // For the tests of the private steps.
  friend struct KOVL3dUpdatePartServicesProbe;
};
