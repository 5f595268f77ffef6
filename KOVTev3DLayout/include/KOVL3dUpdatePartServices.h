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
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVMathDirection.h"
#include "KOVMathLine.h"
#include "KOVMathPoint.h"
#include "KOVMathTransformation.h"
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

  // --- Part move ---
  // Moves the part by the vector (global millimetres) with the network around it: the search
  // below in translation mode, the pipes that absorb the move rewritten, every carried object
  // moved in the context's frame. On return the affected list holds the moved objects followed
  // by the rewritten routes. E_INVALIDARG for an empty part or one the search refuses;
  // otherwise the last move's result (the search's when nothing was moved).
  static long AdjustParts(const KOVBaseUnknown_var& part, const KOVMathVector& move,
                          const KOVListValKOVBaseUnknown_var& excluded,
                          KOVListValKOVBaseUnknown_var& affected,
                          const KOVBaseUnknown_var& context);
  // Applies a search's results: moves the listed objects by the vector (or by the
  // transformation, when one is given: then only the objects move), turns the parts of the
  // part records, rewrites the pipes of the route records (collapsing those listed) and keeps
  // the branch ports of moved branches on their routes. The records stay the caller's.
  // E_INVALIDARG for an empty list; otherwise the last move's result, E_FAIL when none moved.
  static long AdjustParts(const KOVListValKOVBaseUnknown_var& parts,
                          const KOVListPtrKOVBaseUnknown* routeRecords,
                          const KOVListPtrKOVBaseUnknown* partRecords, const KOVMathVector& move,
                          KOVRawCollint& collapse, KOVMathTransformation* transformation,
                          const KOVBaseUnknown_var& context, const int& mode);
  // Walks the connections outward from the part, level by level, and sorts what it meets:
  // objects carried along (affected, in the order met), pipes that absorb the move (route
  // records, KOVL3dAdjustRouteData) and, in an inline move, parts that turn (part records,
  // KOVL3dAdjustNewOrientatationPartData). A null record list is made when a record is added;
  // the lists and their records are then the caller's. Mode: 1 translation, 2 move of an
  // inline part along its run, 3 translation recording every rigid pipe met, 4 rotation about
  // the axis (the excluded list's first object is never entered; the part is listed last);
  // any other value acts as 1. E_INVALIDARG for an empty part, a flexible route, a support or
  // a refused move; E_FAIL when nothing was affected.
  static long GetAllAffectedObjects(const KOVBaseUnknown_var& part, const KOVMathVector& move,
                                    const KOVListValKOVBaseUnknown_var& excluded,
                                    KOVListValKOVBaseUnknown_var& affected,
                                    KOVListPtrKOVBaseUnknown*& routeRecords,
                                    KOVListPtrKOVBaseUnknown*& partRecords, KOVMathVector& axis,
                                    const KOVBaseUnknown_var& context, int mode);
  // Whether the equipment may follow a move: at most two connected objects, all rigid routes,
  // two of them of one application. E_INVALIDARG for an empty equipment (allowed untouched);
  // E_FAIL when the equipment is not connectable or a connected object is no route or has no
  // application name.
  static long IsEquipementAllowedToAdjust(KOVBaseUnknown_var& equipment, unsigned char& allowed);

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
  // --- Part move ---
  // Re-anchors or moves the branch ports of the moved objects that are branches of routes not
  // moved themselves. E_FAIL at the first object whose connections cannot be read.
  static long AdjustBranchPortIfBranchMoved(KOVListValKOVBaseUnknown_var moved,
                                            const KOVMathVector& move);
  // The levels of the search from the frontier on; E_FAIL once nothing is left to examine,
  // E_INVALIDARG when a level met a refusal.
  static long FindAllAffectedObjects(KOVListValKOVBaseUnknown_var& frontier,
                                     const KOVMathVector& move,
                                     const KOVListValKOVBaseUnknown_var& excluded,
                                     KOVListValKOVBaseUnknown_var& affected,
                                     KOVListPtrKOVBaseUnknown*& routeRecords,
                                     KOVListPtrKOVBaseUnknown*& partRecords,
                                     const KOVBaseUnknown_var& context, int mode,
                                     KOVMathDirection* direction, const KOVBaseUnknown_var& moved);
  // Appends the objects connected at the part's ports that are not parallel to the axis,
  // flexible routes aside.
  static long GetStartOfNetworkForRotateAdjust(KOVListValKOVBaseUnknown_var& start,
                                               const KOVBaseUnknown_var& part,
                                               const KOVMathVector& axis,
                                               const KOVBaseUnknown_var& context);
  // Whether the pipe, reached at its first point (side 1) or its last, can take the move by
  // one of its straight segments, and at which point (index, written only then). With an
  // axis, the move of an inline part along it: a visited segment along the move refuses it.
  static long IsPipeAdjustable(const KOVIL3dRoute* route, const KOVMathVector& moveVector,
                               unsigned char& adjustable, int& index,
                               const KOVBaseUnknown_var& context, const int& side,
                               KOVMathDirection* axis);
  // Whether the part turns the run: one port along the direction, another across it, their
  // axes meeting. S_OK then, with the object at the along port, the corner's parameter on the
  // line through the across port and that port's direction; E_FAIL otherwise.
  static long IsThePartChangingRouteDirection(KOVBaseUnknown_var part,
                                              const KOVMathVector& refDirection,
                                              const KOVBaseUnknown_var& context,
                                              KOVBaseUnknown_var& connected, double& parameter,
                                              KOVMathLine& line, KOVMathVector& alignment);
  // Whether the object (a route or a part) is a branch of the route, the route not being in
  // the exclusion list.
  static long CheckIfCurrentPartIsBranch(KOVBaseUnknown_var& object, KOVBaseUnknown_var route,
                                         unsigned char& isBranch,
                                         const KOVListValKOVBaseUnknown_var* excluded);
  // Whether the branch's end now lies on another segment of the main route than the one that
  // begins at the point it refers to; then that segment and the branch points (appended).
  static long CheckIfRefPointNeedsToChange(KOVBaseUnknown_var& branch, KOVBaseUnknown_var main,
                                           unsigned char& needsChange, int& newIndex,
                                           KOVListValKOVBaseUnknown_var& points);

  // For the tests of the private steps.
  friend struct KOVL3dUpdatePartServicesProbe;
};
