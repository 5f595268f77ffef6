// The branch and insulation reference services of the update-part services: re-anchoring the
// points on curve that tie a branch route, or an insulation, to a route point, with the offset
// recomputed so that they stay where they are; and the pass-throughs to the platform's branch
// services.
#include "KOVL3dUpdatePartServices.h"

#include "KOVFluBranchServices.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3dInsulationRoute.h"
#include "KOVIL3gGeomComputedPoint.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPLMProducts.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIStructureAnalyse.h"
#include "KOVIVrqParm.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dUpdateManager.h"
#include "KOVMathLine.h"
#include "KOVTevProdServices.h"

using KOVL3d::Adopt;
using KOVL3d::Guarded;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

// The coordinates of the route's point at the index, in the point's own frame, then through
// the context when one is given (a context without a position leaves them as they are).
long RoutePointCoordinates(KOVIL3dRoute* route, int index, KOVBaseUnknown* context,
                           KOVMathPoint& coordinates) {
  // BendOffset asks for the indices on both sides of its anchor, and so relies on an index off the
  // route, such as 0, ending in E_FAIL here rather than in coordinates.
  const KOVISpecObject_var point = KOVL3d::PointAt(route, index);
  if (point == NULL_var || FAILED(KOVL3dGeometryServices::GetMathPoint(point, coordinates)))
    return E_FAIL;
  if (context)
    KOVL3dGeometryServices::ConvertLocalToGlobal(coordinates, context, coordinates);
  return S_OK;
}

// The offset (millimetres) of the position X from the anchor A at the index, measured from the
// middle of the bend there: forward along the segment that begins at the anchor, backward
// along the one that ends there. A straight distance where the route has no point on the other
// side; E_FAIL when the point the offset runs along, a radius or a line cannot be had, or the
// bend does not fit in a way the rule knows.
long BendOffset(KOVIL3dRoute* route, int index, const KOVMathPoint& anchor,
                const KOVMathPoint& position, bool forward, bool computed, KOVBaseUnknown* context,
                double& offset) {
  KOVMathPoint previous, next;
  // The neighbours are read through the same context that the caller used for the anchor and the
  // position. All four must be in one frame, or the distances below mean nothing; a null context
  // means the points' own coordinates.
  const bool hasPrevious = SUCCEEDED(RoutePointCoordinates(route, index - 1, context, previous));
  const bool hasNext = SUCCEEDED(RoutePointCoordinates(route, index + 1, context, next));
  // Forward needs the next point and backward the previous one, since the offset runs along that
  // segment.
  if (forward ? !hasNext : !hasPrevious)
    return E_FAIL;
  // At an end of the route there is no bend to measure from. An anchor at (0, 0, 0) and a position
  // at (300, 0, 0) give 300.
  if (forward ? !hasPrevious : !hasNext) {
    offset = anchor.DistanceTo(position);
    return S_OK;
  }
  double radius = 0.0;
  // A radius set on the point itself goes before the route's default; the default is read only
  // when the first call fails.
  if (FAILED(route->GetPointRadius(index, radius)) && FAILED(route->GetDefaultRadius(radius)))
    return E_FAIL;
  // Two coinciding points give a segment without a direction, so they are refused before the lines
  // are built from them.
  if (previous.DistanceTo(anchor) <= 0.0 || anchor.DistanceTo(next) <= 0.0)
    return E_FAIL;
  const KOVMathLine incoming(previous, anchor), outgoing(anchor, next);
  KOVMathPoint tangentIn, tangentOut;
  double arc = 0.0;
  const unsigned char mode = computed ? 1 : 0;
  const auto status = KOVL3dMathServices::CheckTurnRadius(incoming, outgoing, radius, tangentIn,
                                                          tangentOut, mode, &arc);
  // The offset is the straight part from the tangent point plus half the arc. For a right-angle
  // bend of radius 100 the tangent point lies 100 from the anchor and the arc is about 157.08
  // long, so a position 500 along the segment gives 400 + 78.54 = 478.54. A turn that does not fit
  // is measured from the anchor itself, which gives 500.
  if (status == KOVL3dMathServices::KOVL3dTurnFits)
    offset = position.DistanceTo(forward ? tangentOut : tangentIn) + 0.5 * arc;
  else if (status == KOVL3dMathServices::KOVL3dTurnDoesNotFit)
    offset = anchor.DistanceTo(position);
  else
    return E_FAIL;
  return S_OK;
}

