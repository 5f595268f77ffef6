// The placement entry of the update manager and its dispatch: the worker is chosen from the
// number of place-on ports and their kinds, and branches on the place-on point are re-anchored
// after an import at a node.
#include "KOVIFluFlexibleRouteOccHelper.h"
#include "KOVIL3dRoute.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dLocation.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVTevNewFlexMigration.h"
#include "KOVUBRTraceServices.h"

using KOVL3d::Into;
using KOVL3d::Query;
using KOVL3d::QueryBase;

namespace {

using Port = KOVSmartPtr<KOVL3dPortData>;

// Indexes start at 1. The result of GetPlaceOnPort is not looked at: a failed read shows as an
// empty port, so callers must test what they get before using it.
Port PlaceOnPort(KOVL3dPartPositionData* request, int index) {
  Port port;
  request->GetPlaceOnPort(index, Into(port));
  return port;
}

// Gives null for a port of another kind as well as for no port. PlaceOnRouteIndex relies on this,
// as it takes null to mean that the placement is not on a route.
KOVL3dPortDataRoutePoint* AsRoutePoint(KOVL3dPortData* port) {
  return dynamic_cast<KOVL3dPortDataRoutePoint*>(port);
}

KOVL3dPortDataTevPort* AsTevPort(KOVL3dPortData* port) {
  return dynamic_cast<KOVL3dPortDataTevPort*>(port);
}

void Trace(const char* condition, int line) {
  KOVUBRTraceServices::DumpUnexpectedError("KOVL3dUpdateManager", condition, line,
                                           "PlacedOnLocation", __FILE__);
}

}  // namespace

// Keeps the request and the options as members, lets the number of location ports choose the
// worker, then copies the space result out. A null request or one without ports returns before the
// outputs are touched; after a worker has run they are filled even when it failed, so the caller
// must read the return code as well.
long KOVL3dUpdateManager::UpdateParts(KOVL3dPartPositionData* request, int* status,
                                      unsigned char adjustOption, unsigned char skipSpaceCheck,
                                      KOVL3dRouteEnoughSpaceForPart* spaceData,
                                      unsigned char markExtremities) {
  if (!request)
    return E_INVALIDARG;
  // The copy kept from the previous call is released here because the member is overwritten below
  // and that reference would be lost.
  if (_PositionData)
    _PositionData->Release();
  InitializePtrs();
  // The options are stored after InitializePtrs, so that nothing it resets can overwrite them.
  _SkipSpaceCheck = skipSpaceCheck;
  _MarkExtremities = markExtremities;
  _AdjustOption = adjustOption;
  // The workers are given this copy and not the caller's request, so steps such as the gap update
  // act on the manager's own object.
  _PositionData = new KOVL3dPartPositionData(*request);

  KOVL3dLocation location;
  _PositionData->GetPartPositionLocation(location);
  const int count = location.NumberLocationPorts();
  if (count == 0)
    return E_FAIL;
  // A platform error raised by a worker ends the placement here, with what it changed left.
  const long rc = KOVL3d::Guarded(E_UNEXPECTED, [&]() -> long {
    if (count == 1)
      return PlacedOnLocation();
    if (count == 2)
      return PlacedOn2Locations();
    if (count == 3)
      return PlacedOn3Locations();
    return E_FAIL;
  });
  if (status)
    *status = _SpaceStatus;
  if (spaceData)
    *spaceData = _SpaceData;
  return rc;
}

// Gives the index, counted from 1, of the place-on point, or 0 when there is none. For a flexible
// route under the control-point model the index is the place in the control point list; otherwise
// it is the node index that the route point carries.
int KOVL3dUpdateManager::PlaceOnRouteIndex(KOVL3dPortDataRoutePoint* routePoint,
                                           KOVBaseUnknown* occurrence) {
  if (!routePoint)
    return 0;
  KOVIFluFlexibleRouteOccHelper_var helper = Query<KOVIFluFlexibleRouteOccHelper>(occurrence);
  if (helper == NULL_var || !KOVTevNewFlexMigration::GetVariableStatus())
    return routePoint->NodeIndex();
  KOVIYokControlPoint_var current;
  routePoint->GetControlPoint(Into(current));
  if (current == NULL_var) {
    Trace("srCurrentCP", __LINE__);
    return 0;
  }
  KOVListValKOVIYokControlPoint_var controlPoints;
  const long rc = helper->GetControlPoints(controlPoints);
  if (FAILED(rc) || controlPoints.Size() == 0) {
    Trace("(((HRESULT)(hr)) >= 0) && !ListCP.IsEmpty()", __LINE__);
    return 0;
  }
  // Both sides go through Identity because two interface pointers to one object need not be equal.
  // If the third control point is the current one the result is 3; a point that is not in the list
  // falls through to 0.
  for (int i = 1; i <= controlPoints.Size(); ++i)
    if (KOVL3d::Identity(controlPoints[i]) == KOVL3d::Identity(current))
      return i;
  return 0;
}

