// The branch tests of a part move: whether an object (a branch route, or a part at a branch
// port) is a branch of a route, and whether a moved branch route's end has slid onto another
// segment of its main route, so that its reference must move to another main-route point.
#include "KOVIL3gGeomRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVITevBranchPortsMgr.h"
#include "KOVITevConnectable.h"
#include "KOVITevRoute.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVListValKOVMathPoint.h"
#include "KOVTevProdServices.h"
#include "KOVTevServListTool.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

// Whether the object stands in the list (a position from 1 to its size).
template <class List>
bool Listed(const List& list, KOVBaseUnknown* object) {
  // An empty list can never match, since no position is both at least 1 and at most 0.
  const int position = KOVTevServListTool::LocateInList(list, object);
  return position >= 1 && position <= list.Size();
}

}  // namespace

// Uses two tests: a route is a branch when the given route is among its main routes, any other
// object when one of its connections ends at a branch port of the given route's reference. The
// flag is cleared first and set only once no failure can follow, so after an error it reads 0;
// FindAllAffectedObjects relies on this, as it reads the flag and ignores the return code.
long KOVL3dUpdatePartServices::CheckIfCurrentPartIsBranch(
    KOVBaseUnknown_var& object, KOVBaseUnknown_var route, unsigned char& isBranch,
    const KOVListValKOVBaseUnknown_var* excluded) {
  isBranch = 0;
  if (object == NULL_var || route == NULL_var)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(route);
  if (occurrence == NULL_var)
    return E_FAIL;
  if (Query<KOVIL3dRoute>(route) == NULL_var)
    return E_INVALIDARG;

  // The exclusion at the end looks up the main route, not the branch, so excluding one route
  // clears the flag for every object tested against it.
  KOVBaseUnknown_var excludedAs = route;
  if (Query<KOVIL3dRoute>(object) != NULL_var) {
    long rc = E_FAIL;
    const KOVBaseUnknown_var base = Query<KOVBaseUnknown>(route, &rc);
    if (FAILED(rc) || base == NULL_var)
      return E_FAIL;
    const KOVITevRoute_var tevRoute = Query<KOVITevRoute>(object);
    if (tevRoute == NULL_var)
      return E_FAIL;
    KOVListPtrKOVBaseUnknown mains;
    if (FAILED(tevRoute->ListMainRoutes(mains)) || mains.Size() < 1)
      return E_FAIL;
    // Being a branch of some other route is a valid negative answer, whereas an object route that
    // lists no main route at all has already ended in E_FAIL.
    if (!Listed(mains, base))
      return S_OK;
    isBranch = 1;
    excludedAs = base;
  } else {
    KOVBaseUnknown_var carrier;
    // Branch ports are listed by the route's reference, so the occurrence has to be resolved to it
    // first.
    const long carrierRead = occurrence->GetRelatedReference(Into(carrier));
    if (FAILED(carrierRead) || carrier == NULL_var)
      return E_FAIL;
    const KOVITevBranchPortsMgr_var manager = Query<KOVITevBranchPortsMgr>(carrier);
    if (manager == NULL_var)
      return E_FAIL;
    KOVListValKOVBaseUnknown_var branchPorts, attached;
    KOVListValKOVMathPoint positions;
    if (FAILED(manager->ListBranchPorts(branchPorts, attached, positions)) ||
        branchPorts.Size() != attached.Size())
      return E_FAIL;
    const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(object);
    if (connectable == NULL_var)
      return E_FAIL;
    KOVListPtrKOVBaseUnknown ports, objects, theirPorts;
    if (FAILED(connectable->ListConnections(ports, objects, theirPorts, 1)) ||
        ports.Size() != objects.Size() || objects.Size() != theirPorts.Size())
      return E_FAIL;
    // The ports at the far end of the object's connections are the ones compared, as those can
    // belong to the route. Order matters for a null entry: with a branch port first and a null
    // second the loop stops at the match, but with the null first the test fails.
    for (KOVBaseUnknown* port : theirPorts) {
      if (!port)
        return E_FAIL;
      if (Listed(branchPorts, port)) {
        isBranch = 1;
        break;
      }
    }
  }
  if (isBranch == 1 && excluded && excluded->Size() > 0 && Listed(*excluded, excludedAs))
    isBranch = 0;
  return S_OK;
}

