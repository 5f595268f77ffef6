// The gap requests of the update manager: the raceway gap of a placement request, written into
// the request, and a new gap at a part port, on its engineering connection to another part or
// on the route point that imports the port.
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIPLMPort.h"
#include "KOVIPrdObject.h"
#include "KOVITevConnectable.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRacewayGapResourceServices.h"
#include "KOVL3dUpdateManager.h"
#include "KOVTevProdLinkServices.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

// What the choice of the gap's port needs to know about one port, read once by SideOf.
struct Side {
  KOVSmartPtr<KOVL3dPortData> port;
  bool partPort = false;
  bool onRoute = false;
  bool hasContext = false;
};

// The port must not be null. Without a context onRoute is false as well, so hasContext is what
// tells a port off any route from one whose context is missing.
Side SideOf(KOVL3dPortData* port) {
  Side side;
  side.port = port;
  side.partPort = port->PortType() == KOVL3dPortTypePartPort;
  KOVIPLMNavOccurrence_var context;
  port->GetPortContext(Into(context));
  side.hasContext = context != NULL_var;
  side.onRoute = Query<KOVIL3dRoute>(context) != NULL_var;
  return side;
}

}  // namespace

// Picks one port of the first placement and writes the gap found for it into the request. S_FALSE
// means that no gap applies and the request is unchanged; a missing port or place-on context is
// E_FAIL.
long KOVL3dUpdateManager::UpdatePositionDataForGap(KOVL3dPartPositionData* request) {
  if (!request)
    return E_INVALIDARG;
  KOVL3dPortData* rawPlaceOn = nullptr;
  request->GetPlaceOnPort(1, rawPlaceOn);
  KOVSmartPtr<KOVL3dPortData> placeOnPort = Adopt(rawPlaceOn);
  if (!placeOnPort)
    return E_FAIL;
  KOVL3dPortData* rawFirst = nullptr;
  KOVL3dPortData* rawSecond = nullptr;
  request->GetAssignedPartPorts(1, rawFirst, rawSecond);
  KOVSmartPtr<KOVL3dPortData> assigned = Adopt(rawFirst);
  // Not used for the choice, but adopted so that the reference handed out is released on each
  // return.
  KOVSmartPtr<KOVL3dPortData> companion = Adopt(rawSecond);
  if (!assigned)
    return E_FAIL;

  const Side placeOn = SideOf(placeOnPort);
  const Side other = SideOf(assigned);
  if (!placeOn.hasContext)
    return E_FAIL;

  // A part port off a route comes first, the place-on side before the assigned one. With a route
  // end as place-on port and a free part port assigned, the assigned port is chosen. Part ports on
  // routes count only when both sides are on routes; if one side is off a route and is no part
  // port, the answer is S_FALSE.
  const Side* chosen = nullptr;
  if (placeOn.partPort && !placeOn.onRoute)
    chosen = &placeOn;
  else if (other.partPort && !other.onRoute)
    chosen = &other;
  else if (!placeOn.onRoute || !other.onRoute)
    return S_FALSE;
  else if (placeOn.partPort)
    chosen = &placeOn;
  else if (other.partPort)
    chosen = &other;
  else
    return S_FALSE;

  double gap = 0.0;
  unsigned char found = 0;
  if (FAILED(KOVL3dRacewayGapResourceServices::GetGapValueFromPlaceOnPart(
          chosen->port, KOVUnicodeString("GapManagement"), KOVUnicodeString(""), gap, found)))
    return S_FALSE;
  request->SetGapValue(gap);
  return S_OK;
}

// What the port is connected to decides where the gap is stored: on the engineering connection for
// another part, or as an offset of the route point for a route. The port needs both a product
// context and a PLM port, otherwise the result is E_FAIL.
long KOVL3dUpdateManager::UpdateForGap(KOVL3dPortData* port, const double& gap) {
  if (!port)
    return E_INVALIDARG;
  KOVIPLMNavOccurrence_var context;
  port->GetPortContext(Into(context));
  KOVBaseUnknown_var portObject;
  port->GetPort(Into(portObject));
  const KOVIPrdObject_var product = Query<KOVIPrdObject>(context);
  const KOVIPLMPort_var plmPort = Query<KOVIPLMPort>(portObject);
  if (product == NULL_var || plmPort == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var connected, connection;
  if (FAILED(KOVTevProdLinkServices::GetPortConnectable(product, plmPort, 0, Into(connected),
                                                        Into(connection))))
    return E_FAIL;

  // Joined to another part: the gap is the connection's.
  if (Query<KOVIL3dRoute>(connected) == NULL_var) {
    // A null connected object also gets into this branch, as it is no route, so the connection has
    // to be tested by itself.
    if (connection == NULL_var)
      return E_FAIL;
    return FAILED(KOVL3dConnectionServices::UpdateConnectionForGap(connection, gap)) ? E_FAIL
                                                                                     : S_OK;
  }

  // Imported into a route: the gap is the offset of the route point that stands on the port.
  const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(product);
  if (connectable == NULL_var)
    return E_FAIL;
  // The three lists run in parallel: one index stands for one connection. Different sizes would
  // pair a port with the wrong partner, so they are refused.
  KOVListPtrKOVBaseUnknown ownPorts, connectedObjects, connectedPorts;
  if (FAILED(connectable->ListConnections(ownPorts, connectedObjects, connectedPorts, 1)) ||
      ownPorts.Size() == 0 || ownPorts.Size() != connectedObjects.Size() ||
      ownPorts.Size() != connectedPorts.Size())
    return E_FAIL;
  // The lists count from 1, which leaves 0 free to mean not found; the loop stops at the first
  // match. Identities are compared because two interface pointers to one object may differ.
  int at = 0;
  for (int i = 1; i <= ownPorts.Size() && at == 0; ++i)
    if (KOVL3d::Identity(ownPorts[i]) == KOVL3d::Identity(plmPort))
      at = i;
  if (at == 0)
    return E_FAIL;
  // The entry at the same index is the route's point on this port. Its offset is the gap times
  // 1000 along the first axis, so a gap of 0.005 is set as 5.0, with 0 on the other two.
  const KOVIL3gGeomPortPoint_var portPoint = Query<KOVIL3gGeomPortPoint>(connectedPorts[at]);
  if (portPoint == NULL_var)
    return E_FAIL;
  // The route is left to the caller to update.
  return FAILED(portPoint->SetOffset(gap * 1000.0, 0.0, 0.0)) ? E_FAIL : S_OK;
}
