// The gap request of the update manager: the raceway gap of a placement request, written into
// the request.
#include "KOVIL3dRoute.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRacewayGapResourceServices.h"
#include "KOVL3dUpdateManager.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

struct Side {
  KOVSmartPtr<KOVL3dPortData> port;
  bool partPort = false;
  bool onRoute = false;
  bool hasContext = false;
};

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
  KOVSmartPtr<KOVL3dPortData> companion = Adopt(rawSecond);
  if (!assigned)
    return E_FAIL;

  const Side placeOn = SideOf(placeOnPort);
  const Side other = SideOf(assigned);
  if (!placeOn.hasContext)
    return E_FAIL;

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