// The answer is handed to BendOffset, which passes it to CheckTurnRadius as the mode.
bool IsComputed(const KOVISpecObject_var& point) {
  return Query<KOVIL3gGeomComputedPoint>(point) != NULL_var;
}

// The source feature of an imported feature (its copy's origin one import back), held.
KOVISpecObject_var ImportSource(KOVBaseUnknown* feature, KOVBaseUnknown* context) {
  KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
  // The return code is not tested: the three pointers start as null, so a read that yields no
  // source ends as a null handle, which the caller must check.
  KOVTevProdServices::GetImportFeatureSourceShallow(feature, product, source, sourceProduct, 0, 0,
                                                    context);
  const KOVBaseUnknown_var heldProduct = Adopt(product), heldSource = Adopt(source),
                           heldSourceProduct = Adopt(sourceProduct);
  return KOVISpecObject_var(heldSource.get());
}

// The first index at which the geometric route holds the point, 0 when none.
int AnchorIndex(const KOVIL3gGeomRoute_var& geometry, const KOVISpecObject_var& point) {
  // A route may hold one point at several indices; the first listed is taken. Indices count from
  // 1, so 0 is free to mean "not on this route" and differs from each real segment it is compared
  // with.
  KOVRawCollint indices;
  if (geometry == NULL_var || point == NULL_var ||
      FAILED(geometry->GetIndicesOfPoint(point, indices)) || indices.Size() < 1)
    return 0;
  return indices[1];
}

}  // namespace

// ---------------------------------------------------------------- re-anchoring

