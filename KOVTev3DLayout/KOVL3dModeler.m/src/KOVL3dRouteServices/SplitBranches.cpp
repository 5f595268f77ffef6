// What a split carries over to a new route besides its parts: the branch pipes whose
// extremity sits on the stretch of the old route that the new route now covers, re-anchored on
// the new route's guide curve, and the connections of the old route's extremities to other
// routes' ends, made again on the new route when it holds that extremity.
//
// A branch keeps its imported copies of the old route's curve and points unless every
// extremity it has on the old route is really re-anchored: one that lies on no segment of the
// new route is not, and without its copies it would lose its geometry.
#include <vector>

#include "KOVBody.h"
#include "KOVEngTopoServices.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIPLMProducts.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVITevRoute.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRouteServices.h"
#include "KOVL3dTolerances.h"
#include "KOVTevPLMObjServices.h"
#include "KOVTevPartServices.h"
#include "KOVTevProdServices.h"
#include "KOVTevSpecUpdate.h"

using KOVL3d::Adopt;
using KOVL3d::Guarded;
using KOVL3d::Into;
using KOVL3d::QueryBase;

namespace {

// The source feature an imported copy was made from, held; null (with the status) when it
// has none.
KOVBaseUnknown_var SourceOf(KOVBaseUnknown* copy, KOVBaseUnknown* context, long& status) {
  KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
  status = KOVTevProdServices::GetImportFeatureSourceShallow(copy, product, source, sourceProduct,
                                                             1, 1, context);
  // The two products are adopted into unnamed temporaries so that their references are given up
  // here; the caller receives the source alone.
  Adopt(product);
  Adopt(sourceProduct);
  return Adopt(source);
}

// The import of a feature of the new route's products into the branch's part, held.
KOVISpecObject_var ImportInto(KOVBaseUnknown* feature, KOVBaseUnknown* part, KOVIPLMProducts* from,
                              KOVIPLMProducts* into) {
  KOVBaseUnknown_var imported;
  const long rc =
      KOVTevProdServices::Import(feature, part, 2, Into(imported), from, into, 1, 1, 0, 1);
  // A failed import comes back as null, which is what ManageBranchPipes tests before it sets
  // anything on the branch point.
  return SUCCEEDED(rc) ? KOVISpecObject_var(imported) : KOVISpecObject_var();
}

}  // namespace

