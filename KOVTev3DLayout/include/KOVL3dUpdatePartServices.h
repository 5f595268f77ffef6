#pragma once
// Static services of the placement update that keep branches and insulations on their routes:
// a branch route or an insulation is tied to a route by reference points (points on the route's
// curve at an offset from a route point), which these services move to another route point
// with the offset recomputed, so that the branch or insulation stays where it was; and the
// pass-throughs to the platform's branch services. No state.
#include "KOVBaseUnknown.h"
#include "KOVIL3dRoute.h"
#include "KOVISpecObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVRawCollint.h"

class KOVIPLMNavOccurrence;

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

  // --- Pipe rewriting after a move ---
  // Rewrites the pipes of the adjust records (KOVL3dAdjustRouteData) after a part moved by the
  // vector (millimetres, global): the coordinate points on each record's side up to its node
  // index follow the move; mode 2 keeps the node and puts a corner at its moved place (2 and 3
  // make computed points real first); a record whose position (from 1) is in the collapse
  // list has its pipe removed and the two objects it joined connected. Then the offsets of the
  // branches resting on the visited points are corrected. E_INVALIDARG for no record; else the
  // status of the last frame conversion or collapse (E_FAIL when there was none, when a moved
  // position could not be had in the route's frame, or when a computed point made real cannot
  // be read back).
  static long AdjustPipes(const KOVListPtrKOVBaseUnknown* records, const KOVMathVector& move,
                          KOVRawCollint collapse, const KOVBaseUnknown_var& context,
                          const int& mode);
  // -1 when the route's last point is a port point imported from the object's product, else 1.
  static long GetDirectionOfPipe(const KOVIL3dRoute_var& route, const KOVBaseUnknown_var& object,
                                 int& direction);
  // The first interior point, from the start for side 1 and from the end otherwise, that is a
  // coordinate point or a computed point; 0 when there is none.
  static long GetFirstPointCoordNode(KOVIL3dRoute_var& route, int side, int& index);

 private:
  // The kind of a route point around a corner.
  enum NodePointType {
    NodePointNone = -1,
    NodePointPlain = 0,
    NodePointPort = 1,
    NodePointOffset = 2,
    NodePointDirectional = 3,
    NodePointComputed = 4
  };
  // The kinds of the points at index - 2, index - 1, index, index + 1 and index + 2.
  static long GetNewCornerPrvAndNextNodePointSTS(KOVIL3dRoute_var& route, const int& index,
                                                 NodePointType& node, NodePointType& previous,
                                                 NodePointType& beforePrevious, NodePointType& next,
                                                 NodePointType& afterNext);
  // The index at which a corner for the node at the index goes in.
  static long ModifyCreateNewCornersNodeIndex(KOVIL3dRoute_var& route, const int& side,
                                              const int& index, int& newIndex);
  // New corner points at the coordinates (the route's frame), inserted at the index (side 1)
  // or after it (any other side); the vector is not read.
  static long CreateNewCorners(KOVIL3dRoute_var& route, KOVMathPoint* first, KOVMathPoint* second,
                               const KOVMathVector& move, int side, int index);
  // Removes the pipe and connects the two objects it joined to each other.
  static long DisConnectPipeAndConnectParts(KOVIPLMNavOccurrence* pipe);
  // The offsets of the rigid branches (branch ports) and of the branch routes resting on the
  // modified points of the records' routes, corrected by the move's length.
  static long ManageRigidBranchPortPositionOnAffectedPipes(
      const KOVListPtrKOVBaseUnknown*& records, const KOVListValKOVISpecObject_var& modifiedPoints,
      const KOVMathVector& move);
  static long ManageFlexBranchPortPositionOnAffectedPipes(
      const KOVListPtrKOVBaseUnknown*& records, const KOVListValKOVISpecObject_var& modifiedPoints,
      const KOVMathVector& move);
  // For the tests of the pipe rewriting's private steps.
  friend struct KOVL3dPipeRewritingProbe;
  // --- end of pipe rewriting ---

 private:
  // Re-anchors one reference point on the route point that begins the segment holding it
  // (nothing changes when that is its anchor already).
  static long ChangeRefToNearestPointForBranch(KOVIL3dRoute_var mainRoute, KOVIL3dRoute_var branch,
                                               KOVISpecObject_var referencePoint,
                                               KOVListValKOVBaseUnknown_var referencePoints,
                                               unsigned char isRigidBranch);
  // For the tests of the private steps.
  friend struct KOVL3dUpdatePartServicesProbe;
};
