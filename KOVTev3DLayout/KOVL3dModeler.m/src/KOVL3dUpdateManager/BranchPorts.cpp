// The branch port of a route taken off when the branch attached at its geometry goes.
#include "KOVILinkableObject.h"
#include "KOVIPrdObject.h"
#include "KOVITevBranchPortsMgr.h"
#include "KOVITevPort.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dUpdateManager.h"
#include "KOVTevPortServices.h"

using KOVL3d::Into;
using KOVL3d::Query;

long KOVL3dUpdateManager::m_CheckAndRemoveBranchPort(KOVIL3dRoute*& route,
                                                     KOVBaseUnknown* portGeometry) {
  const KOVIPrdObject_var routeProduct = Query<KOVIPrdObject>(route);
  const KOVILinkableObject_var geometry = Query<KOVILinkableObject>(portGeometry);
  if (routeProduct == NULL_var || geometry == NULL_var)
    return E_INVALIDARG;
  // The branch ports belong to the reference the route's product stands for.
  KOVBaseUnknown_var reference;
  routeProduct->GetReferenceProduct(Into(reference));
  const KOVIPrdObject_var product = Query<KOVIPrdObject>(reference);
  if (product == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var port;
  const long found = KOVTevPortServices::GetPortByGeometry(geometry, Into(port));
  if (FAILED(found) || port == NULL_var)
    return found;
  const KOVITevBranchPortsMgr_var manager = Query<KOVITevBranchPortsMgr>(product);
  const KOVITevPort_var branchPort = Query<KOVITevPort>(port);
  if (manager == NULL_var || branchPort == NULL_var)
    return E_FAIL;
  return manager->RemoveBranchPort(branchPort);
}