// Compares the main-route point that the branch's first on-curve point refers to with the segment
// where that point now lies. The new index and the points are written only when they differ, and
// points is appended to, not cleared, so the caller's earlier entries stay.
long KOVL3dUpdatePartServices::CheckIfRefPointNeedsToChange(KOVBaseUnknown_var& branch,
                                                            KOVBaseUnknown_var main,
                                                            unsigned char& needsChange,
                                                            int& newIndex,
                                                            KOVListValKOVBaseUnknown_var& points) {
  needsChange = 0;
  if (main == NULL_var || branch == NULL_var)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var branchOccurrence = Query<KOVIPLMNavOccurrence>(branch);
  const KOVIPLMNavOccurrence_var mainOccurrence = Query<KOVIPLMNavOccurrence>(main);
  if (branchOccurrence == NULL_var || mainOccurrence == NULL_var)
    return E_FAIL;
  const KOVIL3dRoute_var mainRoute = Query<KOVIL3dRoute>(main);
  if (mainRoute == NULL_var)
    return E_INVALIDARG;

  KOVListValKOVBaseUnknown_var branchPoints;
  if (FAILED(GetThePtOnCurveOnBranchRoute(branch, main, branchPoints)) || branchPoints.Size() < 1)
    return E_FAIL;
  const KOVIRPFPointOnCurve_var first = Query<KOVIRPFPointOnCurve>(branchPoints[1]);
  if (first == NULL_var)
    return E_INVALIDARG;

  KOVISpecObject_var reference;
  const long referenceRead = first->GetReferencePoint(Into(reference));
  if (FAILED(referenceRead) || reference == NULL_var)
    return E_FAIL;
  // The reference point is followed to the feature it was imported from, because the main route's
  // geometry is asked for the index of that source point.
  KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
  const long sourceRead = KOVTevProdServices::GetImportFeatureSourceShallow(
      reference, product, source, sourceProduct, 0, 0, main);
  // All three results are adopted before the failure test, so their references are released on the
  // early return too.
  const KOVBaseUnknown_var heldProduct = Adopt(product), heldSource = Adopt(source),
                           heldSourceProduct = Adopt(sourceProduct);
  if (FAILED(sourceRead) || heldSource == NULL_var)
    return E_FAIL;
  const KOVISpecObject_var sourcePoint = Query<KOVISpecObject>(heldSource);
  const KOVISpecObject_var branchPoint = Query<KOVISpecObject>(branchPoints[1]);
  if (sourcePoint == NULL_var || branchPoint == NULL_var)
    return E_FAIL;

  const KOVIL3gGeomRoute_var geometry = KOVL3d::GeometryOf(mainRoute);
  if (geometry == NULL_var)
    return E_FAIL;
  KOVRawCollint indices;
  if (FAILED(geometry->GetIndicesOfPoint(sourcePoint, indices)) || indices.Size() < 1)
    return E_FAIL;
  const int oldIndex = indices[1];

  // The point is read in the branch's own coordinates and converted in place to global ones before
  // the main route locates it.
  KOVMathPoint position;
  if (FAILED(KOVL3dGeometryServices::GetMathPoint(branchPoint, position)) ||
      FAILED(KOVL3dGeometryServices::ConvertLocalToGlobal(position, branchOccurrence, position)))
    return E_FAIL;
  int segment = 0;
  if (FAILED(mainRoute->GetSelectedSegment(mainOccurrence, position, segment, nullptr)))
    return E_FAIL;
  // Segment k is matched with point k: a reference at point 2 stands while the branch end lies on
  // segment 2, but on segment 3 the flag becomes 1 and the new index 3.
  if (segment != oldIndex) {
    needsChange = 1;
    newIndex = segment;
    points.Append(branchPoints);
  }
  return S_OK;
}