long KOVL3dUpdatePartServices::ChangeExtRefOfBranch(KOVBaseUnknown_var& branch,
                                                    KOVBaseUnknown_var mainRoute, int& index,
                                                    KOVListValKOVBaseUnknown_var referencePoints,
                                                    unsigned char isRouteBranch,
                                                    unsigned char isOtherObject) {
  if (mainRoute == NULL_var || referencePoints.Size() < 1)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var mainOccurrence = Query<KOVIPLMNavOccurrence>(mainRoute);
  const KOVIL3dRoute_var main = Query<KOVIL3dRoute>(mainRoute);
  if (mainOccurrence == NULL_var || main == NULL_var)
    return E_INVALIDARG;
  KOVIPLMNavOccurrence_var branchOccurrence;
  // For another object no branch occurrence is needed and the handle stays null. That holds
  // together because the two later uses of it, the import and the points' context, are both
  // bypassed for that flag.
  if (isOtherObject != 1) {
    branchOccurrence = Query<KOVIPLMNavOccurrence>(branch);
    const KOVIL3dRoute_var branchRoute = Query<KOVIL3dRoute>(branch);
    KOVISpecObject_var branchGeometry;
    if (branchOccurrence == NULL_var || branchRoute == NULL_var ||
        FAILED(branchRoute->GetGeomRoute(branchGeometry)) || branchGeometry == NULL_var)
      return E_INVALIDARG;
  }
  // The first point is checked ahead of the loop because its present reference is the one that may
  // be deleted at the end. The other points are checked when their turn comes.
  const KOVIRPFPointOnCurve_var firstPoint = Query<KOVIRPFPointOnCurve>(referencePoints[1]);
  if (firstPoint == NULL_var || Query<KOVISpecObject>(referencePoints[1]) == NULL_var)
    return E_INVALIDARG;
  // This handle must be taken now: the loop gives the first point a new reference, after which the
  // old one could no longer be found through it.
  KOVISpecObject_var oldReference;
  if (FAILED(firstPoint->GetReferencePoint(Into(oldReference))))
    return E_INVALIDARG;
  if (oldReference == NULL_var)
    return E_INVALIDARG;

  int count = 0;
  if (FAILED(main->GetNumberOfPoints(count)) || count < 1)
    return E_FAIL;
  // The index counts from 1 to the number of points, and names the point of the main route that
  // becomes the new anchor.
  if (index < 1 || index > count)
    return E_INVALIDARG;
  const KOVISpecObject_var routePoint = KOVL3d::PointAt(main, index);
  if (routePoint == NULL_var)
    return E_FAIL;

  // One new reference serves the whole list.
  KOVISpecObject_var newReference;
  // With either flag set, the points refer straight to the main route's own point. Otherwise they
  // get a copy of it imported into the branch, and the copy's source leads back to the route,
  // which is what ImportSource follows later.
  if (isRouteBranch == 1 || isOtherObject == 1) {
    newReference = routePoint;
  } else {
    const KOVIPLMProducts_var from = Query<KOVIPLMProducts>(mainOccurrence);
    const KOVIPLMProducts_var to = Query<KOVIPLMProducts>(branchOccurrence);
    const unsigned char one = 1, zero = 0;
    KOVBaseUnknown_var imported;
    const long rc = KOVTevProdServices::Import(routePoint, branchOccurrence, 2, Into(imported),
                                               from, to, one, zero, zero, zero);
    if (FAILED(rc) || imported == NULL_var)
      return E_FAIL;
    newReference = Query<KOVISpecObject>(imported);
  }
  if (newReference == NULL_var)
    return E_FAIL;

  // The points on curve are read in the frame of the object that holds them: the main route for
  // another object, the branch otherwise. The anchor is converted through the main route in both
  // cases, so that the two positions can be compared.
  KOVBaseUnknown* const pointsContext = isOtherObject == 1
                                            ? static_cast<KOVBaseUnknown*>(mainOccurrence.get())
                                            : static_cast<KOVBaseUnknown*>(branchOccurrence.get());
  // Each point is changed on its own. When one fails, the points before it in the list keep their
  // new reference, and the old reference is not deleted.
  for (const KOVBaseUnknown_var& entry : referencePoints) {
    const KOVIRPFPointOnCurve_var onCurve = Query<KOVIRPFPointOnCurve>(entry);
    const KOVISpecObject_var feature = Query<KOVISpecObject>(entry);
    if (onCurve == NULL_var || feature == NULL_var)
      return E_INVALIDARG;
    KOVMathPoint anchor, position;
    if (FAILED(KOVL3dGeometryServices::GetMathPoint(routePoint, anchor)) ||
        FAILED(KOVL3dGeometryServices::GetMathPoint(feature, position)))
      return E_FAIL;
    KOVL3dGeometryServices::ConvertLocalToGlobal(anchor, mainOccurrence, anchor);
    KOVL3dGeometryServices::ConvertLocalToGlobal(position, pointsContext, position);

    // The offset parameter and the new offset are had before the reference changes, so that a
    // point never moves to its new reference with its old offset.
    KOVIVrqParm_var offsetParameter;
    if (FAILED(onCurve->GetOffsetParameter(Into(offsetParameter))))
      return E_FAIL;
    if (offsetParameter == NULL_var)
      return E_FAIL;
    // The straight distance is the offset unless isRouteBranch is 1; then BendOffset replaces it
    // with the length from the middle of the bend. It measures forward because the index is that
    // of the point where the segment begins, and it gets the main occurrence so that the
    // neighbours are converted like the anchor.
    double offset = anchor.DistanceTo(position);
    if (isRouteBranch == 1 && FAILED(BendOffset(main, index, anchor, position, true,
                                                IsComputed(routePoint), mainOccurrence, offset)))
      return E_FAIL;

    // The reference and the offset change together: when either cannot be set, the point goes
    // back to the reference and offset it had.
    KOVISpecObject_var previousReference;
    // This is the reference of the point in hand, which may differ from oldReference, the first
    // point's.
    onCurve->GetReferencePoint(Into(previousReference));
    // The number is copied out here because the valuation below overwrites the same parameter, and
    // the way back needs the old value.
    const double previousOffset = offsetParameter->Value();
    // Offsets are worked out in millimetres and stored in metres, so 478.54 is valuated as
    // 0.47854. The parameter is valuated first and then handed back to the point, and a failure in
    // any of the three steps counts as a failure of the whole.
    const long set = KOVL3d::GuardedOrUndone(
        [&]() -> long {
          // A valuation that fails would leave the point at the new reference with its old
          // offset, somewhere else along the curve.
          if (FAILED(onCurve->SetReferencePoint(newReference)) ||
              FAILED(offsetParameter->Valuate(offset / 1000.0)))
            return E_FAIL;
          return FAILED(onCurve->SetOffsetParameter(offsetParameter)) ? E_FAIL : S_OK;
        },
        [&] {
          // A point whose former reference could not be read keeps the present one, since null is
          // never set; its offset is still put back.
          if (previousReference != NULL_var)
            onCurve->SetReferencePoint(previousReference);
          offsetParameter->Valuate(previousOffset);
          onCurve->SetOffsetParameter(offsetParameter);
        });
    if (FAILED(set))
      return E_FAIL;
  }

  // The first point's old reference goes once nothing points to it any more.
  const KOVIStructureAnalyse_var analyse = Query<KOVIStructureAnalyse>(oldReference);
  if (analyse == NULL_var)
    return E_FAIL;
  return Guarded(S_OK, [&]() -> long {
    KOVListValKOVBaseUnknown_var pointing;
    analyse->GetPointingFeatures(pointing, "KOVBaseUnknown");
    // A reference that some feature still points to is kept, and that is a success. This happens
    // for instance when another point on curve outside the given list uses it.
    if (pointing.Size() > 0)
      return S_OK;
    KOVITevLifeCycleServices_var lifeCycle;
    if (!KOVL3d::EnsureLifeCycle(lifeCycle))
      return E_FAIL;
    const KOVISpecObject_var doomed = Query<KOVISpecObject>(oldReference);
    if (doomed == NULL_var)
      return E_FAIL;
    lifeCycle->DeleteFeature(doomed);
    return S_OK;
  });
}