// Fills parallel lists: entry i of branchPoints, branchRoutes and segments describe one extremity,
// and ManageBranchPipes refuses lists of unequal size. An extremity is listed when it lies on the
// old route's guide curve, between start and end, and on a segment of the new route. Imported
// copies are removed here, before the new anchors exist, so ManageBranchPipes has to follow with
// these lists.
long KOVL3dRouteServices::FindBranchPipesToConnectToNewRoute(
    const KOVIL3dRoute_var& oldRoute, const KOVIL3dRoute_var& newRoute, int start, int end,
    KOVListValKOVISpecObject_var& branchPoints, KOVListValKOVBaseUnknown_var& branchRoutes,
    KOVRawCollint& segments) {
  branchPoints.RemoveAll();
  segments.RemoveAll();
  if (oldRoute == NULL_var || newRoute == NULL_var)
    return E_INVALIDARG;
  return Guarded([&]() -> long {
    long status = S_OK;
    // The branches are listed through this interface; a route that lacks it ends the search with
    // S_OK and no branch point.
    KOVITevRoute_var tevRoute = oldRoute;
    if (tevRoute == NULL_var)
      return S_OK;
    KOVListValKOVBaseUnknown_var branches;
    tevRoute->ListBranches(branches);
    const KOVIL3gGeomRoute_var oldGeometry = KOVL3d::GeometryOf(oldRoute);
    int newCount = 0;
    newRoute->GetNumberOfPoints(newCount);

    for (const KOVBaseUnknown_var& branch : branches) {
      KOVTevPLMObjServices::ChangeToDesign(KOVIPLMProducts_var(branch));
      const KOVIL3dRoute_var branchRoute = branch;
      KOVISpecObject_var branchFeature;
      status = branchRoute != NULL_var ? branchRoute->GetGeomRoute(branchFeature) : E_FAIL;
      const KOVIL3gGeomRoute_var branchGeometry = branchFeature;
      // One flag for the whole branch: a single extremity that still needs the old route sets it,
      // and then no copy of that branch is removed, not even those of its re-anchored extremities.
      bool keep = false;
      KOVListValKOVISpecObject_var curves, references;
      int count = 0;
      // The count stays 0 for a branch without geometry, so the point loop and the removals below
      // do nothing for it.
      if (branchGeometry != NULL_var)
        branchGeometry->GetNumberOfPoints(count);
      for (int j = 1; j <= count; ++j) {
        KOVISpecObject_var point;
        branchGeometry->GetPoint(j, Into(point));
        KOVIRPFPointOnCurve_var onCurve = point;
        // Only a point defined on a curve can hang on the old route. Other points are passed over
        // without setting keep, since they have no say about the copies.
        if (onCurve == NULL_var)
          continue;
        KOVISpecObject_var curve, reference, guide;
        onCurve->GetCurve(Into(curve));
        onCurve->GetReferencePoint(Into(reference));
        if (oldGeometry != NULL_var)
          oldGeometry->GetGuideCurve(Into(guide), 1);
        // The branch holds an imported copy of the curve, never the old route's guide curve
        // itself, so the copy is traced to its source before the two are compared by identity.
        long curveStatus = E_FAIL;
        const KOVBaseUnknown_var curveSource = SourceOf(curve, branch, curveStatus);
        SourceOf(reference, branch, status);
        if (SUCCEEDED(curveStatus))
          status = curveStatus > status ? curveStatus : status;
        // A point whose curve comes from something other than the old route's guide curve is
        // skipped, and its curve is not collected for removal.
        if (FAILED(curveStatus) || FAILED(status) || guide == NULL_var ||
            KOVL3d::Identity(curveSource) != KOVL3d::Identity(guide))
          continue;

        // Must start at 0: IsBranchHaveToBeConnectedToNewRoute sets it to 1 on a match and
        // otherwise leaves it untouched.
        unsigned char connect = 0;
        const long tested =
            IsBranchHaveToBeConnectedToNewRoute(oldRoute, start, point, connect, end);
        // Tested before the failure check so that an extremity whose position could not be
        // measured also keeps the copies, just like one outside the stretch.
        if (connect != 1)
          keep = true;
        if (FAILED(tested) || connect != 1)
          continue;
        // Collected before the segment is known; this does no harm, because an extremity without a
        // segment sets keep and the lists are then dropped.
        curves.Append(curve);
        references.Append(reference);
        KOVMathPoint position;
        int segment = 0;
        // The segment stays 0 when the position cannot be read, which the range test below
        // rejects.
        if (SUCCEEDED(KOVL3dGeometryServices::GetMathPoint(point, position, newRoute)))
          newRoute->GetSelectedSegment(newRoute, position, segment, nullptr);
        // The bound is the number of points because ManageBranchPipes uses the segment number as a
        // point index of the new route. With 4 points, 1 to 4 are accepted, 0 and 5 are not.
        if (segment >= 1 && segment <= newCount) {
          branchPoints.Append(point);
          branchRoutes.Append(branch);
          segments.Append(segment);
        } else {
          // Not re-anchored: the branch goes on needing its copies of the old route.
          keep = true;
        }
      }
      if (keep)
        continue;
      KOVISpecObject_var part;
      // The part is taken from the first curve (the lists count from 1) and serves for the removal
      // of all the curves and references of this branch.
      if (curves.Size() > 0)
        KOVTevPartServices::GetPartFromPartElement(curves[1], Into(part));
      for (const KOVISpecObject_var& curve : curves)
        status = KOVTevPartServices::RemovePartFeature(part, curve);
      for (const KOVISpecObject_var& reference : references)
        status = KOVTevPartServices::RemovePartFeature(part, reference);
    }
    return status;
  });
}

