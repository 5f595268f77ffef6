#include "SampleRoutes.h"

#include "FlexiblePipe.h"
#include "KOVDictionary.h"
#include "KOVIDescendants.h"
#include "KOVIL3dRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrtContainer.h"
#include "RigidPipe.h"

namespace KOVSamples {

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
KOVBaseUnknown* MakeRigidPipe() {
  return static_cast<KOVIL3dRoute*>(new RigidPipe);
}
KOVBaseUnknown* MakeFlexiblePipe() {
  return static_cast<KOVIL3dRoute*>(new FlexiblePipe);
}
}  // namespace

void RegisterSampleRoutes() {
  KOVFillDictionary("KOVPipingRigidRoute", IID_KOVIL3dRoute, &MakeRigidPipe);
  KOVFillDictionary("KOVPipingFlexibleRoute", IID_KOVIL3dRoute, &MakeFlexiblePipe);
}

}  // namespace KOVSamples
