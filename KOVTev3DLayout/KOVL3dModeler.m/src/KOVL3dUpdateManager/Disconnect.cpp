// The disconnection request of the update manager: an object cut loose at one port. A route
// extremity is handled here: under the control-point model its end control point gives up
// the port or support it holds, otherwise the connection at the end node is removed.
#include "ImportSteps.h"
#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteOccHelper.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIFluRouteOcc.h"
#include "KOVIYokControlPoint.h"
#include "KOVL3dUpdateManager.h"
#include "KOVTevNewFlexMigration.h"

using KOVL3d::Into;
using KOVL3d::Query;
using namespace KOVL3dImport;

long KOVL3dUpdateManager::DisconnectRouteExtremity(KOVL3dPortDataRoutePoint* routeEnd) {
  const KOVIPLMNavOccurrence_var context = ContextOf(routeEnd);
  const KOVIFluRouteOcc_var routeOccurrence = Query<KOVIFluRouteOcc>(context);
  if (!routeEnd || !routeEnd->IsExtremityPoint() || routeOccurrence == NULL_var)
    return E_INVALIDARG;

  if (routeOccurrence->IsFlexibleRoute() && KOVTevNewFlexMigration::GetVariableStatus()) {
    const KOVIFluFlexibleRouteOcc_var flexible = Query<KOVIFluFlexibleRouteOcc>(context);
    KOVIFluFlexibleRouteReference_var reference;
    long rc = flexible != NULL_var ? flexible->GetFlexibleRouteReference(Into(reference)) : E_FAIL;
    if (FAILED(rc) || reference == NULL_var)
      return rc;
    const KOVIFluFlexibleRouteOccHelper_var helper = Query<KOVIFluFlexibleRouteOccHelper>(context);
    KOVIYokControlPoint_var controlPoint;
    routeEnd->GetControlPoint(Into(controlPoint));
    if (helper == NULL_var || controlPoint == NULL_var)
      return rc;
    unsigned char isStart = 0, isEnd = 0;
    rc = helper->IsExtremityCP(controlPoint, isStart, isEnd);
    // An inner control point holds nothing to give up.
    if (FAILED(rc) || (!isStart && !isEnd))
      return rc;
    rc = m_ReplaceREIfPartPortType(controlPoint, reference);
    if (FAILED(rc))
      return rc;
    reference->Rebuild();
    return rc;
  }

  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(context);
  if (route == NULL_var)
    return E_FAIL;
  const int node = routeEnd->NodeIndex();
  // The route's own occurrence is the context both calls read the route's connections in.
  KOVBaseUnknown_var connected;
  int connectedIndex = -1;
  if (FAILED(route->IsConnected(node, connected, connectedIndex, 0, context, nullptr)))
    return E_FAIL;
  if (FAILED(route->RemoveConnection(node, context)))
    return E_FAIL;
  return route->Update(nullptr);
}