// Handles a part placed on a single port. The order matters: the branches on the point are
// collected first, the import then changes the route, and the branches are re-anchored last. Only
// the extremity and node cases reach that last step; the part port, segment point and default
// cases return from inside the switch.
long KOVL3dUpdateManager::PlacedOnLocation() {
  if (!_PositionData)
    return E_FAIL;
  const Port port = PlaceOnPort(_PositionData, 1);
  if (!port)
    return E_FAIL;
  KOVIPLMNavOccurrence_var occurrence;
  port->GetPortContext(Into(occurrence));
  KOVL3dPortDataRoutePoint* routePoint = AsRoutePoint(port);
  const int routeIndex = PlaceOnRouteIndex(routePoint, occurrence);

  // The branches that sit on the place-on point, found before the import changes the route.
  const KOVBaseUnknown_var base = QueryBase(occurrence);
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(occurrence);
  unsigned char found = 0;
  KOVListValKOVBaseUnknown_var referencingPoints;
  KOVListValKOVBaseUnknown_var branchRoutes;
  if (base != NULL_var && route != NULL_var) {
    const KOVISpecObject_var point = KOVL3d::PointAt(route, routeIndex);
    if (point != NULL_var)
      CheckIfPtIsReferredByBranch(base, point, found, referencingPoints, branchRoutes, nullptr);
  }

  long rc = S_OK;
  switch (port->PortType()) {
    case KOVL3dPortTypePartPort: {
      // The gap is worked into the position data before the connection is built from that same
      // data; if this fails, no connection is created.
      rc = UpdatePositionDataForGap(_PositionData);
      if (SUCCEEDED(rc)) {
        KOVBaseUnknown_var connection;
        rc = KOVL3dConnectionServices::CreateConnectionBetweenParts(_PositionData, connection, 0);
      }
      return rc;
    }
    case KOVL3dPortTypeExtremityNode:
      rc = ImportIntoRouteExtremity(_PositionData, routePoint);
      break;
    case KOVL3dPortTypeNode:
      rc = ImportOntoRouteNode(_PositionData, routePoint);
      break;
    case KOVL3dPortTypeSegmentPoint:
      return ImportIntoRouteSegment(_PositionData, routePoint);
    default:
      return S_OK;
  }
  if (found == 1 && route != NULL_var)
    ReanchorBranches(route, base, routeIndex, referencingPoints, branchRoutes);
  return rc;
}

// Works out one new index for the whole set of branches, then moves them one at a time. It must
// run after the import, because it looks at the point that now follows the place-on point.
void KOVL3dUpdateManager::ReanchorBranches(KOVIL3dRoute* route, KOVBaseUnknown* occurrence,
                                           int routeIndex,
                                           const KOVListValKOVBaseUnknown_var& referencingPoints,
                                           const KOVListValKOVBaseUnknown_var& branchRoutes) {
  const KOVIPLMNavOccurrence_var navigation(occurrence);
  KOVSmartPtr<KOVL3dRouteNodeData> nodeData;
  // The node data is used only as a gate: when the route gives none for the place-on point, no
  // branch is touched.
  route->ListAssociatedNodes(routeIndex, navigation, Into(nodeData));
  if (!nodeData)
    return;

  // The branches go to the point after the place-on point when the import made it a port
  // point: to the last of its directional points when it has them.
  int newIndex = -1;
  // With a place-on index of 3, point 4 is examined. If it is a port point with directional points
  // 5 and 6, the branches go to 6; with none they go to 4. If it is not a port point, or has more
  // than two directional points, newIndex stays -1 and is passed on as such.
  const KOVISpecObject_var next = KOVL3d::PointAt(route, routeIndex + 1);
  unsigned char isPortPoint = 0;
  if (next != NULL_var &&
      SUCCEEDED(KOVL3dPortServices::IsPortPoint(next, isPortPoint, nullptr, nullptr,
                                                KOVBaseUnknown_var(occurrence))) &&
      isPortPoint == 1) {
    KOVSmartPtr<KOVL3dRouteNodeData> nextData;
    route->ListAssociatedNodes(routeIndex + 1, navigation, Into(nextData));
    KOVRawCollint directional;
    if (nextData)
      nextData->GetRelatedDirectionalPoints(directional);
    if (directional.Size() == 0)
      newIndex = routeIndex + 1;
    else if (directional.Size() == 2)
      newIndex = directional[1] > directional[2] ? directional[1] : directional[2];
    else if (directional.Size() == 1)
      newIndex = directional[1];
  }

  // The two lists run in parallel, entry i of one belonging to entry i of the other, so the loop
  // stops at the shorter.
  for (int i = 1; i <= branchRoutes.Size() && i <= referencingPoints.Size(); ++i) {
    KOVBaseUnknown_var branch = branchRoutes[i];
    KOVListValKOVBaseUnknown_var point;
    point.Append(referencingPoints[i]);
    // A branch that cannot be moved stays where it is; the placement itself went through.
    KOVL3dUpdatePartServices::ChangeExtRefOfBranch(branch, KOVBaseUnknown_var(occurrence), newIndex,
                                                   point, 0, 0);
  }
}