long KOVL3dUpdatePartServices::ChangeRefToNearestPointForBranch(
    KOVIL3dRoute_var mainRoute, KOVIL3dRoute_var branch, KOVISpecObject_var referencePoint,
    KOVListValKOVBaseUnknown_var referencePoints, unsigned char isRigidBranch) {
  if (mainRoute == NULL_var || branch == NULL_var || referencePoint == NULL_var)
    return E_FAIL;
  const KOVIL3gGeomRoute_var geometry = KOVL3d::GeometryOf(mainRoute);
  KOVMathPoint position;
  if (geometry == NULL_var ||
      FAILED(KOVL3dGeometryServices::GetMathPoint(referencePoint, position)))
    return E_FAIL;
  const KOVIRPFPointOnCurve_var onCurve = Query<KOVIRPFPointOnCurve>(referencePoint);
  if (onCurve == NULL_var)
    return E_INVALIDARG;
  KOVISpecObject_var reference;
  if (FAILED(onCurve->GetReferencePoint(Into(reference))))
    return E_FAIL;
  if (reference == NULL_var)
    return E_INVALIDARG;
  // A rigid branch refers to the route's own point, which can be looked up directly. A branch
  // route refers to an imported copy, which the geometric route does not hold, so its source is
  // looked up instead.
  const KOVISpecObject_var source =
      isRigidBranch == 1 ? reference : ImportSource(reference, mainRoute);
  if (source == NULL_var)
    return E_INVALIDARG;
  // A source the geometric route holds nowhere has no anchor of its own: any segment moves it.
  const int anchor = AnchorIndex(geometry, source);
  int segment = 0;
  if (FAILED(mainRoute->GetSelectedSegment(mainRoute, position, segment, nullptr)))
    return E_FAIL;
  // A segment has the index of the point it begins at, so the two numbers can be compared. With
  // the source at 2 and the position on segment 2 nothing is done; on segment 3 the points are
  // re-anchored to point 3.
  if (segment == anchor)
    return S_OK;
  // ChangeExtRefOfBranch takes the branch by non-const reference, hence a local handle that is not
  // const.
  KOVBaseUnknown_var branchObject(branch.get());
  const KOVBaseUnknown_var mainObject(mainRoute.get());
  // The rigid flag goes in as isRouteBranch. A rigid branch is therefore tied to the route's own
  // point with the offset measured through the bend, while a branch route gets an imported point
  // and the straight distance.
  return FAILED(ChangeExtRefOfBranch(branchObject, mainObject, segment, referencePoints,
                                     isRigidBranch, 0))
             ? E_FAIL
             : S_OK;
}

