// The connection and disconnection requests of the update manager: the two ports of a
// one-location request joined as their kinds allow, and an object cut loose at one port by the
// kind of the port.
#include "ImportSteps.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dPortDataSupportPort.h"
#include "KOVL3dPosition.h"
#include "KOVL3dUpdateManager.h"

using KOVL3d::Query;
using namespace KOVL3dImport;

// Works on its own copy of the request and picks the connection by the types of the two ports.
// Other pairings, such as one with a support port, end in E_INVALIDARG.
long KOVL3dUpdateManager::UpdateForConnect(KOVL3dPartPositionData* request,
                                           unsigned char connectionFlag,
                                           unsigned char positionFlag) {
  if (!request)
    return E_INVALIDARG;
  // The data of the previous request is released before the pointers are initialized and the
  // member is overwritten, as its reference would otherwise be lost.
  if (_PositionData)
    _PositionData->Release();
  InitializePtrs();
  _PositionData = new KOVL3dPartPositionData(*request);
  // Exactly one location is handled; a request with none or several fails before anything is moved
  // or connected.
  if (_PositionData->NumberPlaceOnPorts() != 1)
    return E_FAIL;
  const Port placeOn = PlaceOnPort(_PositionData, 1);
  const Assigned assigned = AssignedPorts(_PositionData, 1);
  if (!placeOn || !assigned.first)
    return E_FAIL;

  const int placeOnType = placeOn->PortType();
  const int assignedType = assigned.first->PortType();
  if (placeOnType == KOVL3dPortTypePartPort && assignedType == KOVL3dPortTypePartPort) {
    // Positioning comes before the gap step, and both work on the same stored data that the
    // connection is then created from.
    KOVL3dPosition positioner;
    positioner.PositionPart(*_PositionData, 0, positionFlag);
    // No gap found still connects the parts, without one.
    const long gap = UpdatePositionDataForGap(_PositionData);
    if (FAILED(gap))
      return gap;
    KOVBaseUnknown_var connection;
    // The created connection object is not handed back; callers get only the result code.
    return KOVL3dConnectionServices::CreateConnectionBetweenParts(_PositionData, connection,
                                                                  connectionFlag);
  }
  // The place-on route is the fixed one and keeps its end point, while the assigned route has its
  // end point replaced.
  if (placeOnType == KOVL3dPortTypeExtremityNode && assignedType == KOVL3dPortTypeExtremityNode)
    return ConnectRouteExtremities(placeOn, assigned.first);
  // The route end always comes first.
  if (placeOnType == KOVL3dPortTypeExtremityNode && assignedType == KOVL3dPortTypePartPort)
    return ConnectPortRoute(placeOn, assigned.first);
  // Same connection with the roles exchanged: here the assigned port is the route end, so it is
  // passed first.
  if (placeOnType == KOVL3dPortTypePartPort && assignedType == KOVL3dPortTypeExtremityNode)
    return ConnectPortRoute(assigned.first, placeOn);
  return E_INVALIDARG;
}

// Leaves the stored position data alone. The disconnect type matters only for a part port; the
// other kinds ignore it.
long KOVL3dUpdateManager::UpdateForDisconnect(KOVL3dPortData* port,
                                              KOVL3dPortDisconnectTypeEnum disconnectType) {
  if (!port)
    return E_INVALIDARG;
  switch (port->PortType()) {
    case KOVL3dPortTypeWholeObject: {
      const KOVIPLMNavOccurrence_var context = ContextOf(port);
      if (context == NULL_var)
        return E_FAIL;
      // A whole object counts as a route when its occurrence offers KOVIL3dRoute, and as a part
      // otherwise.
      return Query<KOVIL3dRoute>(context) != NULL_var ? DisconnectRoute(port)
                                                      : DisconnectPart(port);
    }
    case KOVL3dPortTypePartPort:
      return DisconnectPort(AsTevPort(port), disconnectType);
    case KOVL3dPortTypeSupportPort:
      return DisconnectSupportPort(dynamic_cast<KOVL3dPortDataSupportPort*>(port));
    case KOVL3dPortTypeExtremityNode:
      return DisconnectRouteExtremity(AsRoutePoint(port));
    default:
      return E_FAIL;
  }
}