// Compares distances measured along the old guide curve from the old route's first point. The
// branch point must lie strictly inside the stretch: with start at 500 and end at 2000, 1200
// connects, while 500 and 2000 do not. An end of 0 or less leaves the stretch open towards the far
// end. Both indices are those of the old route.
long KOVL3dRouteServices::IsBranchHaveToBeConnectedToNewRoute(const KOVIL3dRoute_var& oldRoute,
                                                              int start,
                                                              const KOVISpecObject_var& branchPoint,
                                                              unsigned char& connect, int end) {
  if (oldRoute == NULL_var || branchPoint == NULL_var)
    return E_INVALIDARG;
  return Guarded([&]() -> long {
    const KOVIL3gGeomRoute_var geometry = KOVL3d::GeometryOf(oldRoute);
    if (geometry == NULL_var)
      return E_INVALIDARG;
    int count = 0;
    geometry->GetNumberOfPoints(count);
    if (count < 1)
      return E_FAIL;
    const auto pointAt = [&geometry](int index) {
      KOVISpecObject_var point;
      geometry->GetPoint(index, Into(point));
      return point;
    };
    // The origin of all three distances, whatever start is, so that they can be compared with each
    // other.
    const KOVISpecObject_var first = pointAt(1);
    const KOVISpecObject_var startPoint = pointAt(start);
    const KOVISpecObject_var endPoint = end > 0 ? pointAt(end) : KOVISpecObject_var();
    KOVISpecObject_var guide;
    geometry->GetGuideCurve(Into(guide), 1);
    KOVBody_var firstBody, startBody, endBody, guideBody, branchBody;
    KOVEngTopoServices::GetSpecBody(first, firstBody);
    KOVEngTopoServices::GetSpecBody(startPoint, startBody);
    if (end > 0)
      KOVEngTopoServices::GetSpecBody(endPoint, endBody);
    KOVEngTopoServices::GetSpecBody(guide, guideBody);
    KOVEngTopoServices::GetSpecBody(branchPoint, branchBody);

    double dStart = 0.0, dEnd = 0.0, dBranch = 0.0;
    long status =
        KOVEngTopoServices::GetCurvilinearDistance(guideBody, firstBody, startBody, dStart);
    if (end > 0)
      status = KOVEngTopoServices::GetCurvilinearDistance(guideBody, firstBody, endBody, dEnd);
    // The branch is measured only when the preceding distance succeeded; on failure connect keeps
    // the caller's value.
    if (SUCCEEDED(status))
      status =
          KOVEngTopoServices::GetCurvilinearDistance(guideBody, firstBody, branchBody, dBranch);
    if (SUCCEEDED(status) && dBranch > dStart && (end <= 0 || dBranch < dEnd))
      connect = 1;
    return status;
  });
}