long KOVL3dUpdateManager::PlacedOn2Locations() {
  if (!_PositionData || _PositionData->NumberPlaceOnPorts() < 2)
    return E_FAIL;
  const Port first = PlaceOnPort(_PositionData, 1);
  const Port second = PlaceOnPort(_PositionData, 2);
  if (!first || !second)
    return E_FAIL;
  // The first port's kind is the tens digit and the second's the units digit, which keeps pairs
  // distinct only while the kinds stay below 10. A part port followed by a route extremity gives
  // 56, and the reverse order gives 65.
  const int kinds = first->PortType() * 10 + second->PortType();
  switch (kinds) {
    case 55: {
      const long rc = UpdatePositionDataForGap(_PositionData);
      if (FAILED(rc))
        return rc;
      return InsertBetweenParts(_PositionData, AsTevPort(first), AsTevPort(second));
    }
    // The arguments are the position of the route extremity and then that of the part port, so 56
    // passes 2, 1 and 65 passes 1, 2.
    case 56:
      return ImportIntoRouteExtremity(_PositionData, 2, 1);
    case 65:
      return ImportIntoRouteExtremity(_PositionData, 1, 2);
    case 66:
      return InsertBetweenRouteExtremity(_PositionData, 1, 2);
    case 68:
      return InsertBranch(_PositionData, 1, 2);
    case 88:
      return InsertAtJunction(_PositionData, 1, 2);
    default:
      return E_FAIL;
  }
}

// Accepts one pattern only: extremity, segment point, extremity, in that order. The segment
// point's position is handed over first, hence 2, 1, 3.
long KOVL3dUpdateManager::PlacedOn3Locations() {
  if (!_PositionData || _PositionData->NumberPlaceOnPorts() < 3)
    return E_FAIL;
  const Port first = PlaceOnPort(_PositionData, 1);
  const Port second = PlaceOnPort(_PositionData, 2);
  const Port third = PlaceOnPort(_PositionData, 3);
  if (!first || !second || !third)
    return E_FAIL;
  if (first->PortType() == KOVL3dPortTypeExtremityNode &&
      second->PortType() == KOVL3dPortTypeSegmentPoint &&
      third->PortType() == KOVL3dPortTypeExtremityNode)
    return InsertAtBranchJunction(_PositionData, 2, 1, 3);
  return E_FAIL;
}

// The output is cleared before any check, so a caller never sees an old pointer after a failure.
// An occurrence that is not a route gives E_FAIL.
long KOVL3dUpdateManager::GetPlaceOnRoute(KOVL3dPortDataRoutePoint* routePoint,
                                          KOVIL3dRoute*& route) {
  route = nullptr;
  if (!routePoint)
    return E_INVALIDARG;
  KOVIPLMNavOccurrence_var occurrence;
  routePoint->GetPortContext(Into(occurrence));
  if (occurrence == NULL_var)
    return E_FAIL;
  KOVL3d::HandOut(Query<KOVIL3dRoute>(occurrence), route);
  return route ? S_OK : E_FAIL;
}

// Narrower than being a part port: the geometry must also be plain or plain with offset. Other
// geometry types, and a type that cannot be read, give 0.
int KOVL3dUpdateManager::IsAPartPort(KOVL3dPortData* port) {
  KOVL3dPortDataTevPort* partPort = AsTevPort(port);
  if (!partPort)
    return 0;
  KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortNone;
  if (FAILED(partPort->GetGeometryPortType(type)))
    return 0;
  return type == KOVL3gGeomPortPlain || type == KOVL3gGeomPortPlainOffset ? 1 : 0;
}
