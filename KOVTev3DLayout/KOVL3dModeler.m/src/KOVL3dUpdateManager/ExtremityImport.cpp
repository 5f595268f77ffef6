// The imports at a route extremity: a part placed between the free end of a route and another
// part's port (its route-side port becomes a route point, its part-side port is connected), or
// a part placed at a route end alone. Hole ports get their own handling: a part with a single
// port of the application is only connected, and a hole port placed on a negative part port
// is imported one point inward.
#include "ImportSteps.h"
#include "KOVIFluFlexibleRouteOccHelper.h"
#include "KOVIL3dPort.h"
#include "KOVITevObject.h"
#include "KOVITevPorts.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dUpdateManager.h"
#include "KOVTevNewFlexMigration.h"
#include "KOVUbrVariablesManager.h"

using KOVL3d::Into;
using KOVL3d::Query;
using namespace KOVL3dImport;

namespace {

// The flexible import applies under the control-point model to a route that offers it.
bool UnderControlPointModel(KOVL3dPortData* routeExtremity) {
  return Query<KOVIFluFlexibleRouteOccHelper>(ContextOf(routeExtremity)) != NULL_var &&
         KOVTevNewFlexMigration::GetVariableStatus();
}

// The first reduced length of a space record that did not fit without reduction.
KOVIVrqParm_var FirstReducedLength(const KOVL3dRouteEnoughSpaceForPart& record) {
  return record._FitsWithoutReduction ? KOVIVrqParm_var()
                                      : LengthParameter(record._ReducedLengthSide1);
}

// A one-location request on the place-on port with the part port assigned to it.
KOVSmartPtr<KOVL3dPartPositionData> OneLocationRequest(KOVL3dPortData* placeOn,
                                                       KOVL3dPortData* partPort, long& rc) {
  auto request = KOVL3d::Adopt(new KOVL3dPartPositionData(placeOn));
  rc = request->AssignPartPort(partPort, nullptr, 0);
  return request;
}

}  // namespace

