// A part placed on two or three route locations at once: between two route ends, at a branch
// (a branch route's end and a point on the main route), at a junction of two segment points,
// and at a branch junction (two route ends and a segment point). The request is cut into one
// request per location and each location goes to the import of its kind.
#include "ImportSteps.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dUpdateManager.h"

using KOVL3d::Guarded;
using KOVL3d::Query;
using namespace KOVL3dImport;

namespace {

using Request = KOVSmartPtr<KOVL3dPartPositionData>;

// One location of the caller's request: its place-on port and the part ports assigned to it.
struct Located {
  Port placeOn;
  Assigned parts;
};

// A one-location request on the place-on port with the part ports (the second may be none).
Request LocationRequest(KOVL3dPortData* placeOn, KOVL3dPortData* first, KOVL3dPortData* second) {
  Request request = KOVL3d::Adopt(new KOVL3dPartPositionData(placeOn));
  request->AssignPartPort(first, second, 0);
  return request;
}

}  // namespace

long KOVL3dUpdateManager::InsertBetweenRouteExtremity(KOVL3dPartPositionData* request,
                                                      int firstIndex, int secondIndex) {
  // A platform error raised on the way is a failure, whatever was imported before it.
  return Guarded([&]() -> long {
    if (!request || firstIndex < 1)
      return E_INVALIDARG;
    if (request->NumberAssignments() != 2 || request->NumberPlaceOnPorts() != 2)
      return E_INVALIDARG;
    const Port first = PlaceOnPort(request, firstIndex);
    const Port second = PlaceOnPort(request, secondIndex);
    const Assigned firstParts = AssignedPorts(request, firstIndex);
    const Assigned secondParts = AssignedPorts(request, secondIndex);
    if (!first || !second || !firstParts.first || !secondParts.first)
      return E_FAIL;
    if (first->PortType() != KOVL3dPortTypeExtremityNode ||
        second->PortType() != KOVL3dPortTypeExtremityNode)
      return E_INVALIDARG;

    const Located locations[] = {{first, firstParts}, {second, secondParts}};
    for (const Located& location : locations) {
      const Request one =
          LocationRequest(location.placeOn, location.parts.first, location.parts.second);
      one->SetIfMasterSlaveInMCx(1);
      if (FAILED(ImportIntoRouteExtremity(one, AsRoutePoint(location.placeOn))))
        return E_FAIL;
    }
    return S_OK;
  });
}

long KOVL3dUpdateManager::InsertBranch(KOVL3dPartPositionData* request, int extremityIndex,
                                       int segmentIndex) {
  return Guarded([&](long& held) -> long {
    if (!request || extremityIndex == 0 || segmentIndex == 0)
      return E_FAIL;
    if (request->NumberAssignments() != 2 || request->NumberPlaceOnPorts() != 2)
      return E_FAIL;
    const Port extremity = PlaceOnPort(request, extremityIndex);
    const Assigned extremityParts = AssignedPorts(request, extremityIndex);
    const Port segment = PlaceOnPort(request, segmentIndex);
    const Assigned segmentParts = AssignedPorts(request, segmentIndex);
    if (!extremity || !extremityParts.first || !segment || !segmentParts.first ||
        !segmentParts.second)
      return E_FAIL;
    // Only the extremity's first part port goes onto the branch route's end.
    const Request extremityRequest = LocationRequest(extremity, extremityParts.first, nullptr);
    const Request segmentRequest =
        LocationRequest(segment, segmentParts.first, segmentParts.second);
    KOVL3dPortDataRoutePoint* extremityPoint = AsRoutePoint(extremity);
    KOVL3dPortDataRoutePoint* segmentPoint = AsRoutePoint(segment);

    // Room at both locations before anything changes.
    int extremityStatus = 0, segmentStatus = 0;
    KOVBaseUnknown_var sourcePort;
    const KOVIL3dRoute_var branchRoute = Query<KOVIL3dRoute>(ContextOf(extremity));
    if (branchRoute != NULL_var) {
      held = _SkipSpaceCheck ? S_OK
                             : IsThereEnoughSpaceToPlaceThePart(extremityPoint, branchRoute,
                                                                extremityParts.first, nullptr,
                                                                extremityStatus, 0);
      const int node = extremityPoint ? extremityPoint->NodeIndex() : 0;
      const KOVIPLMNavOccurrence_var branchOccurrence = Query<KOVIPLMNavOccurrence>(branchRoute);
      if (node >= 1 && branchOccurrence != NULL_var) {
        KOVL3dRouteNodeData* nodeData = nullptr;
        branchRoute->ListAssociatedNodes(node, branchOccurrence, nodeData);
        if (const auto record = KOVL3d::Adopt(nodeData))
          record->GetRelatedSourcePort(sourcePort);
      }
    }
    KOVIL3dRoute_var mainRoute = Query<KOVIL3dRoute>(ContextOf(segment));
    if (mainRoute != NULL_var)
      held = _SkipSpaceCheck
                 ? S_OK
                 : IsThereEnoughSpaceToPlaceThePart(segmentPoint, mainRoute, segmentParts.first,
                                                    segmentParts.second, segmentStatus, 0);
    if (extremityStatus != 0 || segmentStatus != 0) {
      _SpaceStatus = 1;
      return held;
    }

    held = ImportIntoRouteExtremity(extremityRequest, extremityPoint);
    if (FAILED(held))
      return held;
    if (sourcePort != NULL_var) {
      KOVIL3dRoute* route = mainRoute.get();
      held = m_CheckAndRemoveBranchPort(route, sourcePort);
      if (FAILED(held))
        return held;
    }
    held = ImportIntoRouteSegment(segmentRequest, segmentPoint);
    return held;
  });
}

