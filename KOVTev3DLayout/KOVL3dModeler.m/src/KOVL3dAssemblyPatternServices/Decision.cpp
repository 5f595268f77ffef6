// Before a mirror: whether a route of the selection may be mirrored with its links. It may not
// when something it depends on stays out of the selection: a main route it branches from, a
// master route it runs parallel to (when parallel links are kept), or a part, a support or a
// flagged entity it is connected to.
#include "KOVEngSpecServices.h"
#include "KOVGetEnv.h"
#include "KOVIL3dPart.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVILinkableObject.h"
#include "KOVIPrdObject.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevConnectable.h"
#include "KOVITevObject.h"
#include "KOVITevPLMEntity.h"
#include "KOVITevPorts.h"
#include "KOVL3dAssemblyPatternServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"

using KOVL3d::Identity;
using KOVL3d::Into;
using KOVL3d::NavigationOf;
using KOVL3d::PointAt;
using KOVL3d::Query;
using KOVL3d::QueryBase;

namespace {

// The object's spec attribute, held; null when it has none.
KOVBaseUnknown_var SpecAttribute(KOVBaseUnknown* feature, const char* name) {
  KOVBaseUnknown_var value;
  KOVEngSpecServices::GetSpecAttr(feature, name, Into(value));
  return value;
}

// The occurrence that stands for the selected object in the root context of the product;
// rc gets the lookup's code.
KOVBaseUnknown* SeenInRootContext(KOVBaseUnknown* product, KOVBaseUnknown* selected, long& rc,
                                  KOVIPrdObject_var& seen) {
  // seen belongs to the caller so that the occurrence stays held while the returned raw pointer is
  // compared. It is cleared first, so a lookup that finds nothing cannot return an earlier
  // occurrence.
  seen = KOVIPrdObject_var();
  rc = KOVTevProdServices::GetPrdObjOccInRootContext(
      KOVIPrdObject_var(product), KOVIPrdObject_var(selected), Into(seen), nullptr);
  return Identity(seen);
}

// Compares the entries as they were selected, without taking them to the root context first as the
// route tests do.
bool ListsObject(const KOVListValKOVBaseUnknown_var& selection, KOVBaseUnknown* object) {
  for (int k = 1; k <= selection.Size(); ++k)
    if (Identity(selection[k]) == Identity(object))
      return true;
  return false;
}

// Whether the connected object is one the mirror must take along: a part, a support or a
// flagged entity.
bool MustBeSelected(KOVBaseUnknown* connected) {
  // An object that answers as both route and part counts as a route here, so being a part is not
  // enough to make it required.
  const bool part = !Query<KOVIL3dRoute>(connected) && Query<KOVIL3dPart>(connected);
  const KOVIPrdObject_var product = Query<KOVIPrdObject>(connected);
  if (product == NULL_var)
    return false;
  KOVIPrdObject_var related;
  product->GetRelatedObject(IID_KOVIPrdObject, Into(related));
  // Without a related product the answer is false even when the part test above succeeded.
  if (related == NULL_var)
    return false;
  const bool support = Query<KOVISptSupportDefinitionOcc>(related) != NULL_var;
  const KOVITevPLMEntity_var entity = Query<KOVITevPLMEntity>(related);
  const bool flagged = entity != NULL_var && entity->IsFlaggedEntity() == 1;
  return part || support || flagged;
}

}  // namespace