long KOVL3dUpdateManager::ImportIntoRouteExtremity(KOVL3dPartPositionData* request, int routeIndex,
                                                   int partIndex) {
  if (!request || routeIndex == 0 || partIndex == 0)
    return E_FAIL;
  const bool eccentric = KOVUbrVariablesManager::IsActive("Calderic", "LA_QMR_PlaceEccentric") == 1;
  if (request->NumberPlaceOnPorts() != 2 || request->NumberAssignments() != 2)
    return E_FAIL;
  const Port routeEnd = PlaceOnPort(request, routeIndex);
  const Port otherPort = PlaceOnPort(request, partIndex);
  const Assigned routePair = AssignedPorts(request, routeIndex);
  const Assigned partPair = AssignedPorts(request, partIndex);
  KOVL3dPortDataRoutePoint* routePoint = AsRoutePoint(routeEnd);
  if (!routePoint || !otherPort || !routePair.first || !partPair.first)
    return E_FAIL;

  long routeSideResult = S_OK, partSideResult = S_OK;
  auto routeSide = OneLocationRequest(routeEnd, routePair.first, routeSideResult);
  const auto partSide = OneLocationRequest(otherPort, partPair.first, partSideResult);
  partSide->SetIfMasterSlaveInMCx(request->GetIfMasterSlaveInMCx());
  if (FAILED(routeSideResult) || FAILED(partSideResult))
    return E_FAIL;
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(ContextOf(routeEnd));
  if (route == NULL_var)
    return E_FAIL;

  int first = 1, third = 0, fourth = -1;
  bool singleHole = false;
  unsigned char negativeOffset = 0;
  long importResult = routeSideResult;
  bool imported = false;
  // A part port that is the other part's port itself is only connected.
  if (otherPort->AreEqual(routePair.first, 0) != 1) {
    if (routePair.first->PortType() != KOVL3dPortTypePartPort)
      return E_FAIL;
    KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortNone;
    const long typeRead = AsTevPort(routePair.first)->GetGeometryPortType(type);
    if (FAILED(typeRead))
      return typeRead;
    if (type == KOVL3gGeomPortNone || type == KOVL3gGeomPortUnused)
      return typeRead;

    if (type == KOVL3gGeomPortTwoPoint || type == KOVL3gGeomPortTwoPointOffset) {
      KOVBaseUnknown_var portObject;
      routePair.first->GetPort(Into(portObject));
      const KOVITevObject_var technological = Query<KOVITevObject>(portObject);
      KOVUnicodeString application;
      if (technological != NULL_var && SUCCEEDED(technological->GetApplicationName(application)) &&
          !application.IsNull()) {
        unsigned char single = 0;
        if (SUCCEEDED(CheckForSingleHolePort(partSide, application, single)) && single == 1) {
          singleHole = true;
        } else {
          unsigned char negative = 0;
          if (FAILED(CheckIfHolePortIsPlacedOnNegativePartPort(partSide, negative)) ||
              negative == 0)
            // The route-side request's place-on port is the route extremity in both orders.
            CheckIfToReverseAlignmentforHole2Port(routeSide, route, fourth);
          KOVL3dPortDataRoutePoint* inward = nullptr;
          if (negative == 1 &&
              SUCCEEDED(ChangeImportIndexForNegativeOffsetCase(routePoint, route, inward)) &&
              inward) {
            const auto held = KOVL3d::Adopt(inward);
            routeSide = OneLocationRequest(held, routePair.first, routeSideResult);
            importResult = routeSideResult;
            if (type == KOVL3gGeomPortTwoPointOffset) {
              KOVIL3dPort_var geometry;
              AsTevPort(routePair.first)->GetGeometryPort(Into(geometry));
              if (geometry != NULL_var)
                fourth = FAILED(geometry->TestOffsetPoint()) ? 1 : 0;
            }
          }
        }
      }
      first = 0;
      third = 2;
      if (KOVL3dPortDataTevPort* other = AsTevPort(otherPort))
        negativeOffset = other->IsNegativeOffsetPort() ? 1 : 0;
    }

    KOVISpecObject_var flexibleCurve;
    const unsigned char flexible = route->IsFlexibleRoute(flexibleCurve);
    if (!_SkipSpaceCheck && !flexible)
      IsThereEnoughSpaceToPlaceThePart(routePoint, route, partPair.first, routePair.first,
                                       _SpaceStatus, negativeOffset);
    else
      _SpaceStatus = 0;

    if (_SpaceStatus == 0 && !singleHole) {
      const KOVIVrqParm_var length = FirstReducedLength(_SpaceData);
      if (_MarkExtremities)
        third = 2;
      if (UnderControlPointModel(routeEnd)) {
        importResult = ImportAtFlexibleExtremity(routeSide, routePoint, length);
      } else {
        KOVRawCollint newIndices;
        importResult = route->ImportPorts(routeSide, newIndices, length, first, 0, third, nullptr,
                                          1, fourth, nullptr);
      }
      imported = true;
    }
  }

  if (_SpaceStatus == 0) {
    // A port that did not go into the route is not connected either.
    if (!imported || SUCCEEDED(importResult)) {
      partSideResult = UpdatePositionDataForGap(partSide);
      if (!FAILED(partSideResult)) {
        KOVBaseUnknown_var connection;
        partSideResult =
            KOVL3dConnectionServices::CreateConnectionBetweenParts(partSide, connection, 0);
      }
    }
  }
  long rc = E_FAIL;
  if (SUCCEEDED(importResult) && SUCCEEDED(partSideResult))
    rc = route->Update(nullptr);
  if (_SpaceStatus == 0) {
    // The route leaves an eccentric part on its port's axis; that never turns a failed import
    // or connection into a success.
    if (eccentric &&
        SUCCEEDED(ManageEccentricPartPlacement(KOVL3d::QueryBase(ContextOf(routeEnd)),
                                               partPair.first, routePair.first)) &&
        SUCCEEDED(rc))
      rc = route->Update(nullptr);
    ManageForBranchCases(route, routeSide);
  }
  return rc;
}