long KOVL3dUpdatePartServices::CorrectBranchReferencePoints(KOVIL3dRoute_var route) {
  KOVListValKOVISpecObject_var points;
  if (route == NULL_var || FAILED(route->GetAllPoints(points)))
    return E_FAIL;
  KOVL3dUpdateManager manager;
  // The points are walked in the list taken at the start. Each one is checked twice, first for
  // branch routes and then for rigid branches.
  const int count = points.Size();
  for (int i = 1; i <= count; ++i) {
    const KOVISpecObject_var point = points[i];
    if (point == NULL_var)
      return E_FAIL;
    unsigned char found = 0;
    KOVListValKOVBaseUnknown_var references, branches;
    if (FAILED(manager.CheckIfPtIsReferredByBranch(route, point, found, references, branches,
                                                   nullptr)))
      return E_FAIL;
    // The two lists are not matched by position here; which references belong to which branch is
    // worked out below from the branch's own points.
    if (found == 1 && references.Size() > 0 && branches.Size() > 0) {
      // The branch list names a branch once per point on curve: each branch is handled once.
      KOVListValKOVBaseUnknown_var handled;
      for (const KOVBaseUnknown_var& branchObject : branches) {
        if (handled.Locate(branchObject))
          continue;
        handled.Append(branchObject);
        const KOVIL3dRoute_var branch = Query<KOVIL3dRoute>(branchObject);
        KOVListValKOVISpecObject_var branchPoints;
        if (branch == NULL_var || FAILED(branch->GetAllPoints(branchPoints)))
          return E_FAIL;
        // Collects the references that are also points of this branch, compared by identity and
        // not by coordinates. The inner loop stops at the first match, so a reference goes in once
        // even if the branch holds the point twice.
        KOVListValKOVBaseUnknown_var selection;
        for (const KOVBaseUnknown_var& reference : references) {
          const KOVISpecObject_var feature = Query<KOVISpecObject>(reference);
          if (feature == NULL_var)
            return E_FAIL;
          for (const KOVISpecObject_var& branchPoint : branchPoints)
            if (KOVComCmp(branchPoint, feature)) {
              selection.Append(reference);
              break;
            }
        }
        KOVISpecObject_var chosen;
        // A single reference is taken wherever it lies on the branch. Among several, the first in
        // the list that is an end of the branch is taken: with branch points A, M, B and the
        // references M and B, B is chosen.
        if (selection.Size() == 1) {
          chosen = Query<KOVISpecObject>(selection[1]);
        } else if (selection.Size() > 1) {
          const KOVISpecObject_var firstPoint = KOVL3d::PointAt(branch, 1);
          const KOVISpecObject_var lastPoint = KOVL3d::PointAt(branch, branchPoints.Size());
          if (firstPoint == NULL_var || lastPoint == NULL_var)
            return E_FAIL;
          for (const KOVBaseUnknown_var& candidate : selection)
            if (KOVComCmp(candidate, firstPoint) || KOVComCmp(candidate, lastPoint)) {
              chosen = Query<KOVISpecObject>(candidate);
              break;
            }
        }
        // A branch none of whose points is a reference, or whose references are none of its
        // ends, has nothing to re-anchor here.
        if (chosen == NULL_var)
          continue;
        // The chosen point alone decides the segment, but the whole selection is re-anchored to
        // it, so the references of one branch stay on one anchor.
        if (FAILED(ChangeRefToNearestPointForBranch(route, branch, chosen, selection, 0)))
          return E_FAIL;
      }
    }

    // The same variables serve the second check, so the branch routes' results must be cleared
    // before it.
    found = 0;
    references.RemoveAll();
    branches.RemoveAll();
    if (FAILED(manager.CheckIfPtIsReferredByRigidBranch(route, point, found, references, branches,
                                                        nullptr)))
      return E_FAIL;
    // Here the lists are parallel, reference k belonging to branch k, so unequal lengths cannot be
    // used and the point is passed over without an error.
    if (found == 1 && references.Size() > 0 && references.Size() == branches.Size()) {
      for (int k = 1; k <= references.Size(); ++k) {
        const KOVIL3dRoute_var branch = Query<KOVIL3dRoute>(branches[k]);
        const KOVISpecObject_var reference = Query<KOVISpecObject>(references[k]);
        if (branch == NULL_var || reference == NULL_var)
          return E_FAIL;
        // Each reference goes in a list of its own, so that each rigid branch finds its own
        // segment and none is moved along with another's point.
        KOVListValKOVBaseUnknown_var alone;
        alone.Append(references[k]);
        if (FAILED(ChangeRefToNearestPointForBranch(route, branch, reference, alone, 1)))
          return E_FAIL;
      }
    }
  }
  return S_OK;
}