// decision starts at 1 and falls to 0 at the first dependency found outside the selection. The
// tests run in a fixed order: main routes, parallel masters, connected objects. Returns for bad or
// missing input leave decision at 1, so a 1 that comes with a failure code is not a permission.
long KOVL3dAssemblyPatternServices::GetMirrorOperationRelatedDecision(
    const KOVPLMOccurrenceWrapper& route, const KOVListValKOVBaseUnknown_var& selection,
    unsigned char& decision) {
  decision = 1;
  long rc = E_FAIL;
  bool had = false;
  KOVIPLMNavOccurrence_var occurrence = NavigationOf(route, &had);
  if (!had)
    return E_INVALIDARG;
  const KOVIL3dRoute_var layoutRoute = Query<KOVIL3dRoute>(occurrence);
  if (occurrence == NULL_var || layoutRoute == NULL_var)
    return E_FAIL;

  unsigned char byPort = 0;
  unsigned char onCurve = 0;
  KOVListValKOVBaseUnknown_var mainRoutes;
  CheckIfBranchAndGetMainRoutes(occurrence, byPort, onCurve, mainRoutes);
  // Each main route needs its own match in the selection. A route that is not a branch has an
  // empty list and goes straight on to the next test.
  for (int m = 1; m <= mainRoutes.Size(); ++m) {
    bool found = false;
    for (int k = 1; k <= selection.Size() && !found; ++k) {
      KOVIPrdObject_var seen;
      // The selected object may have been picked in another context than the main route. It is
      // therefore taken to the root context before the identities are compared; comparing it as
      // picked could miss the same route.
      found = SeenInRootContext(mainRoutes[m], selection[k], rc, seen) == Identity(mainRoutes[m]);
    }
    if (!found) {
      decision = 0;
      return rc;
    }
  }

  // Only the presence of the variable counts here; its value is not read.
  if (KOVGetEnv("KeepParallelLinksAfterSymmetry")) {
    unsigned char parallel = 0;
    unsigned char processed = 0;
    CheckIfParallelMasterRouteAreProcessed(layoutRoute, selection, parallel, processed);
    // processed is still 0 when a parallel point exists but no master could be traced, so that
    // case refuses the mirror as well.
    if (parallel == 1 && processed == 0) {
      decision = 0;
      return rc;
    }
  }

  const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(occurrence);
  if (connectable == NULL_var)
    return E_FAIL;
  KOVListPtrKOVBaseUnknown ownPorts;
  KOVListPtrKOVBaseUnknown connected;
  KOVListPtrKOVBaseUnknown connectedPorts;
  rc = connectable->ListConnections(ownPorts, connected, connectedPorts, 1);
  // The three lists are read as parallel ones, one entry per connection, so their sizes must
  // agree. A route without connections also ends here with E_FAIL.
  if (FAILED(rc) || ownPorts.Size() == 0 || connected.Size() != ownPorts.Size() ||
      connectedPorts.Size() != ownPorts.Size())
    return E_FAIL;
  for (int c = 1; c <= connected.Size(); ++c) {
    KOVBaseUnknown* object = connected[c];
    // Connections without an object are passed over, and so are connected routes as far as they
    // are neither supports nor flagged entities.
    if (object && MustBeSelected(object) && !ListsObject(selection, object)) {
      decision = 0;
      return rc;
    }
  }
  return rc;
}

// Looks at the two ends of the route for a neighbouring route that it branches from. byPort and
// onCurve describe the route as a whole and not one end: once set, they stay set for the rest of
// the walk. mainRoutes is only added to, so the caller passes an empty list.
long KOVL3dAssemblyPatternServices::CheckIfBranchAndGetMainRoutes(
    KOVIPLMNavOccurrence_var& occurrence, unsigned char& byPort, unsigned char& onCurve,
    KOVListValKOVBaseUnknown_var& mainRoutes) {
  byPort = 0;
  onCurve = 0;
  if (occurrence == NULL_var)
    return E_INVALIDARG;
  const KOVITevObject_var tev = Query<KOVITevObject>(occurrence);
  const KOVITevPorts_var ports = Query<KOVITevPorts>(occurrence);
  KOVUnicodeString application;
  if (tev != NULL_var)
    tev->GetApplicationName(application);
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(occurrence);
  if (tev == NULL_var || ports == NULL_var || application.IsNull() || route == NULL_var)
    return E_FAIL;
  int count = 0;
  long rc = route->GetNumberOfPoints(count);
  if (count < 1 || Query<KOVIPLMNavOccurrence>(occurrence) == NULL_var)
    return E_FAIL;

  const int nodes[2] = {1, count};
  // With a single point the first and last node are the same, and a second pass would append the
  // same main route twice.
  for (int n = 0; n < (count == 1 ? 1 : 2); ++n) {
    const int node = nodes[n];
    KOVSmartPtr<KOVL3dRouteNodeData> record;
    rc = route->ListAssociatedNodes(node, occurrence, Into(record));
    if (record == NULL_var)
      continue;
    KOVIPrdObject_var neighbour;
    record->GetRelatedSourceProduct(neighbour);
    // A neighbour that is not a route, such as a part, cannot be a main route.
    if (Query<KOVIL3dRoute>(neighbour) == NULL_var)
      continue;
    KOVISpecObject_var point;
    rc = route->GetPoint(node, Into(point));
    if (point == NULL_var)
      continue;
    if (KOVIRPFPointOnCurve_var(point) != NULL_var)
      onCurve = 1;
    KOVBaseUnknown_var sourcePort;
    record->GetRelatedSourcePort(sourcePort);
    bool append = false;
    // An end point resting on a curve already marks a branch, so the ports are compared only while
    // onCurve is 0.
    if (sourcePort != NULL_var && !onCurve) {
      const KOVITevObject_var neighbourTev = Query<KOVITevObject>(neighbour);
      const KOVITevPorts_var neighbourPorts = Query<KOVITevPorts>(neighbour);
      if (neighbourTev != NULL_var && neighbourPorts != NULL_var) {
        KOVUnicodeString neighbourApplication;
        neighbourTev->GetApplicationName(neighbourApplication);
        KOVListValKOVBaseUnknown_var branchPorts;
        neighbourPorts->ListPorts(neighbourApplication, branchPorts, 3, 0);
        KOVBaseUnknown_var plmPort;
        rc = KOVTevPortServices::GetPortByGeometry(Query<KOVILinkableObject>(sourcePort),
                                                   Into(plmPort));
        // When the neighbour has branch ports, the port joined at this node must be one of them.
        // If it is some other port of the neighbour, the node is skipped and neither flag nor list
        // changes. A neighbour without branch ports settles nothing here and is left to the flag
        // test below.
        if (branchPorts.Size() > 0) {
          if (plmPort == NULL_var || !ListsObject(branchPorts, plmPort))
            continue;
          byPort = 1;
          append = true;
        }
      }
    }
    // A flag set at the first node still holds here: any neighbouring route is a main route.
    if (!append && !byPort && !onCurve)
      continue;
    const KOVIPLMNavOccurrence_var neighbourOccurrence = Query<KOVIPLMNavOccurrence>(neighbour);
    const KOVBaseUnknown_var base = QueryBase(neighbourOccurrence);
    if (neighbourOccurrence != NULL_var && base != NULL_var)
      mainRoutes.Append(base);
  }
  return rc;
}

