// A part port connected to the end of a flexible route: the port is imported at that end, the
// route's outside diameter standing as the tangent length on the route's side.
#include "ImportSteps.h"
#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVL3dUpdateManager.h"
#include "KOVUBRTraceServices.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;
using namespace KOVL3dImport;

namespace {

void Trace(const char* condition, int line) {
  KOVUBRTraceServices::DumpUnexpectedError(
      "KOVL3dUpdateManager", condition, line,
      "KOVL3dUpdateManager::UpdateForConnectBetweenFlxRouteAndPort", "KOVL3dUpdateManager");
}

}  // namespace

// Sorts the two ports into route end and part port, reads the route's outside diameter and hands
// both to ImportIntoFlexRoute, whose result it returns. A null request gives E_INVALIDARG; each
// other failed check gives E_FAIL before anything is imported.
long KOVL3dUpdateManager::UpdateForConnectBetweenFlxRouteAndPort(KOVL3dPartPositionData* request) {
  if (!request) {
    Trace("0 == ipPositionData", __LINE__);
    return E_INVALIDARG;
  }
  if (request->NumberPlaceOnPorts() != 1) {
    Trace("numberOfPlaceOnPorts != 1", __LINE__);
    return E_FAIL;
  }
  const Port placeOn = PlaceOnPort(request, 1);
  if (!placeOn) {
    Trace("(((HRESULT)(hr)) < 0) || !srLocPort", __LINE__);
    return E_FAIL;
  }
  const Assigned assigned = AssignedPorts(request, 1);
  if (!assigned.first) {
    Trace("(((HRESULT)(hr)) < 0) || !srPartPort1", __LINE__);
    return E_FAIL;
  }

  // A part port and a route end, in either order.
  KOVL3dPortDataRoutePoint* routeEnd = nullptr;
  Port partPort;
  const int placeOnType = placeOn->PortType();
  const int assignedType = assigned.first->PortType();
  // The roles come from the port types, not from which port was placed on, because the user of
  // this method may pass the pair either way round. Two part ports or two route ends fall through
  // to E_FAIL.
  if (placeOnType == KOVL3dPortTypePartPort && assignedType == KOVL3dPortTypeExtremityNode) {
    routeEnd = AsRoutePoint(assigned.first);
    partPort = placeOn;
  } else if (placeOnType == KOVL3dPortTypeExtremityNode && assignedType == KOVL3dPortTypePartPort) {
    routeEnd = AsRoutePoint(placeOn);
    partPort = assigned.first;
  } else {
    return E_FAIL;
  }
  // AsRoutePoint is a dynamic_cast, so a port that reports the extremity node type but is of
  // another class still yields null here.
  if (!routeEnd || !partPort) {
    Trace("!pRoutePort || !srPartPort", __LINE__);
    return E_FAIL;
  }

  const KOVIPLMNavOccurrence_var routeOccurrence = ContextOf(routeEnd);
  if (routeOccurrence == NULL_var) {
    Trace("(((HRESULT)(hr)) < 0) || !srRouteOcc", __LINE__);
    return E_FAIL;
  }
  const KOVIFluFlexibleRouteOcc_var flexible = Query<KOVIFluFlexibleRouteOcc>(routeOccurrence);
  if (flexible == NULL_var) {
    Trace("!qiFlexRouteOcc", __LINE__);
    return E_FAIL;
  }
  KOVIFluFlexibleRouteReference_var reference;
  const long referenceRead = flexible->GetFlexibleRouteReference(Into(reference));
  if (FAILED(referenceRead) || reference == NULL_var) {
    Trace("(((HRESULT)(hr)) < 0) || !srFlexRouteRef", __LINE__);
    return E_FAIL;
  }
  KOVIVrqParm_var diameter;
  const long diameterRead = reference->GetOutsideDiameter(Into(diameter));
  if (FAILED(diameterRead) || diameter == NULL_var) {
    Trace("(((HRESULT)(hr)) < 0) || !srDiameter", __LINE__);
    return E_FAIL;
  }

  // ImportIntoFlexRoute takes the part from the first assigned port. In the caller's request that
  // may be the route end, so a request of its own is built with the route end as place-on port and
  // the part port assigned.
  const auto local = Adopt(new KOVL3dPartPositionData(routeEnd));
  local->AssignPartPort(partPort, nullptr, 0);
  return ImportIntoFlexRoute(local, routeEnd, diameter, nullptr);
}