long KOVL3dUpdatePartServices::CorrectInsulationReferencePoints(KOVIL3dRoute_var route) {
  if (route == NULL_var)
    return E_FAIL;
  const KOVIL3gGeomRoute_var geometry = KOVL3d::GeometryOf(route);
  KOVListValKOVISpecObject_var points;
  if (geometry == NULL_var || FAILED(route->GetAllPoints(points)))
    return E_FAIL;
  const KOVIL3dInsulatedRoute_var insulated = Query<KOVIL3dInsulatedRoute>(route);
  // A route that cannot carry insulation has nothing to correct, which is a success and not an
  // error.
  if (insulated == NULL_var || points.Size() < 1)
    return S_OK;
  const int count = points.Size();
  for (int i = 1; i <= count; ++i) {
    // These are declared inside the loop so that each route point starts with empty lists, and the
    // releaser below runs at the end of each turn, the early continue included.
    unsigned char found = 0;
    KOVListPtrKOVBaseUnknown insulations, references;
    KOVRawCollint sides;
    // Each entry of the two pointer lists holds a reference: released on every way out.
    struct Releaser {
      KOVListPtrKOVBaseUnknown& first;
      KOVListPtrKOVBaseUnknown& second;
      // The releaser is declared after the lists and so destroyed before them, while their entries
      // can still be read. Null entries are skipped.
      ~Releaser() {
        for (KOVListPtrKOVBaseUnknown* list : {&first, &second})
          for (int k = 1; k <= list->Size(); ++k)
            if ((*list)[k])
              (*list)[k]->Release();
      }
    } releaser{insulations, references};
    // Position j in the three lists describes one insulation end: the insulation, its point on
    // curve and the side it lies on. The sizes must agree before they are indexed together.
    if (FAILED(
            insulated->ListInsulationsAtPoint(i, route, found, insulations, references, sides)) ||
        insulations.Size() != references.Size() || insulations.Size() != sides.Size())
      return E_FAIL;
    if (found != 1)
      continue;
    for (int j = 1; j <= insulations.Size(); ++j) {
      const KOVIL3dInsulationRoute_var insulation = Query<KOVIL3dInsulationRoute>(insulations[j]);
      const KOVISpecObject_var referencePoint = Query<KOVISpecObject>(references[j]);
      KOVMathPoint position;
      if (insulation == NULL_var || referencePoint == NULL_var ||
          FAILED(KOVL3dGeometryServices::GetMathPoint(referencePoint, position)))
        return E_FAIL;
      const KOVIRPFPointOnCurve_var onCurve = Query<KOVIRPFPointOnCurve>(referencePoint);
      if (onCurve == NULL_var)
        return E_FAIL;
      KOVISpecObject_var reference;
      if (FAILED(onCurve->GetReferencePoint(Into(reference))))
        return E_FAIL;
      if (reference == NULL_var)
        return E_FAIL;
      // The read is the same as in ImportSource, but written out here because the source product
      // is needed as well when the point is not found on this route.
      KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
      KOVTevProdServices::GetImportFeatureSourceShallow(reference, product, source, sourceProduct,
                                                        0, 0, route);
      const KOVBaseUnknown_var heldProduct = Adopt(product), heldSource = Adopt(source),
                               heldSourceProduct = Adopt(sourceProduct);
      const KOVISpecObject_var sourcePoint = Query<KOVISpecObject>(heldSource);
      if (sourcePoint == NULL_var)
        return E_INVALIDARG;
      int anchor = AnchorIndex(geometry, sourcePoint);
      // The source is not on this route's geometry, so its index is looked for among the points of
      // the route it was imported from. An index outside those points is refused.
      if (anchor == 0) {
        const KOVIL3dRoute_var sourceRoute = Query<KOVIL3dRoute>(heldSourceProduct);
        KOVListValKOVISpecObject_var sourcePoints;
        if (sourceRoute == NULL_var || FAILED(sourceRoute->GetAllPoints(sourcePoints)) ||
            FAILED(insulation->LocatePoint(sourcePoint, sourcePoints, 1, anchor)) || anchor < 1 ||
            anchor > sourcePoints.Size())
          return E_FAIL;
      }
      int segment = 0;
      if (FAILED(route->GetSelectedSegment(route, position, segment, nullptr)))
        return E_FAIL;
      // Side 1 is measured forward from the point where the segment begins, the other side
      // backward from the point where it ends. On segment 3 the anchor is point 3 for side 1 and
      // point 4 otherwise.
      const bool forward = sides[j] == 1;
      const int newAnchor = forward ? segment : segment + 1;
      // The insulation already hangs on the right point, so its reference and offset are left
      // alone.
      if (newAnchor == anchor)
        continue;
      const KOVISpecObject_var anchorPoint = KOVL3d::PointAt(route, newAnchor);
      KOVMathPoint anchorCoordinates;
      if (anchorPoint == NULL_var ||
          FAILED(KOVL3dGeometryServices::GetMathPoint(anchorPoint, anchorCoordinates)))
        return E_FAIL;
      double offset = 0.0;
      // No context is given because the anchor and the position were both read without a
      // conversion; the neighbours must then be read in the same way.
      if (FAILED(BendOffset(route, newAnchor, anchorCoordinates, position, forward,
                            IsComputed(anchorPoint), nullptr, offset)))
        return E_FAIL;
      // The anchor and its offset are handed over in one call, the offset changed from millimetres
      // to metres, as for the branches.
      if (FAILED(insulation->UpdateReferencePoint(referencePoint, anchorPoint, route,
                                                  offset / 1000.0)))
        return E_FAIL;
    }
  }
  return S_OK;
}

