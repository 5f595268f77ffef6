/*
 * Finds the part and the route behind an occurrence and gives indexed or keyed access to the
 * route's points. GeomRouteOfOccurrence first gets the part feature, then uses a per-world cache
 * before it searches the part's children. The point functions share one rule: the route's own
 * points count, and the control points of the flexible curve are used when there are none. That
 * rule appears in PointsOf, RoutePointFeatures and RouteHoldsPoint, which must stay in step so
 * that counts, indexes and keys agree.
 */
#include "layout/LayoutLookup.h"

#include <memory>
#include <unordered_map>

#include "KOVIDescendants.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrtContainer.h"
#include "control/World.h"
#include "layout/GeomRoute.h"

namespace KOVStandIn {
namespace {
// The geometric route found for each part feature, held by handle: an entry is given only
// while its route exists and still stands under that part.
struct PartRoutes {
  // The shared handle leads to a route pointer that is tested for null on use, so an entry does
  // not keep its route alive.
  std::unordered_map<const KOVBaseUnknown*, std::shared_ptr<GeomRoute*>> byPart;
};

// The feature itself counts as being under the part, and a null feature does not.
bool Under(const Feature* feature, const Feature* part) {
  for (; feature; feature = feature->Father())
    if (feature == part)
      return true;
  return false;
}

// The points RoutePoints reads: the route points, else the flexible curve's control points.
const std::vector<PointBase*>* PointsOf(KOVIL3gGeomRoute* route) {
  GeomRoute* model = GeomRoute::FromInterface(route);
  if (!model)
    return nullptr;
  if (model->Points().empty() && model->Flexible())
    return &model->Flexible()->ControlPoints();
  // The result points into the model's own list, so it must not be kept across a change to the
  // route.
  return &model->Points();
}
}  // namespace

KOVISpecObject_var PartFeatureOfOccurrence(KOVBaseUnknown* occurrence) {
  KOVIPLMNavOccurrence_var navigation(occurrence);
  if (!navigation)
    return KOVISpecObject_var();
  KOVListValKOVBaseUnknown_var representations;
  // The list counts from 1, so an empty one must be rejected before element 1 is read.
  if (FAILED(navigation->ListRepOccurrences(representations)) || representations.Size() < 1)
    return KOVISpecObject_var();
  KOVIPrtContainer_var container(representations[1].get());
  if (!container)
    return KOVISpecObject_var();
  KOVISpecObject* part = nullptr;
  if (FAILED(container->GetPart(part)) || !part)
    return KOVISpecObject_var();
  KOVISpecObject_var held;
  // Attach takes over the reference that GetPart returned, without adding another.
  held.Attach(part);
  return held;
}

KOVIL3gGeomRoute_var GeomRouteOfOccurrence(KOVBaseUnknown* occurrence) {
  KOVISpecObject_var partFeature = PartFeatureOfOccurrence(occurrence);
  KOVIDescendants_var part(partFeature.get());
  if (!part)
    return KOVIL3gGeomRoute_var();
  const Feature* model = Feature::FromInterface(partFeature);
  auto& byPart = CurrentWorld().Get<PartRoutes>().byPart;
  // The key is the implementation object, so different interface pointers to one part share an
  // entry.
  if (auto kept = byPart.find(partFeature->GetImpl()); kept != byPart.end()) {
    // The kept route is checked again on each use. If it was deleted or moved to another part, the
    // entry is dropped and the search below runs anew. The same check rejects an old entry if a
    // new part reuses the address.
    if (GeomRoute* route = *kept->second; route && Under(route, model))
      return KOVIL3gGeomRoute_var(static_cast<KOVIL3gGeomRoute*>(route));
    byPart.erase(kept);
  }
  KOVListValKOVBaseUnknown_var routes;
  part->GetAllChildren("KOVL3gGeomRoute", routes);
  KOVIL3gGeomRoute_var found =
      routes.Size() ? KOVIL3gGeomRoute_var(routes[1].get()) : KOVIL3gGeomRoute_var();
  // Only a hit is remembered. A part without a route is searched again next time, so a route added
  // later is found.
  if (GeomRoute* route = GeomRoute::FromInterface(found); route && model)
    byPart[partFeature->GetImpl()] = route->Handle();
  return found;
}

int RoutePointCount(KOVIL3gGeomRoute* route) {
  const std::vector<PointBase*>* points = PointsOf(route);
  return points ? static_cast<int>(points->size()) : 0;
}

KOVISpecObject* RoutePointFeature(KOVIL3gGeomRoute* route, int index) {
  const std::vector<PointBase*>* points = PointsOf(route);
  // Index 1 is the first point, stored at position 0. Zero, negative and too large indexes give
  // null.
  if (!points || index < 1 || index > static_cast<int>(points->size()))
    return nullptr;
  return (*points)[static_cast<std::size_t>(index - 1)];
}

long RoutePointAt(KOVIL3gGeomRoute* route, int index, KOVMathPoint& coordinates) {
  KOVISpecObject* feature = RoutePointFeature(route, index);
  // The null test must precede the conversion, because its result is used without another check.
  return feature ? PointBase::FromInterface(feature)->Coordinates(coordinates) : E_FAIL;
}

std::vector<KOVISpecObject*> RoutePointFeatures(KOVIL3gGeomRoute* route) {
  std::vector<KOVISpecObject*> features;
  GeomRoute* model = GeomRoute::FromInterface(route);
  if (!model)
    return features;
  for (PointBase* point : model->Points())
    features.push_back(point);
  // Control points are added only if the route gave none, so the two kinds are never mixed.
  if (features.empty() && model->Flexible())
    for (PointBase* point : model->Flexible()->ControlPoints())
      features.push_back(point);
  return features;
}

const void* RoutePointKey(KOVBaseUnknown* point) {
  // The key must be the address of the PointBase part of the object, since RouteHoldsPoint casts
  // it back to that type. With several bases, another interface pointer to the same object may
  // have a different address.
  return dynamic_cast<PointBase*>(point ? point->GetImpl() : nullptr);
}

bool RouteHoldsPoint(KOVIL3gGeomRoute* route, const void* point) {
  GeomRoute* model = GeomRoute::FromInterface(route);
  if (!model || !point)
    return false;
  const auto* feature = static_cast<const PointBase*>(point);
  // The route's own lookup answers when it has points or has no flexible curve. Otherwise the
  // control points are compared one by one.
  if (!model->Points().empty() || !model->Flexible())
    return model->Holds(feature);
  for (PointBase* control : model->Flexible()->ControlPoints())
    if (control == feature)
      return true;
  return false;
}

KOVBaseUnknown* RoutePointHeld(KOVIL3gGeomRoute* route, const void* point) {
  // The key may belong to a point that is gone, so it becomes a usable pointer only after it was
  // found among the route's live points.
  if (!RouteHoldsPoint(route, point))
    return nullptr;
  return static_cast<KOVISpecObject*>(const_cast<PointBase*>(static_cast<const PointBase*>(point)));
}

long RoutePoints(KOVIL3gGeomRoute* route, std::vector<KOVMathPoint>& points) {
  points.clear();
  // Null is an error, but a route without points gives S_OK and an empty list, so callers that
  // need points must check the size.
  if (!route)
    return E_INVALIDARG;
  for (KOVISpecObject* feature : RoutePointFeatures(route)) {
    KOVMathPoint coordinates;
    const long rc = PointBase::FromInterface(feature)->Coordinates(coordinates);
    // The point's own error code is passed on, and the list keeps the points read before it.
    if (FAILED(rc))
      return rc;
    points.push_back(coordinates);
  }
  return S_OK;
}

}  // namespace KOVStandIn
