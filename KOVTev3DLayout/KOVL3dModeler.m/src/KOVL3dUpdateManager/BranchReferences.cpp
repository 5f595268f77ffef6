// The branch references of the update manager: which branch routes, rigid branches, grid parts
// and insulations rest on a main route's point, and the offsets of the branches after a part
// was placed at a route extremity.
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVITevBranchPortsMgr.h"
#include "KOVITevConnectable.h"
#include "KOVITevRoute.h"
#include "KOVIVrqParm.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVTevProdServices.h"
#include "KOVTevSpecUpdate.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

// The import source of a feature, one import back: the source feature and its product, held.
struct Source {
  KOVBaseUnknown_var product, feature, sourceProduct;
};
// Follows one import link. The context is the object in which the import is looked up; the callers
// pass the branch or the connected object that owns the feature.
long SourceOf(KOVBaseUnknown* feature, KOVBaseUnknown* context, Source& source) {
  KOVBaseUnknown *product = nullptr, *found = nullptr, *sourceProduct = nullptr;
  const long rc = KOVTevProdServices::GetImportFeatureSourceShallow(feature, product, found,
                                                                    sourceProduct, 0, 0, context);
  // The three pointers start null and are adopted before the code is looked at by anyone, so what
  // a failing call may have handed out is held too.
  source.product = Adopt(product);
  source.feature = Adopt(found);
  source.sourceProduct = Adopt(sourceProduct);
  return rc;
}

// The reference point of a point on curve, held; null when it is none or has none.
KOVISpecObject_var ReferenceOf(KOVBaseUnknown* pointOnCurve) {
  const KOVIRPFPointOnCurve_var onCurve = Query<KOVIRPFPointOnCurve>(pointOnCurve);
  KOVISpecObject_var reference;
  // The result of the call is not needed: on failure the handle is still null, and callers test
  // for that.
  if (onCurve != NULL_var)
    onCurve->GetReferencePoint(Into(reference));
  return reference;
}