// ---------------------------------------------------------------- pass-throughs

long KOVL3dUpdatePartServices::GetThePtOnCurveOnBranchRoute(
    KOVBaseUnknown_var branch, KOVBaseUnknown_var mainRoute,
    KOVListValKOVBaseUnknown_var& pointsOnCurve) {
  // ManageFlexBranchPortPositionOnAffectedPipes goes by the list filled here and not by the code
  // returned, so an empty list simply means no point to correct.
  return KOVFluBranchServices::GetThePtOnCurveOnBranchRoute(branch, mainRoute, pointsOnCurve);
}

long KOVL3dUpdatePartServices::GetThePtOnCurveOnMainRoute(KOVBaseUnknown_var branch,
                                                          KOVBaseUnknown_var mainRoute,
                                                          KOVBaseUnknown_var third,
                                                          KOVBaseUnknown_var& pointOnCurve,
                                                          KOVISpecObject*& branchPoint) {
  // The branch point comes back as a raw pointer, which the rigid correction receives through
  // Into. That caller passes the same object as branch and as third.
  return KOVFluBranchServices::GetThePtOnCurveOnMainRoute(branch, mainRoute, third, pointOnCurve,
                                                          branchPoint, nullptr);
}

long KOVL3dUpdatePartServices::MoveBranchPort(KOVBaseUnknown_var& branch, KOVBaseUnknown_var route,
                                              const KOVMathVector& move) {
  // The move is handed on unchanged, and the code returned is the branch service's own.
  return KOVFluBranchServices::MoveBranchPort(branch, route, move);
}