// Gives each branch point a new support curve, reference point and offset, all taken from the new
// route, then updates the parts. It stops at the first failure: points already treated keep their
// new anchors, and no part has been updated yet. Empty lists are refused as an invalid argument,
// so call it only when branch points were found.
long KOVL3dRouteServices::ManageBranchPipes(KOVITevRoute* newTevRoute,
                                            const KOVIL3dRoute_var& newRoute,
                                            const KOVListValKOVISpecObject_var& branchPoints,
                                            const KOVListValKOVBaseUnknown_var& branchRoutes,
                                            const KOVRawCollint& segments) {
  if (!newTevRoute || newRoute == NULL_var || branchPoints.Size() == 0 ||
      branchRoutes.Size() != branchPoints.Size() || segments.Size() != branchPoints.Size())
    return E_INVALIDARG;
  const KOVIL3gGeomRoute_var geometry = KOVL3d::GeometryOf(newRoute);
  if (geometry == NULL_var)
    return E_FAIL;
  KOVISpecObject_var guide;
  const long guided = geometry->GetGuideCurve(Into(guide), 1);
  if (FAILED(guided) || guide == NULL_var)
    return E_FAIL;
  const KOVIL3dRoute_var tevAsRoute = KOVL3d::Query<KOVIL3dRoute>(newTevRoute);
  // Both points of the offset are read in this one context; read in different ones, their distance
  // would mean nothing.
  const KOVBaseUnknown_var context = QueryBase(newTevRoute);
  if (tevAsRoute == NULL_var || context == NULL_var)
    return E_FAIL;

  std::vector<KOVISpecObject_var> parts;
  for (int i = 1; i <= branchPoints.Size(); ++i) {
    // The segment number serves as the index of the anchor point, which puts the anchor on the
    // segment where the branch point was found.
    const KOVISpecObject_var anchor = KOVL3d::PointAt(newRoute, segments[i]);
    KOVIRPFPointOnCurve_var onCurve = branchPoints[i];
    const KOVIPLMProducts_var branchProducts = branchRoutes[i];
    KOVISpecObject_var part;
    // The imports go into the part that owns the branch point, next to the feature that will refer
    // to them.
    if (onCurve != NULL_var)
      KOVTevPartServices::GetPartFromPartElement(onCurve, Into(part));
    const KOVIPLMProducts_var newProducts = newRoute;
    if (anchor == NULL_var || onCurve == NULL_var || branchProducts == NULL_var ||
        part == NULL_var || newProducts == NULL_var)
      return E_FAIL;
    const KOVISpecObject_var curve = ImportInto(guide, part, newProducts, branchProducts);
    const KOVISpecObject_var reference = ImportInto(anchor, part, newProducts, branchProducts);
    if (curve == NULL_var || reference == NULL_var || FAILED(onCurve->SetCurve(curve)) ||
        FAILED(onCurve->SetReferencePoint(reference)))
      return E_FAIL;
    // The distance is taken to the new route's own point, not to the imported copy.
    const KOVISpecObject_var again = KOVL3d::PointAt(newRoute, segments[i]);
    KOVMathPoint anchorAt, branchAt;
    if (again == NULL_var ||
        FAILED(KOVL3dGeometryServices::GetMathPoint(again, anchorAt, context)) ||
        FAILED(KOVL3dGeometryServices::GetMathPoint(branchPoints[i], branchAt, context)))
      return E_FAIL;
    KOVIVrqParm_var offset;
    onCurve->GetOffsetParameter(Into(offset));
    // Distances are in millimetres and the parameter takes metres: 1500 mm is valuated as 1.5. The
    // distance is a straight line, so it equals the length along the curve only while anchor and
    // branch point share a straight segment.
    if (offset == NULL_var || FAILED(offset->Valuate(anchorAt.DistanceTo(branchAt) / 1000.0)))
      return E_FAIL;
    parts.push_back(part);
  }
  long status = S_OK;
  // Updated after the loop, so that a part with two extremities on the new route is not updated
  // while only one is re-anchored.
  for (const KOVISpecObject_var& part : parts)
    status = KOVTevSpecUpdate::UpdateSP(part, 1, KOVUnicodeString());
  return status;
}