long KOVL3dUpdateManager::InsertAtJunction(KOVL3dPartPositionData* request, int firstIndex,
                                           int secondIndex) {
  return Guarded([&](long& held) -> long {
    if (!request || firstIndex == 0 || secondIndex == 0)
      return E_FAIL;
    if (request->NumberAssignments() != 2 || request->NumberPlaceOnPorts() != 2)
      return E_FAIL;
    const Port first = PlaceOnPort(request, firstIndex);
    const Port second = PlaceOnPort(request, secondIndex);
    const Assigned firstParts = AssignedPorts(request, firstIndex);
    const Assigned secondParts = AssignedPorts(request, secondIndex);
    if (!first || !second || !firstParts.first || !secondParts.first || !secondParts.second)
      return E_FAIL;
    held = ImportIntoRouteSegment(LocationRequest(first, firstParts.first, firstParts.second),
                                  AsRoutePoint(first));
    if (FAILED(held))
      return held;
    held = ImportIntoRouteSegment(LocationRequest(second, secondParts.first, secondParts.second),
                                  AsRoutePoint(second));
    return held;
  });
}

long KOVL3dUpdateManager::InsertAtBranchJunction(KOVL3dPartPositionData* request, int segmentIndex,
                                                 int firstExtremityIndex,
                                                 int secondExtremityIndex) {
  return Guarded([&](long& held) -> long {
    if (!request || segmentIndex == 0 || firstExtremityIndex == 0 || secondExtremityIndex == 0)
      return E_FAIL;
    if (request->NumberAssignments() != 3 || request->NumberPlaceOnPorts() != 3)
      return E_FAIL;
    const Port segment = PlaceOnPort(request, segmentIndex);
    const Port firstEnd = PlaceOnPort(request, firstExtremityIndex);
    const Port secondEnd = PlaceOnPort(request, secondExtremityIndex);
    const Assigned segmentParts = AssignedPorts(request, segmentIndex);
    const Assigned firstParts = AssignedPorts(request, firstExtremityIndex);
    const Assigned secondParts = AssignedPorts(request, secondExtremityIndex);
    if (!segment || !firstEnd || !secondEnd || !firstParts.first || !secondParts.first ||
        !segmentParts.first || !segmentParts.second)
      return E_FAIL;
    const Located ends[] = {{firstEnd, firstParts}, {secondEnd, secondParts}};
    for (const Located& end : ends) {
      held =
          ImportIntoRouteExtremity(LocationRequest(end.placeOn, end.parts.first, end.parts.second),
                                   AsRoutePoint(end.placeOn));
      if (FAILED(held))
        return held;
    }
    held = ImportIntoRouteSegment(LocationRequest(segment, segmentParts.first, segmentParts.second),
                                  AsRoutePoint(segment));
    return held;
  });
}
