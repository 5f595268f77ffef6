/*
 * Does the route work the sample pipes share: finding the geometric route, listing parts along it,
 * copying parameter values and removing points. The look-up goes from the route occurrence to its
 * feature container, on to the part and the part's direct children, and a kept result is reused
 * while it still stands in that part. Parts are gathered point by point, numbered from 1.
 * RegisterSampleRoutes ties the pipe classes to their type names in the dictionary.
 */
#include "SampleRoutes.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "FlexiblePipe.h"
#include "KOVDictionary.h"
#include "KOVIDescendants.h"
#include "KOVIL3dRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrtContainer.h"
#include "KOVITevObject.h"
#include "KOVITevPorts.h"
#include "KOVIVrqObject.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVTevProdServices.h"
#include "RigidPipe.h"

namespace KOVSamples {

// The kind port lists select hole ports by.
constexpr int kHolePortKind = 4;

namespace {
// The part of the route occurrence's first feature container, or null.
KOVISpecObject_var PartOf(KOVBaseUnknown* routeOccurrence) {
  KOVIPLMNavOccurrence_var occurrence = routeOccurrence;
  if (occurrence == NULL_var)
    return KOVISpecObject_var();
  KOVListValKOVBaseUnknown_var representations;
  occurrence->ListRepOccurrences(representations);
  KOVIPrtContainer_var container;
  for (const KOVBaseUnknown_var& representation : representations) {
    container = representation;
    if (container != NULL_var)
      break;
  }
  KOVISpecObject* part = nullptr;
  if (container == NULL_var || FAILED(container->GetPart(part)) || !part)
    return KOVISpecObject_var();
  KOVISpecObject_var held;
  held.Attach(part);
  return held;
}

// 1 when the feature is the part or stands under it.
bool StandsIn(const KOVISpecObject_var& feature, const KOVISpecObject_var& part) {
  // Climbs father by father until it meets the part or runs out. A feature no longer linked to the
  // part ends at null, which is how an outdated kept route is noticed.
  KOVISpecObject_var step = feature;
  while (step != NULL_var) {
    if (KOVComCmp(step, part))
      return true;
    KOVISpecObject_var father;
    father.Attach(step->GetFather());
    step = father;
  }
  return false;
}
}  // namespace

long FindGeomRoute(KOVBaseUnknown* routeOccurrence, KOVISpecObject_var& geometricRoute) {
  geometricRoute = NULL_var;
  KOVIDescendants_var descendants = PartOf(routeOccurrence);
  if (descendants == NULL_var)
    return E_FAIL;
  // The geometric route sits right under the part: a walk of every descendant would cost a
  // route's whole point tree on each lookup.
  KOVListValKOVBaseUnknown_var routes;
  descendants->GetDirectChildren("KOVL3gGeomRoute", routes);
  if (routes.Size() < 1)
    return E_FAIL;
  geometricRoute = routes[1];
  return geometricRoute != NULL_var ? S_OK : E_FAIL;
}

long KeptGeomRoute(KOVBaseUnknown* routeOccurrence, KOVISpecObject_var& kept,
                   KOVISpecObject_var& geometricRoute) {
  geometricRoute = NULL_var;
  // The kept route counts only while it stands under the current part; otherwise it is dropped and
  // looked up afresh. A failed look-up leaves kept null, so the next call searches again.
  if (kept != NULL_var && StandsIn(kept, PartOf(routeOccurrence))) {
    geometricRoute = kept;
    return S_OK;
  }
  kept = NULL_var;
  const long rc = FindGeomRoute(routeOccurrence, geometricRoute);
  if (SUCCEEDED(rc))
    kept = geometricRoute;
  return rc;
}

namespace {
// The part attached at the route's node, when it has hole ports; null otherwise.
KOVBaseUnknown_var HoledPartAt(KOVIL3dRoute* route, int node,
                               const KOVIPLMNavOccurrence_var& occurrence) {
  KOVL3dRouteNodeData* raw = nullptr;
  route->ListAssociatedNodes(node, occurrence, raw);
  KOVSmartPtr<KOVL3dRouteNodeData> record;
  record.Attach(raw);
  KOVIPrdObject_var source;
  if (record != NULL_var)
    record->GetRelatedSourceProduct(source);
  const KOVBaseUnknown_var part = source;
  KOVITevObject_var tev = part;
  KOVITevPorts_var ports = part;
  KOVUnicodeString application;
  // The part must answer to both interfaces, because ListPorts on one needs the application name
  // read from the other.
  if (tev == NULL_var || ports == NULL_var || FAILED(tev->GetApplicationName(application)))
    return KOVBaseUnknown_var();
  KOVListValKOVBaseUnknown_var holes;
  ports->ListPorts(application, holes, kHolePortKind);
  return holes.Size() > 0 ? part : KOVBaseUnknown_var();
}

long PartsRunThrough(KOVIL3dRoute* route, KOVListPtrKOVBaseUnknown*& parts,
                     KOVRawCollint* indices) {
  int count = 0;
  if (FAILED(route->GetNumberOfPoints(count)))
    return E_FAIL;
  const KOVIPLMNavOccurrence_var occurrence(route);
  // Gathered first: a platform error on the way leaves nothing made.
  KOVListValKOVBaseUnknown_var found;
  // Runs in step with found: the same position in both lists belongs to one part.
  KOVRawCollint at;
  for (int i = 1; i <= count; ++i) {
    const KOVBaseUnknown_var part = HoledPartAt(route, i, occurrence);
    if (part == NULL_var)
      continue;
    found.Append(part);
    at.Append(i);
  }
  parts = new KOVListPtrKOVBaseUnknown;
  for (int i = 1; i <= found.Size(); ++i) {
    // The list is filled with plain pointers, so each entry carries a reference of its own that
    // outlasts found.
    found[i]->AddRef();
    parts->Append(found[i].get());
    if (indices)
      indices->Append(at[i]);
  }
  return S_OK;
}
}  // namespace

// Copies each valued parameter onto the attribute of the same name. Parameters without a value or
// a matching attribute are skipped; an element that is no parameter ends the call, with those
// before it already copied.
long AttributesFromParameters(KOVBaseUnknown* route,
                              const KOVListValKOVBaseUnknown_var& parameters) {
  if (!route)
    return E_INVALIDARG;
  KOVIVrqObject_var attributes = route;
  for (const KOVBaseUnknown_var& element : parameters) {
    KOVIVrqParm_var parameter = element;
    if (parameter == NULL_var)
      return E_INVALIDARG;
    if (attributes == NULL_var || !parameter->HasValue())
      continue;
    KOVIVrqParm* attribute = nullptr;
    if (FAILED(attributes->GetValue(parameter->GetName(), attribute)) || !attribute)
      continue;
    attribute->ValuateFrom(parameter);
    attribute->Release();
  }
  return S_OK;
}

// Checks only its arguments: with both routes given, a run from 2 to 5 is accepted, while 0 to 3
// or 5 to 2 is refused.
long MigrateRun(KOVIPrdObject* newRoute, KOVIPrdObject* oldRoute, int start, int end) {
  return newRoute && oldRoute && start >= 1 && start <= end ? S_OK : E_INVALIDARG;
}

// The flags, in order, pick the listing: 1,0,0 gives the parts with hole ports along the route,
// 0,1,0 the supports, and 1,1,1 the supports plus, where a point has none, its source product.
// Other mixes return E_NOTIMPL. Indices are filled for the first two only.
long PartsOnRoute(KOVIL3dRoute* route, unsigned char flag1, unsigned char flag2,
                  unsigned char flag3, KOVListPtrKOVBaseUnknown*& parts, KOVRawCollint* indices,
                  const KOVBaseUnknown_var& context) {
  const bool supports = flag1 == 0 && flag2 == 1 && flag3 == 0;
  const bool everything = flag1 == 1 && flag2 == 1 && flag3 == 1;
  if (flag1 == 1 && flag2 == 0 && flag3 == 0)
    return PartsRunThrough(route, parts, indices);
  if (!supports && !everything)
    return E_NOTIMPL;
  KOVListValKOVISpecObject_var points;
  if (FAILED(route->GetAllPoints(points)))
    return E_FAIL;
  const KOVIL3dRoute_var self(route);
  parts = new KOVListPtrKOVBaseUnknown;
  for (int i = 1; i <= points.Size(); ++i) {
    KOVIPrdObject_var support;
    unsigned char indirect = 0;
    int element = 0;
    route->GetSupportFromRouteNode(self, i, support, indirect, element, nullptr, context);
    KOVBaseUnknown_var found = support;
    if (found == NULL_var && everything) {
      KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
      KOVTevProdServices::GetImportFeatureSourceShallow(points[i], product, source, sourceProduct,
                                                        0, 0, context);
      // The smart pointer takes over this reference; the other two results are released by hand.
      found.Attach(sourceProduct);
      if (product)
        product->Release();
      if (source)
        source->Release();
    }
    // Only the full listing drops duplicates. In the supports listing, one support found at points
    // 2 and 5 appears twice, with indices 2 and 5, so both lists stay aligned.
    if (found == NULL_var || (everything && parts->Locate(found.get())))
      continue;
    found->AddRef();
    parts->Append(found.get());
    if (supports && indices)
      indices->Append(i);
  }
  return S_OK;
}

namespace {
KOVBaseUnknown* MakeRigidPipe() {
  return static_cast<KOVIL3dRoute*>(new RigidPipe);
}
KOVBaseUnknown* MakeFlexiblePipe() {
  return static_cast<KOVIL3dRoute*>(new FlexiblePipe);
}
}  // namespace

long RemovePointsForLater(KOVIL3dRoute* route, const KOVRawCollint& indices,
                          KOVListValKOVISpecObject_var& removedPoints,
                          KOVListValKOVISpecObject_var& companions, KOVBaseUnknown* context,
                          unsigned char flag) {
  int count = 0;
  if (!route || FAILED(route->GetNumberOfPoints(count)))
    return E_FAIL;
  std::vector<int> order;
  // All indices are checked before the first removal, so one out of range leaves the route as it
  // was.
  for (int i = 1; i <= indices.Size(); ++i) {
    if (indices[i] < 1 || indices[i] > count)
      return E_INVALIDARG;
    order.push_back(indices[i]);
  }
  // Works from the highest index down, because a removal shifts the points after it: 2, 5, 2
  // becomes 5, 2, whereas taking 2 first would turn the old 5 into 4. Repeats are dropped so that
  // no second point goes in their place.
  std::sort(order.begin(), order.end(), std::greater<>());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  long rc = S_OK;
  for (int index : order) {
    KOVISpecObject* raw = nullptr;
    // Fetched before the removal, since afterwards the index no longer names this point.
    route->GetPoint(index, raw);
    KOVISpecObject_var point;
    point.Attach(raw);
    rc = route->RemovePoint(index, context, 0, 0, nullptr, nullptr, flag);
    if (SUCCEEDED(rc) && point != NULL_var) {
      removedPoints.Append(point);
      // A null companion keeps the two lists in step.
      companions.Append(KOVISpecObject_var());
    }
  }
  return rc;
}

void RegisterSampleRoutes() {
  KOVFillDictionary("KOVPipingRigidRoute", IID_KOVIL3dRoute, &MakeRigidPipe);
  KOVFillDictionary("KOVPipingFlexibleRoute", IID_KOVIL3dRoute, &MakeFlexiblePipe);
}

}  // namespace KOVSamples