// Pairs first point with first point and last with last, and remakes a connection only where the
// two coincide. If the new route starts at old point 4, its first point is elsewhere than old
// point 1, and the connection there is left alone.
long KOVL3dRouteServices::ManageReducerPlacement(const KOVIL3dRoute_var& oldRoute,
                                                 const KOVIL3dRoute_var& newRoute) {
  if (oldRoute == NULL_var || newRoute == NULL_var)
    return E_INVALIDARG;
  KOVIPLMNavOccurrence_var newOccurrence = newRoute;
  if (newOccurrence == NULL_var)
    return E_INVALIDARG;
  int oldCount = 0, newCount = 0;
  if (FAILED(oldRoute->GetNumberOfPoints(oldCount)) || oldCount < 1 ||
      FAILED(newRoute->GetNumberOfPoints(newCount)) || newCount < 1)
    return E_FAIL;
  const KOVBaseUnknown_var oldContext = QueryBase(oldRoute);
  const KOVBaseUnknown_var newContext = QueryBase(newOccurrence);
  if (oldContext == NULL_var || newContext == NULL_var)
    return E_FAIL;

  // Shared by both calls of the lambda: the route left in connected is updated at the end, and
  // imported becomes the result.
  KOVBaseUnknown_var connected;
  unsigned char through = 0;
  long imported = S_OK;
  // Each end of the old route that the new route holds: a connection to another route's end
  // made there again.
  const auto end = [&](int oldIndex, int newIndex) -> long {
    int connectedIndex = 0;
    // An end with no connection is a normal case, not an error.
    if (FAILED(
            oldRoute->IsConnected(oldIndex, connected, connectedIndex, 1, oldContext, &through)) ||
        connected == NULL_var)
      return S_OK;
    KOVMathPoint oldAt, newAt;
    const KOVISpecObject_var oldPoint = KOVL3d::PointAt(oldRoute, oldIndex);
    const KOVISpecObject_var newPoint = KOVL3d::PointAt(newRoute, newIndex);
    if (oldPoint == NULL_var || newPoint == NULL_var ||
        FAILED(KOVL3dGeometryServices::GetMathPoint(oldPoint, oldAt, oldContext)) ||
        FAILED(KOVL3dGeometryServices::GetMathPoint(newPoint, newAt, newContext)))
      return E_FAIL;
    unsigned char same = 0;
    KOVL3dMathServices::CheckIfPointsAreSame(oldAt, newAt, same, KOVL3d::kPointToleranceMm);
    if (same != 1)
      return S_OK;
    const KOVIL3dRoute_var other = connected;
    if (other == NULL_var)
      return E_FAIL;
    // A failed import is recorded instead of returned, so the other end still gets its turn; the
    // E_FAIL returns above stop the whole method.
    if (through == 1 && FAILED(CreatePortDataAndImport(newRoute, other, newIndex, connectedIndex)))
      imported = E_FAIL;
    return S_OK;
  };
  if (FAILED(end(1, 1)) || FAILED(end(oldCount, newCount)))
    return E_FAIL;
  const KOVIL3dRoute_var other = connected;
  if (other != NULL_var)
    other->Update(nullptr);
  // A connection that could not be made again is the caller's to know: it keeps the old route.
  return imported;
}

// Takes the port at an extremity of fromRoute and imports it on point nodeIndex of toRoute, so
// toRoute is the one modified. ManageReducerPlacement passes the new route as fromRoute and the
// connected route as toRoute.
long KOVL3dRouteServices::CreatePortDataAndImport(const KOVIL3dRoute_var& fromRoute,
                                                  const KOVIL3dRoute_var& toRoute, int pointIndex,
                                                  int nodeIndex) {
  if (fromRoute == NULL_var || toRoute == NULL_var)
    return E_INVALIDARG;
  const KOVISpecObject_var point = KOVL3d::PointAt(fromRoute, pointIndex);
  KOVIPLMNavOccurrence_var fromOccurrence = fromRoute;
  KOVIPLMNavOccurrence_var toOccurrence = toRoute;
  if (point == NULL_var || fromOccurrence == NULL_var || toOccurrence == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var port;
  KOVILinkableObject_var linkable;
  // The call also delivers a linkable object, which is held but not needed here; the port alone
  // decides success.
  const long found = GetExtremityPortFromRouteExtremityNode(KOVBaseUnknown_var(fromRoute), point,
                                                            Into(port), Into(linkable), nullptr);
  if (FAILED(found) || port == NULL_var)
    return E_FAIL;
  const auto partPort = Adopt<KOVL3dPortData>(new KOVL3dPortDataTevPort(fromOccurrence, port));
  const auto placeOn =
      Adopt<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(toOccurrence, nodeIndex, 0.0));
  const auto request = Adopt(new KOVL3dPartPositionData(placeOn));
  if (FAILED(request->AssignPartPort(partPort, nullptr, 0)))
    return E_FAIL;
  KOVRawCollint newIndices;
  // In the terms of m_ImportPortsOnNewRoute this is a plain placement (1), not kept straight (2),
  // without reversal (-1); both directional lengths are null.
  if (FAILED(toRoute->ImportPorts(request, newIndices, nullptr, 1, 0, 2, nullptr, 1, -1, nullptr)))
    return E_FAIL;
  return S_OK;
}