// The search of the points on curve at the branch ports of the main route's reference; the
// objects beside them are what the route's query gives with routesOnly.
long SearchBranchPorts(KOVBaseUnknown* mainRoute, KOVISpecObject* point, unsigned char& found,
                       KOVListValKOVBaseUnknown_var& referencingPoints,
                       KOVListValKOVBaseUnknown_var& objects, KOVListValKOVMathPoint* positions,
                       unsigned char routesOnly) {
  // Works on lists that run in parallel: entry k of the branch ports, of their objects and of the
  // attached objects belongs to the same port. Hence the size checks before the loop.
  if (!mainRoute || !point)
    return E_INVALIDARG;
  // These three outputs are reset here, but positions is not: a caller that wants it to match the
  // points must pass it empty.
  found = 0;
  referencingPoints.RemoveAll();
  objects.RemoveAll();
  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(mainRoute);
  const KOVITevRoute_var tevRoute = Query<KOVITevRoute>(mainRoute);
  if (Query<KOVISpecObject>(point) == NULL_var || occurrence == NULL_var || tevRoute == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var reference;
  if (FAILED(occurrence->GetRelatedReference(Into(reference))))
    return E_FAIL;
  const KOVITevBranchPortsMgr_var ports = Query<KOVITevBranchPortsMgr>(reference);
  if (ports == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var branchPorts, branchObjects;
  KOVListValKOVMathPoint portPositions;
  if (FAILED(ports->ListBranchPorts(branchPorts, branchObjects, portPositions)) ||
      branchPorts.Size() != branchObjects.Size())
    return E_FAIL;
  // A route without branch ports is an ordinary case: success with found at 0.
  if (branchPorts.Size() == 0)
    return S_OK;
  KOVListValKOVBaseUnknown_var attached;
  // With routesOnly the list must still have one entry per port, or the index k would pair a port
  // with the wrong object.
  if (FAILED(tevRoute->ListObjectsAtBranchPorts(attached, routesOnly)) ||
      attached.Size() != branchPorts.Size())
    return E_FAIL;
  const KOVBaseUnknown_var main = KOVL3d::QueryBase(mainRoute);
  for (int k = 1; k <= branchPorts.Size(); ++k) {
    KOVBaseUnknown_var onCurve;
    KOVISpecObject_var branchPoint;
    KOVL3dUpdatePartServices::GetThePtOnCurveOnMainRoute(
        branchObjects[k], main, KOVBaseUnknown_var(), onCurve, Into(branchPoint));
    // The anchor is the point the offset of the branch port is measured from; comparing it with
    // the given point decides whether the port rests on that point.
    const KOVISpecObject_var anchor = ReferenceOf(onCurve);
    // One port without a point on curve or an anchor ends the whole search with an error. Matches
    // found before it stay in the lists, so the outputs are to be used on success only.
    if (onCurve == NULL_var || anchor == NULL_var)
      return E_FAIL;
    if (!KOVComCmp(anchor, point))
      continue;
    // A missing object matters only for a port that rests on the point, which is why it is tested
    // after the comparison.
    if (attached[k] == NULL_var)
      return E_FAIL;
    found = 1;
    referencingPoints.Append(onCurve);
    if (positions) {
      KOVMathPoint position;
      // The position is read in the context of the main route's occurrence, since these points
      // belong to the reference of that route.
      if (FAILED(KOVL3dGeometryServices::GetMathPoint(KOVISpecObject_var(onCurve.get()), position,
                                                      occurrence)))
        return E_FAIL;
      positions->Append(position);
    }
    objects.Append(attached[k]);
  }
  return S_OK;
}

// The offset of the point on curve (a LENGTH parameter) is valuated with the distance in
// millimetres, then the point is updated.
long SetOffset(KOVBaseUnknown* pointOnCurve, double distance) {
  // Takes millimetres. The steps depend on each other: the parameter gets its value, is set on the
  // point, and the update then moves the point to it.
  const KOVIRPFPointOnCurve_var onCurve = Query<KOVIRPFPointOnCurve>(pointOnCurve);
  KOVIVrqParm_var offset;
  if (onCurve == NULL_var || FAILED(onCurve->GetOffsetParameter(Into(offset))) ||
      offset == NULL_var)
    return E_FAIL;
  // LENGTH parameters hold metres: a distance of 250 mm is stored as 0.25.
  offset->Valuate(distance / 1000.0);
  if (FAILED(onCurve->SetOffsetParameter(offset)))
    return E_FAIL;
  KOVTevSpecUpdate::UpdateSP(Query<KOVISpecObject>(pointOnCurve), 0, KOVUnicodeString());
  return S_OK;
}

}  // namespace

// Finds the branches whose points on curve start from the given point. A branch holds an imported
// copy of that point, so the reference point is followed one import back before it is compared.
// The result lists run in parallel; positions is appended to and not emptied.
long KOVL3dUpdateManager::CheckIfPtIsReferredByBranch(
    KOVBaseUnknown* mainRoute, KOVISpecObject* point, unsigned char& found,
    KOVListValKOVBaseUnknown_var& referencingPoints, KOVListValKOVBaseUnknown_var& branchRoutes,
    KOVListValKOVMathPoint* positions) {
  if (!mainRoute || !point)
    return E_INVALIDARG;
  found = 0;
  referencingPoints.RemoveAll();
  branchRoutes.RemoveAll();
  const KOVITevRoute_var tevRoute = Query<KOVITevRoute>(mainRoute);
  KOVListValKOVBaseUnknown_var branches;
  if (Query<KOVISpecObject>(point) == NULL_var || tevRoute == NULL_var ||
      FAILED(tevRoute->ListBranches(branches)))
    return E_FAIL;
  const KOVBaseUnknown_var main = KOVL3d::QueryBase(mainRoute);
  for (const KOVBaseUnknown_var& branch : branches) {
    KOVListValKOVBaseUnknown_var pointsOnCurve;
    // A listed branch with no point on curve on this main route is an error, not a branch to pass
    // over.
    if (FAILED(
            KOVL3dUpdatePartServices::GetThePtOnCurveOnBranchRoute(branch, main, pointsOnCurve)) ||
        pointsOnCurve.Size() < 1)
      return E_FAIL;
    // The first point on curve decides for the whole branch; if it matches, the others of that
    // branch are taken without a test of their own.
    const KOVISpecObject_var reference = ReferenceOf(pointsOnCurve[1]);
    Source source;
    if (reference == NULL_var || FAILED(SourceOf(reference, branch, source)) ||
        source.feature == NULL_var || source.sourceProduct == NULL_var)
      return E_FAIL;
    if (!KOVComCmp(source.feature, point))
      continue;
    found = 1;
    for (const KOVBaseUnknown_var& onCurve : pointsOnCurve) {
      if (onCurve == NULL_var)
        return E_FAIL;
      referencingPoints.Append(onCurve);
      if (positions) {
        KOVMathPoint position;
        // Here the context is the branch, not the main route, because the points on curve belong
        // to the branch.
        if (FAILED(KOVL3dGeometryServices::GetMathPoint(KOVISpecObject_var(onCurve.get()), position,
                                                        branch)))
          return E_FAIL;
        positions->Append(position);
      }
      // The branch is repeated for each of its points to keep the lists in step: a branch with two
      // points on curve is entered twice.
      branchRoutes.Append(branch);
    }
  }
  return S_OK;
}

// Asks for routes only at the branch ports; otherwise it is the same search as for grid parts.
long KOVL3dUpdateManager::CheckIfPtIsReferredByRigidBranch(
    KOVBaseUnknown* mainRoute, KOVISpecObject* point, unsigned char& found,
    KOVListValKOVBaseUnknown_var& referencingPoints, KOVListValKOVBaseUnknown_var& branchRoutes,
    KOVListValKOVMathPoint* positions) {
  return SearchBranchPorts(mainRoute, point, found, referencingPoints, branchRoutes, positions, 1);
}

// Takes whatever object is attached at a branch port, and gives no positions.
long KOVL3dUpdateManager::CheckIfPtIsReferredByRigidBranchOrGridPart(
    KOVBaseUnknown* mainRoute, KOVISpecObject* point, unsigned char& found,
    KOVListValKOVBaseUnknown_var& referencingPoints,
    KOVListValKOVBaseUnknown_var& attachedObjects) {
  return SearchBranchPorts(mainRoute, point, found, referencingPoints, attachedObjects, nullptr, 0);
}

// Tests both extremities of a connected route for resting on the given point of the main route.
// For each one that does, it appends the importing product, the extremity and a direction, so up
// to three lists grow together by two entries. An object that is no route gives S_FALSE.
long KOVL3dUpdateManager::GetPointingElementsFromFeature(KOVIL3dRoute* mainRoute,
                                                         KOVBaseUnknown* connectedObject,
                                                         KOVISpecObject* point,
                                                         KOVListPtrKOVBaseUnknown& products,
                                                         KOVListPtrKOVBaseUnknown& pointsOnCurve,
                                                         KOVRawCollint& directions) {
  if (!mainRoute || !connectedObject || !point)
    return E_INVALIDARG;
  const KOVIL3dRoute_var connected = Query<KOVIL3dRoute>(connectedObject);
  if (connected == NULL_var)
    return S_FALSE;
  int count = 0;
  const KOVBaseUnknown_var main = KOVL3d::QueryBase(mainRoute);
  const KOVISpecObject_var given = Query<KOVISpecObject>(point);
  if (FAILED(connected->GetNumberOfPoints(count)) || count < 2 || main == NULL_var ||
      given == NULL_var)
    return E_FAIL;
  for (const int index : {1, count}) {
    const KOVISpecObject_var extremity = KOVL3d::PointAt(connected, index);
    if (extremity == NULL_var)
      return E_FAIL;
    const KOVIRPFPointOnCurve_var onCurve = Query<KOVIRPFPointOnCurve>(extremity);
    // An extremity that is not a point on curve cannot rest on the main route this way; the other
    // one is still tested.
    if (onCurve == NULL_var)
      continue;
    KOVISpecObject_var reference, curve;
    onCurve->GetReferencePoint(Into(reference));
    onCurve->GetCurve(Into(curve));
    Source source;
    // Both the source feature and its product must match: the same feature seen through another
    // product is not the given point on this route. A failure here passes over the extremity and
    // is not reported.
    if (reference == NULL_var || curve == NULL_var ||
        FAILED(SourceOf(reference, connectedObject, source)) || source.feature == NULL_var ||
        !KOVComCmp(source.feature, given) || !KOVComCmp(source.sourceProduct, main))
      continue;
    KOVBaseUnknown_var importing = source.product, pointOnCurve = extremity;
    // The lists hold raw pointers while the handles release theirs at the end of the pass, so each
    // entry needs a reference of its own, which the owner of the lists must release.
    importing->AddRef();
    products.Append(importing.get());
    pointOnCurve->AddRef();
    pointsOnCurve.Append(pointOnCurve.get());
    double position = 0.0;
    // On failure the first two lists are already one entry longer than the directions. The caller
    // has to release their entries, as IsBranchExtremityAtNode does.
    if (FAILED(KOVL3dGeometryServices::GetPointPositionOnCurve(extremity, curve, position, nullptr,
                                                               given, importing, main)))
      return E_FAIL;
    // Tells on which side of the given point the extremity lies along the curve; a position of
    // exactly 0 counts as -1.
    directions.Append(position > 0.0 ? 1 : -1);
  }
  return S_OK;
}

// Collects from all objects connected to the main route the extremities that rest on the node at
// index, counted from 1. The three lists must come in empty, and the caller owns a reference for
// each entry of the first two. No match is S_OK with empty lists.
long KOVL3dUpdateManager::IsBranchExtremityAtNode(KOVIL3dRoute* mainRoute, int const& index,
                                                  KOVListPtrKOVBaseUnknown& products,
                                                  KOVListPtrKOVBaseUnknown& pointsOnCurve,
                                                  KOVRawCollint& directions) {
  if (index < 1 || !mainRoute || products.Size() > 0 || pointsOnCurve.Size() > 0 ||
      directions.Size() > 0)
    return E_INVALIDARG;
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(mainRoute);
  int count = 0;
  if (route == NULL_var || FAILED(route->GetNumberOfPoints(count)) || count < 2)
    return E_FAIL;
  if (index > count)
    return E_INVALIDARG;
  const KOVISpecObject_var point = KOVL3d::PointAt(route, index);
  if (point == NULL_var)
    return E_FAIL;
  const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(mainRoute);
  KOVListPtrKOVBaseUnknown ownPorts, connectedObjects, connections;
  // The three lists describe one connection per index, so unequal sizes leave nothing that can be
  // matched up.
  if (connectable == NULL_var ||
      FAILED(connectable->ListConnections(ownPorts, connectedObjects, connections, 1)) ||
      ownPorts.Size() != connectedObjects.Size() || ownPorts.Size() != connections.Size())
    return E_FAIL;
  for (int k = 1; k <= connectedObjects.Size(); ++k) {
    // Results go into lists of this pass first, so that a half-filled result of one object cannot
    // put the caller's lists out of step.
    KOVListPtrKOVBaseUnknown foundProducts, foundPoints;
    KOVRawCollint foundDirections;
    // A null entry is treated like a failed call: it is passed over and the next object is tried.
    const long rc = connectedObjects[k] ? GetPointingElementsFromFeature(
                                              mainRoute, connectedObjects[k], point, foundProducts,
                                              foundPoints, foundDirections)
                                        : E_INVALIDARG;
    if (SUCCEEDED(rc) && foundProducts.Size() == foundDirections.Size()) {
      // The pointers move over together with their references, so nothing is added or released
      // here.
      products.Append(foundProducts);
      pointsOnCurve.Append(foundPoints);
      directions.Append(foundDirections);
    } else {
      // The result is thrown away, and with it the references taken for its entries. The failure
      // itself is not reported to the caller.
      for (KOVListPtrKOVBaseUnknown* list : {&foundProducts, &foundPoints})
        for (int i = 1; i <= list->Size(); ++i)
          (*list)[i]->Release();
    }
  }
  return S_OK;
}

// Adds a clear answer to IsBranchExtremityAtNode: S_OK with found at 1 if there are branches on
// the node, S_FALSE with found at 0 if there are none.
long KOVL3dUpdateManager::GetBranchWithExtrPointingToNodeBeingRemoved(
    KOVIL3dRoute* mainRoute, int const& index, unsigned char& found,
    KOVListPtrKOVBaseUnknown& products, KOVListPtrKOVBaseUnknown& pointsOnCurve,
    KOVRawCollint& directions) {
  found = 0;
  if (!mainRoute || index < 1 || products.Size() > 0 || pointsOnCurve.Size() > 0 ||
      directions.Size() > 0)
    return E_INVALIDARG;
  int count = 0;
  if (FAILED(mainRoute->GetNumberOfPoints(count)))
    return E_FAIL;
  if (index > count)
    return E_INVALIDARG;
  // The sizes are compared because callers read the three lists with one index.
  if (FAILED(IsBranchExtremityAtNode(mainRoute, index, products, pointsOnCurve, directions)) ||
      products.Size() != pointsOnCurve.Size() || products.Size() != directions.Size())
    return E_FAIL;
  if (products.Size() == 0)
    return S_FALSE;
  found = 1;
  return S_OK;
}

// Unlike the branch search, this one accepts filled lists and an index of 0. S_OK means
// insulations were found, S_FALSE that there are none.
long KOVL3dUpdateManager::GetInsulationWithExtrPointingToNodeBeingRemoved(
    KOVIL3dRoute* mainRoute, int index, unsigned char& found, KOVListPtrKOVBaseUnknown& first,
    KOVListPtrKOVBaseUnknown& second, KOVRawCollint& third) {
  found = 0;
  // The lists are the caller's: what they held is released before they are emptied.
  for (KOVListPtrKOVBaseUnknown* list : {&first, &second}) {
    for (int i = 1; i <= list->Size(); ++i)
      if ((*list)[i])
        (*list)[i]->Release();
    // Emptied together with the release, since the pointers may no longer be used. This happens
    // before the arguments are checked, so even a refused call leaves the lists empty.
    list->RemoveAll();
  }
  third.RemoveAll();
  if (!mainRoute || index < 0)
    return E_INVALIDARG;
  int count = 0;
  if (FAILED(mainRoute->GetNumberOfPoints(count)))
    return E_FAIL;
  if (index > count)
    return E_INVALIDARG;
  const KOVIL3dInsulatedRoute_var insulated = Query<KOVIL3dInsulatedRoute>(mainRoute);
  if (insulated == NULL_var)
    return E_INVALIDARG;
  if (FAILED(insulated->ListInsulationsAtPoint(index, nullptr, found, first, second, third)) ||
      first.Size() != second.Size() || first.Size() != third.Size())
    return E_FAIL;
  // Both signs are asked for: the flag alone, with empty lists, does not count as found.
  return found == 1 && first.Size() > 0 ? S_OK : S_FALSE;
}

// Corrects the offsets of the branches that rest on the node where the part was placed, and on the
// directional points related to that node. Returns S_OK once these points have been gone through,
// whether or not there were branches.
long KOVL3dUpdateManager::ManageForBranchCases(KOVIL3dRoute* mainRoute,
                                               KOVL3dPartPositionData* request) {
  if (!mainRoute || !request)
    return E_FAIL;
  KOVL3dPortData* rawPort = nullptr;
  // The assignment asked for is the last one, whose index equals the number of assignments.
  request->GetPlaceOnPort(request->NumberAssignments(), rawPort);
  const KOVSmartPtr<KOVL3dPortData> placeOn = Adopt(rawPort);
  // Only a port that stands for a route point has a node index; another kind of port ends in
  // E_FAIL.
  auto* routePoint = dynamic_cast<KOVL3dPortDataRoutePoint*>(placeOn.get());
  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(mainRoute);
  if (!routePoint || occurrence == NULL_var)
    return E_FAIL;
  const int node = routePoint->NodeIndex();
  KOVL3dRouteNodeData* rawNode = nullptr;
  mainRoute->ListAssociatedNodes(node, occurrence, rawNode);
  const KOVSmartPtr<KOVL3dRouteNodeData> nodeData = Adopt(rawNode);
  const KOVISpecObject_var nodePoint = KOVL3d::PointAt(mainRoute, node);
  KOVRawCollint directional;
  if (!nodeData || nodePoint == NULL_var ||
      FAILED(nodeData->GetRelatedDirectionalPoints(directional)))
    return E_FAIL;

  const KOVBaseUnknown_var main = KOVL3d::QueryBase(mainRoute);
  // Runs both searches for one point, since flexible and rigid branches can rest on it at the same
  // time. The last argument tells the correction which search the points came from. A search that
  // fails is treated like one that found nothing.
  const auto manage = [&](const KOVISpecObject_var& point) {
    unsigned char found = 0;
    KOVListValKOVBaseUnknown_var references, branches;
    if (SUCCEEDED(CheckIfPtIsReferredByBranch(main, point, found, references, branches, nullptr)) &&
        found == 1)
      ManageFlexAndRigidBranchCaseForPlaceOnPort(point, references, branches, mainRoute, 0);
    // Cleared because the second search can return before it sets found, and the 1 of the first
    // must not count for it.
    found = 0;
    if (SUCCEEDED(
            CheckIfPtIsReferredByRigidBranch(main, point, found, references, branches, nullptr)) &&
        found == 1)
      ManageFlexAndRigidBranchCaseForPlaceOnPort(point, references, branches, mainRoute, 1);
  };
  manage(nodePoint);
  for (int k = 1; k <= directional.Size(); ++k) {
    // The related points are given as indices on the main route and have to be turned into points
    // first.
    const KOVISpecObject_var point = KOVL3d::PointAt(mainRoute, directional[k]);
    if (point != NULL_var)
      manage(point);
  }
  return S_OK;
}

// Sets the offset of each point on curve to its present straight distance from the given point.
// With the given point at (0, 0, 0) and a point on curve at (300, 400, 0) the distance is 500 mm,
// and SetOffset stores 0.5.
long KOVL3dUpdateManager::ManageFlexAndRigidBranchCaseForPlaceOnPort(
    KOVISpecObject* point, KOVListValKOVBaseUnknown_var referencingPoints,
    KOVListValKOVBaseUnknown_var branchRoutes, KOVIL3dRoute* mainRoute, unsigned char onMainRoute) {
  const KOVBaseUnknown_var main = KOVL3d::QueryBase(mainRoute);
  if (!point || !mainRoute || referencingPoints.Size() < 1 || main == NULL_var)
    return E_FAIL;
  const KOVISpecObject_var given(point);
  KOVMathPoint anchor;
  // The anchor is placed in the context of the main route, so that it can be compared with
  // positions read in the context of a branch.
  if (FAILED(KOVL3dGeometryServices::GetMathPoint(given, anchor, main)))
    return E_FAIL;
  // Points from the branch ports belong to the main route itself: they are measured in its
  // context, and the branch list is not needed.
  if (onMainRoute == 1) {
    for (const KOVBaseUnknown_var& entry : referencingPoints) {
      // An entry that is not a point on curve becomes null here and makes the call fail below;
      // entries before it have already been changed.
      const KOVISpecObject_var onCurve = Query<KOVIRPFPointOnCurve>(entry) != NULL_var
                                             ? Query<KOVISpecObject>(entry)
                                             : KOVISpecObject_var();
      KOVMathPoint position;
      if (onCurve == NULL_var ||
          FAILED(KOVL3dGeometryServices::GetMathPoint(onCurve, position, main)) ||
          FAILED(SetOffset(onCurve, position.DistanceTo(anchor))))
        return E_FAIL;
    }
    return S_OK;
  }
  for (const KOVBaseUnknown_var& branchObject : branchRoutes) {
    const KOVIL3dRoute_var branch = Query<KOVIL3dRoute>(branchObject);
    KOVListValKOVISpecObject_var branchPoints;
    if (branch == NULL_var || FAILED(branch->GetAllPoints(branchPoints)))
      return E_FAIL;
    // The entries can come from several branches, while a position is right only in the context of
    // the branch that owns the point. So the owner is looked up before anything is measured.
    for (const KOVBaseUnknown_var& entry : referencingPoints) {
      bool own = false;
      for (const KOVISpecObject_var& branchPoint : branchPoints)
        own = own || KOVComCmp(branchPoint, entry);
      // A point of another branch is left for the pass of that branch.
      if (!own)
        continue;
      KOVMathPoint position;
      if (Query<KOVIRPFPointOnCurve>(entry) == NULL_var ||
          FAILED(KOVL3dGeometryServices::GetMathPoint(KOVISpecObject_var(entry.get()), position,
                                                      branchObject)) ||
          FAILED(SetOffset(entry, position.DistanceTo(anchor))))
        return E_FAIL;
    }
  }
  return S_OK;
}
