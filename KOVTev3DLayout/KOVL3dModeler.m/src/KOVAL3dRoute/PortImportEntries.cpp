// The entries of the port import that put another route's extremity onto the route.
#include "KOVAL3dRoute.h"
#include "KOVIPLMProducts.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVTevProdServices.h"

using KOVL3d::Into;

long KOVAL3dRoute::ImportRouteExtremityToRoute(const KOVBaseUnknown_var& extremityPoint,
                                               const KOVIPLMNavOccurrence_var& otherRouteOccurrence,
                                               const KOVBaseUnknown_var& routePart,
                                               const KOVIPLMNavOccurrence_var& routeOccurrence,
                                               const int& nodeIndex, KOVRawCollint& newIndices,
                                               const int& positionMode, const int& visibility,
                                               unsigned char pointFlag) {
  newIndices.RemoveAll();
  if (extremityPoint == NULL_var || otherRouteOccurrence == NULL_var ||
      routeOccurrence == NULL_var || routePart == NULL_var)
    return E_INVALIDARG;
  KOVIL3dRoute_var route = routeOccurrence;
  if (route == NULL_var)
    return E_FAIL;
  int count = 0;
  if (FAILED(route->GetNumberOfPoints(count)))
    return E_FAIL;
  const int mode = count == 0 ? -1 : positionMode;
  if (count != 0 && nodeIndex != -1 && (nodeIndex < 1 || nodeIndex > count))
    return E_INVALIDARG;

  KOVIPLMProducts_var otherProducts = otherRouteOccurrence;
  KOVIPLMProducts_var routeProducts = routeOccurrence;
  const unsigned char one = 1, zero = 0;
  KOVBaseUnknown_var imported;
  const long importRc =
      KOVTevProdServices::Import(extremityPoint, routePart, 2, Into(imported), otherProducts,
                                 routeProducts, one, one, zero, one);
  if (FAILED(importRc) || imported == NULL_var)
    return E_FAIL;
  KOVISpecObject_var point = imported;
  if (point == NULL_var)
    return E_FAIL;

  // At the last node the point goes after it, unless it takes the node's place.
  const int index = nodeIndex == count && mode != 1 ? -1 : nodeIndex;
  long result = S_OK;
  if (mode == 1) {
    if (FAILED(route->ReplacePoint(point, index, routeOccurrence, pointFlag, 0)))
      return E_FAIL;
  } else {
    result = route->AddPoint(point, index, routeOccurrence, 0, nullptr, pointFlag);
    if (FAILED(result))
      return E_FAIL;
  }
  KOVL3dGeometryServices::SetVisibility(point, visibility);
  if (FAILED(route->Update(nullptr)) && count != 0)
    return E_FAIL;
  newIndices.Append(index == -1 && mode != 1 ? count + 1 : index);
  return result;
}
