// The route questions of the physical walk: whether two routes are joined at a branch point,
// and which extremity port of a route lies at one of its points.
#include "KOVAL3dRetrievePhysicalNetwork.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVISpecObject.h"
#include "KOVITevObject.h"
#include "KOVITevPorts.h"
#include "KOVITevRoute.h"
#include "KOVL3dIdioms.h"
#include "KOVTevProdServices.h"

using namespace KOVL3d;

// Decides where routes meet, for the walk's first pass and for its start. The branch test tries
// the curves under the points of the branch, then the listed branch points, then both again with
// the routes swapped; a match ends the search. The port lookup serves a walk that starts at a
// route point which is not itself among the route's own ports. In both, S_OK only means that the
// question could be answered: the result is in the output argument.
long KOVAL3dRetrievePhysicalNetwork::IsBranchConnectionBetweenRoutes(KOVBaseUnknown* route1,
                                                                     KOVBaseUnknown* route2,
                                                                     unsigned char& joined,
                                                                     unsigned char secondPass) {
  if (!route1 || !route2)
    return E_INVALIDARG;
  joined = 0;
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(route1);
  const KOVITevRoute_var tevRoute = Query<KOVITevRoute>(route1);
  if (route == NULL_var || tevRoute == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var branches;
  if (FAILED(tevRoute->ListBranches(branches)))
    return E_FAIL;
  // The route's curve is needed only to compare with branches, so a route without any goes on to
  // the branch points even if it has no geometry.
  if (branches.Size() > 0) {
    const KOVIL3gGeomRoute_var geometry = GeometryOf(route.get());
    if (geometry == NULL_var)
      return E_FAIL;
    KOVISpecObject_var curve;
    const long read = geometry->GetRouteCurve(Into(curve));
    if (FAILED(read) || curve == NULL_var)
      return E_FAIL;
    for (const KOVBaseUnknown_var& branch : branches) {
      if (branch == NULL_var)
        return E_FAIL;
      if (Identity(branch.get()) != Identity(route2))
        continue;
      const KOVIL3dRoute_var branchRoute = Query<KOVIL3dRoute>(branch.get());
      int count = 0;
      if (branchRoute == NULL_var || FAILED(branchRoute->GetNumberOfPoints(count)))
        return E_FAIL;
      for (int index = 1; index <= count && !joined; ++index) {
        const KOVISpecObject_var point = PointAt(branchRoute.get(), index);
        if (point == NULL_var)
          return E_FAIL;
        const KOVIRPFPointOnCurve_var onCurve = Query<KOVIRPFPointOnCurve>(point.get());
        // A point that lies on no curve is skipped, not treated as a failure. If only point 3 of a
        // branch is on a curve, points 1 and 2 are passed over and point 3 decides.
        if (onCurve == NULL_var)
          continue;
        KOVISpecObject_var pointCurve;
        onCurve->GetCurve(Into(pointCurve));
        KOVBaseUnknown_var product, source, sourceProduct;
        const long found = KOVTevProdServices::GetImportFeatureSourceShallow(
            pointCurve.get(), Into(product), Into(source), Into(sourceProduct), 0, 0, nullptr);
        if (FAILED(found) || source == NULL_var)
          return E_FAIL;
        // The match is made on the source of the point's curve, not on that curve itself, which is
        // an import feature and so a different object from the route's own curve.
        if (Identity(source.get()) == Identity(curve.get()))
          joined = 1;
      }
      if (joined)
        break;
    }
  }
  if (!joined) {
    KOVListValKOVBaseUnknown_var points, routes;
    if (FAILED(tevRoute->ListBranchPoints(points, routes)))
      return E_FAIL;
    for (const KOVBaseUnknown_var& other : routes) {
      if (other == NULL_var)
        return E_FAIL;
      if (Identity(other.get()) == Identity(route2)) {
        joined = 1;
        break;
      }
    }
  }
  // So far route2 was only sought as a branch of route1. The swapped call covers the reverse, and
  // secondPass set to 1 keeps it from swapping again. It also requires route2 to offer both route
  // interfaces, or the answer is E_FAIL.
  if (!joined && !secondPass)
    return IsBranchConnectionBetweenRoutes(route2, route1, joined, 1);
  return S_OK;
}

long KOVAL3dRetrievePhysicalNetwork::GetRouteExtremityPortAtPoint(KOVBaseUnknown_var& routeVar,
                                                                  KOVBaseUnknown_var& pointVar,
                                                                  KOVBaseUnknown_var& port) {
  // Cleared before the inputs are tested, so port must not be the same variable as routeVar or
  // pointVar.
  port = NULL_var;
  if (routeVar == NULL_var || pointVar == NULL_var)
    return E_INVALIDARG;
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(routeVar.get());
  int count = 0;
  if (route == NULL_var || FAILED(route->GetNumberOfPoints(count)) || count < 1)
    return E_FAIL;
  const KOVITevObject_var tev = Query<KOVITevObject>(routeVar.get());
  KOVUnicodeString application;
  if (tev == NULL_var || FAILED(tev->GetApplicationName(application)) || application.IsNull())
    return E_FAIL;
  const KOVITevPorts_var ports = Query<KOVITevPorts>(routeVar.get());
  KOVListValKOVBaseUnknown_var extremityPorts;
  if (ports == NULL_var || FAILED(ports->ListPorts(application, extremityPorts, 2)) ||
      extremityPorts.Size() != 2)
    return E_FAIL;
  const KOVIL3gGeomRoute_var geometry = GeometryOf(route.get());
  const KOVISpecObject_var point = Query<KOVISpecObject>(pointVar.get());
  if (geometry == NULL_var || point == NULL_var)
    return E_FAIL;
  KOVRawCollint indices;
  // The point must occur exactly once on the route; with two indices it could not be tied to a
  // single end.
  if (FAILED(geometry->GetIndicesOfPoint(point.get(), indices)) || indices.Size() != 1)
    return E_FAIL;
  // With five points, index 1 gives the first port and index 5 the second. Index 3 leaves port
  // null and still returns S_OK, so callers must test port.
  if (indices[1] == 1)
    port = extremityPorts[1];
  else if (indices[1] == count)
    port = extremityPorts[2];
  return S_OK;
}
