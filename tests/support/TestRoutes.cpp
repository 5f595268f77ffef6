/*
 * Finds the geometric route of a route occurrence and the parts that sit on a route, for a rigid
 * and a flexible pipe class. Both classes forward to the same two functions, FindGeomRoute and
 * PartsOnRoute, so a change there reaches both. RegisterTestRoutes enters a factory for each class
 * in the dictionary and has to run before an occurrence can answer KOVIL3dRoute with one of them.
 */
#include "support/TestRoutes.h"

#include "KOVDictionary.h"
#include "KOVIDescendants.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrtContainer.h"
#include "KOVTevProdServices.h"

namespace KOVTest {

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
  // The search stopped at the first container; if its part holds no route, later containers are
  // not tried.
  if (container == NULL_var)
    return E_FAIL;
  KOVISpecObject* part = nullptr;
  if (FAILED(container->GetPart(part)) || !part)
    return E_FAIL;
  KOVIDescendants_var descendants = part;
  // The descendants handle holds its own reference, so the one from GetPart is given back here,
  // ahead of the check, and no return path leaks it.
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

// Both failure returns come before the list is made, so parts is then left as the caller passed
// it. Flags 1, 1, 0, for example, match neither combination and give E_NOTIMPL.
long PartsOnRoute(KOVIL3dRoute* route, unsigned char flag1, unsigned char flag2,
                  unsigned char flag3, KOVListPtrKOVBaseUnknown*& parts, KOVRawCollint* indices,
                  const KOVBaseUnknown_var& context) {
  const bool supports = flag1 == 0 && flag2 == 1 && flag3 == 0;
  const bool everything = flag1 == 1 && flag2 == 1 && flag3 == 1;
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
    // The return code is not read; a support still empty after the call means the node has none.
    route->GetSupportFromRouteNode(self, i, support, indirect, element, nullptr, context);
    KOVBaseUnknown_var found = support;
    if (found == NULL_var && everything) {
      KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
      KOVTevProdServices::GetImportFeatureSourceShallow(points[i], product, source, sourceProduct,
                                                        0, 0, context);
      // Attach takes over the reference to the source product, which becomes the part found; the
      // other two objects are not needed and are released by hand.
      found.Attach(sourceProduct);
      if (product)
        product->Release();
      if (source)
        source->Release();
    }
    // Duplicates are dropped just for flags 1, 1, 1. With 0, 1, 0 a support met at points 2 and 5
    // is listed twice, with indices 2 and 5, so both lists stay in step.
    if (found == NULL_var || (everything && parts->Locate(found.get())))
      continue;
    // The list holds raw pointers and the handle lets go at the end of the pass, so this extra
    // reference is the one the caller must release.
    found->AddRef();
    parts->Append(found.get());
    if (supports && indices)
      indices->Append(i);
  }
  return S_OK;
}

// The second index list and the extra list are accepted to match the interface but stay untouched.
long RigidPipe::GetPartsOnRoute(const unsigned char& flag1, const unsigned char& flag2,
                                const unsigned char& flag3, KOVListPtrKOVBaseUnknown*& parts,
                                KOVRawCollint* indices1, KOVRawCollint*, KOVListPtrKOVBaseUnknown*,
                                KOVBaseUnknown_var context) {
  return PartsOnRoute(this, flag1, flag2, flag3, parts, indices1, context);
}

long FlexiblePipe::GetPartsOnRoute(const unsigned char& flag1, const unsigned char& flag2,
                                   const unsigned char& flag3, KOVListPtrKOVBaseUnknown*& parts,
                                   KOVRawCollint* indices1, KOVRawCollint*,
                                   KOVListPtrKOVBaseUnknown*, KOVBaseUnknown_var context) {
  return PartsOnRoute(this, flag1, flag2, flag3, parts, indices1, context);
}

long RigidPipe::GetGeomRoute(KOVISpecObject_var& geometricRoute) {
  return FindGeomRoute(GetImpl(), geometricRoute);
}

long RigidPipe::SetAttributeOnNewRoute(KOVBaseUnknown*, const KOVListValKOVBaseUnknown_var&, int) {
  return S_OK;
}

long FlexiblePipe::GetGeomRoute(KOVISpecObject_var& geometricRoute) {
  return FindGeomRoute(GetImpl(), geometricRoute);
}

long FlexiblePipe::SetAttributeOnNewRoute(KOVBaseUnknown*, const KOVListValKOVBaseUnknown_var&,
                                          int) {
  return S_OK;
}

namespace {
KOVBaseUnknown* MakeRigidPipe() {
  // The cast makes the returned base pointer the one inside KOVIL3dRoute, the interface the class
  // is registered for.
  return static_cast<KOVIL3dRoute*>(new RigidPipe);
}
KOVBaseUnknown* MakeFlexiblePipe() {
  return static_cast<KOVIL3dRoute*>(new FlexiblePipe);
}
}  // namespace

void RegisterTestRoutes() {
  // The static's initialiser runs once per process, so repeated calls do not fill the dictionary
  // again.
  static const bool registered = [] {
    KOVFillDictionary("KOVPipingRigidRoute", IID_KOVIL3dRoute, &MakeRigidPipe);
    KOVFillDictionary("KOVPipingFlexibleRoute", IID_KOVIL3dRoute, &MakeFlexiblePipe);
    return true;
  }();
  (void)registered;
}

}  // namespace KOVTest
