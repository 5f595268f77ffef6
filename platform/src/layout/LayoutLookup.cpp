#include "layout/LayoutLookup.h"

#include "KOVIDescendants.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrtContainer.h"
#include "layout/GeomRoute.h"

namespace KOVStandIn {

KOVISpecObject_var PartFeatureOfOccurrence(KOVBaseUnknown* occurrence) {
  KOVIPLMNavOccurrence_var navigation(occurrence);
  if (!navigation)
    return KOVISpecObject_var();
  KOVListValKOVBaseUnknown_var representations;
  if (FAILED(navigation->ListRepOccurrences(representations)) || representations.Size() < 1)
    return KOVISpecObject_var();
  KOVIPrtContainer_var container(representations[1].get());
  if (!container)
    return KOVISpecObject_var();
  KOVISpecObject* part = nullptr;
  if (FAILED(container->GetPart(part)) || !part)
    return KOVISpecObject_var();
  KOVISpecObject_var held;
  held.Attach(part);
  return held;
}

KOVIL3gGeomRoute_var GeomRouteOfOccurrence(KOVBaseUnknown* occurrence) {
  KOVIDescendants_var part(PartFeatureOfOccurrence(occurrence).get());
  if (!part)
    return KOVIL3gGeomRoute_var();
  KOVListValKOVBaseUnknown_var routes;
  part->GetAllChildren("KOVL3gGeomRoute", routes);
  return routes.Size() ? KOVIL3gGeomRoute_var(routes[1].get()) : KOVIL3gGeomRoute_var();
}

std::vector<KOVISpecObject*> RoutePointFeatures(KOVIL3gGeomRoute* route) {
  std::vector<KOVISpecObject*> features;
  GeomRoute* model = GeomRoute::FromInterface(route);
  if (!model)
    return features;
  for (PointBase* point : model->Points())
    features.push_back(point);
  if (features.empty() && model->Flexible())
    for (PointBase* point : model->Flexible()->ControlPoints())
      features.push_back(point);
  return features;
}

long RoutePoints(KOVIL3gGeomRoute* route, std::vector<KOVMathPoint>& points) {
  points.clear();
  if (!route)
    return E_INVALIDARG;
  for (KOVISpecObject* feature : RoutePointFeatures(route)) {
    KOVMathPoint coordinates;
    const long rc = PointBase::FromInterface(feature)->Coordinates(coordinates);
    if (FAILED(rc))
      return rc;
    points.push_back(coordinates);
  }
  return S_OK;
}

}  // namespace KOVStandIn