long KOVL3dUpdateManager::ChangeImportIndexForNegativeOffsetCase(
    KOVL3dPortDataRoutePoint* routePoint, KOVIL3dRoute* route,
    KOVL3dPortDataRoutePoint*& inwardPoint) {
  if (!routePoint || !route)
    return E_INVALIDARG;
  inwardPoint = nullptr;
  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(route);
  int n = 0;
  if (occurrence == NULL_var || FAILED(route->GetNumberOfPoints(n)) || n < 1)
    return E_FAIL;
  const int i = routePoint->NodeIndex();
  if (i < 1 || i > n)
    return E_FAIL;
  int inward = i;
  if (i == 1) {
    if (n < 2)
      return E_FAIL;
    inward = 2;
  } else if (i == n) {
    inward = i - 1;
  }
  inwardPoint = new KOVL3dPortDataRoutePoint(occurrence, inward, 0.0);
  return S_OK;
}

long KOVL3dUpdateManager::CheckForSingleHolePort(KOVL3dPartPositionData* request,
                                                 KOVUnicodeString& applicationName,
                                                 unsigned char& single) {
  single = 0;
  if (!request || applicationName.IsNull())
    return E_INVALIDARG;
  const Assigned ports = AssignedPorts(request, request->NumberAssignments());
  if (!ports.first)
    return E_FAIL;
  const KOVITevPorts_var partPorts = Query<KOVITevPorts>(ContextOf(ports.first));
  if (partPorts == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var listed;
  if (FAILED(partPorts->ListPorts(applicationName, listed)) || listed.Size() == 0)
    return E_FAIL;
  single = listed.Size() == 1 ? 1 : 0;
  return S_OK;
}

long KOVL3dUpdateManager::CheckIfHolePortIsPlacedOnNegativePartPort(KOVL3dPartPositionData* request,
                                                                    unsigned char& negative) {
  negative = 0;
  if (!request)
    return E_INVALIDARG;
  const int k = request->NumberAssignments();
  if (k == 0)
    return E_FAIL;
  KOVL3dPortDataTevPort* placeOn = AsTevPort(PlaceOnPort(request, k));
  KOVIL3dPort_var geometry;
  if (placeOn)
    placeOn->GetGeometryPort(Into(geometry));
  if (geometry == NULL_var)
    return E_FAIL;
  negative = geometry->TestOffsetPoint() == S_OK ? 1 : 0;
  return S_OK;
}

long KOVL3dUpdateManager::ImportIntoRouteExtremity(KOVL3dPartPositionData* request,
                                                   KOVL3dPortDataRoutePoint* routePoint) {
  if (!request || !routePoint)
    return E_FAIL;
  const Assigned ports = AssignedPorts(request, 1);
  if (!ports.first)
    return E_FAIL;
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(ContextOf(routePoint));
  if (route == NULL_var)
    return E_FAIL;
  const KOVIVrqParm_var length = FirstReducedLength(_SpaceData);
  long rc = CheckSpaceForImport(routePoint, route, ports.first, ports.second);
  if (FAILED(rc) || _SpaceStatus != 0)
    return rc;
  if (UnderControlPointModel(routePoint))
    return ImportAtFlexibleExtremity(request, routePoint, length);

  const int i = routePoint->NodeIndex();
  if (i < 1)
    return rc;
  // The rigid branches and grid parts on the end point follow it onto the port's point.
  unsigned char found = 0;
  KOVListValKOVBaseUnknown_var referencingPoints, owners;
  const KOVISpecObject_var point = KOVL3d::PointAt(route, i);
  const KOVBaseUnknown_var routeObject = KOVL3d::QueryBase(route);
  if (point != NULL_var)
    CheckIfPtIsReferredByRigidBranchOrGridPart(routeObject, point, found, referencingPoints,
                                               owners);
  KOVRawCollint newIndices;
  rc = route->ImportPorts(request, newIndices, length, 1, 0, 0, nullptr, 1, -1, nullptr);
  // A failed import leaves the route as it stands and says so.
  if (FAILED(rc))
    return rc;
  rc = route->Update(nullptr);
  if (found == 1)
    ReferPtOnCurveToNewRoutePoint(route, i, referencingPoints, owners);
  return rc;
}
