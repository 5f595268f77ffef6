/*
 * Vets a request to re-anchor a branch on its main route before anything is touched: both objects
 * must exist and the index must lie between 1 and the route's point count, so a route without
 * points accepts none.
 */
#include "KOVL3dUpdatePartServices.h"

#include "KOVIL3dRoute.h"
#include "KOVL3dIdioms.h"

long KOVL3dUpdatePartServices::ChangeExtRefOfBranch(KOVBaseUnknown_var& branch,
                                                    KOVBaseUnknown_var mainRoute, int& index,
                                                    KOVListValKOVBaseUnknown_var, unsigned char,
                                                    unsigned char) {
  const KOVIL3dRoute_var route = KOVL3d::Query<KOVIL3dRoute>(mainRoute);
  int count = 0;
  if (route != NULL_var)
    route->GetNumberOfPoints(count);
  if (branch == NULL_var || route == NULL_var || index < 1 || index > count)
    return E_INVALIDARG;
  // The re-anchoring itself is not built yet.
  return E_NOTIMPL;
}