// parallel becomes 1 at the first parallel point. processed ends at 1 only if at least one master
// was traced and each traced master is in the selection. Points whose master cannot be traced are
// passed over and do not change processed.
long KOVL3dAssemblyPatternServices::CheckIfParallelMasterRouteAreProcessed(
    const KOVIL3dRoute_var& route, const KOVListValKOVBaseUnknown_var& selection,
    unsigned char& parallel, unsigned char& processed) {
  parallel = 0;
  processed = 0;
  if (route == NULL_var)
    return E_INVALIDARG;
  long rc = S_OK;
  int count = 0;
  route->GetNumberOfPoints(count);
  for (int i = 1; i <= count; ++i) {
    const KOVISpecObject_var point = PointAt(route, i);
    const KOVIL3gParallelPoint_var parallelPoint(point);
    if (parallelPoint == NULL_var)
      continue;
    parallel = 1;
    // Only the first point of a chain of slave points (one without a previous slave point)
    // is traced to its master.
    const KOVBaseUnknown_var type = SpecAttribute(point, "TypeObject");
    if (type == NULL_var || SpecAttribute(type, "PrevSlavePtParallelRoute") != NULL_var)
      continue;
    KOVISpecObject_var masterCurve;
    parallelPoint->GetMasterCrvExtRef(Into(masterCurve));
    if (masterCurve == NULL_var)
      continue;
    KOVBaseUnknown_var product;
    KOVBaseUnknown_var source;
    KOVBaseUnknown_var sourceProduct;
    KOVTevProdServices::GetImportFeatureSourceShallow(masterCurve, Into(product), Into(source),
                                                      Into(sourceProduct), 0, 0, route);
    if (product == NULL_var || source == NULL_var || sourceProduct == NULL_var)
      continue;
    bool matched = false;
    // Only selected routes can be a master, so other entries are skipped before the costlier
    // context lookup.
    for (int k = 1; k <= selection.Size() && !matched; ++k) {
      if (Query<KOVIL3dRoute>(selection[k]) == NULL_var)
        continue;
      KOVIPrdObject_var seen;
      matched = SeenInRootContext(route, selection[k], rc, seen) == Identity(sourceProduct);
    }
    // One missing master outweighs those already found: with masters A and B and only A selected,
    // processed goes to 1 at A and back to 0 at B, and the walk ends.
    if (!matched) {
      processed = 0;
      return rc;
    }
    processed = 1;
  }
  return rc;
}
