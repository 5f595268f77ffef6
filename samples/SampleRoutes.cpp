#include "SampleRoutes.h"

#include "FlexiblePipe.h"
#include "KOVDictionary.h"
#include "KOVIDescendants.h"
#include "KOVIL3dRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrtContainer.h"
#include "RigidPipe.h"

namespace KOVSamples {

long FindGeomRoute(KOVBaseUnknown* routeOccurrence, KOVISpecObject_var& geometricRoute) {
  geometricRoute = NULL_var;
  KOVIPLMNavOccurrence_var occurrence = routeOccurrence;
  if (occurrence == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var representations;
  occurrence->ListRepOccurrences(representations);
  KOVIPrtContainer_var container;
  for (const KOVBaseUnknown_var& representation : representations) {
    container = representation;
    if (container != NULL_var)
      break;
  }
  if (container == NULL_var)
    return E_FAIL;
  KOVISpecObject* part = nullptr;
  if (FAILED(container->GetPart(part)) || !part)
    return E_FAIL;
  KOVIDescendants_var descendants = part;
  part->Release();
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
