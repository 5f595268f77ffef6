// The import of a part onto an inner node of a route: the node point gives way to the part's
// ports, the insulations and branch routes that hung on it are attached to the new points, and
// an inline part splits the route between them. Also the search for the two split points.
#include <cmath>

#include "ImportSteps.h"
#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3gGeomComputedPoint.h"
#include "KOVL3dContext.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dUpdateManager.h"
#include "KOVTevNewFlexMigration.h"

using KOVL3d::Into;
using KOVL3d::Query;
using namespace KOVL3dImport;

namespace {

// Releases the one reference each entry of the lists holds.
void ReleaseAll(std::initializer_list<KOVListPtrKOVBaseUnknown*> lists) {
  for (KOVListPtrKOVBaseUnknown* list : lists) {
    for (int i = 1; i <= list->Size(); ++i)
      if ((*list)[i])
        (*list)[i]->Release();
    list->RemoveAll();
  }
}

// The node point that gives way, with its bend radius, so that it can be put back.
struct RemovedNode {
  KOVISpecObject_var point;
  double radius = 0.0;
  bool hasRadius = false;
};

void PutBack(KOVIL3dRoute* route, int index, const RemovedNode& node) {
  if (node.point == NULL_var)
    return;
  route->AddPoint(node.point, index, nullptr, 0, nullptr, 0);
  const KOVIL3gGeomRoute_var geometry = KOVL3d::GeometryOf(route);
  if (node.hasRadius && geometry != NULL_var)
    geometry->SetBendRadius(index, node.radius);
}

}  // namespace

long KOVL3dUpdateManager::ImportOntoRouteNode(KOVL3dPartPositionData* request,
                                              KOVL3dPortDataRoutePoint* routePoint) {
  if (!request || !routePoint)
    return E_FAIL;
  const KOVIPLMNavOccurrence_var occurrence = ContextOf(routePoint);
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(occurrence);
  if (route == NULL_var)
    return E_FAIL;
  int n = 0;
  route->GetNumberOfPoints(n);
  const Assigned ports = AssignedPorts(request, 1);

  long rc = CheckSpaceForImport(routePoint, route, ports.first, ports.second);
  if (FAILED(rc) || _SpaceStatus != 0)
    return rc;
  if (Query<KOVIFluFlexibleRouteOcc>(occurrence) != NULL_var &&
      KOVTevNewFlexMigration::GetVariableStatus())
    return ImportIntoFlexRoute(request, routePoint, nullptr, nullptr);

  const int i = routePoint->NodeIndex();
  if (i <= 1 || i >= n)
    return rc;
  if (!ports.first)
    return E_FAIL;

  // The ports go in after the point before the node.
  const auto newPoint =
      KOVL3d::Adopt(new KOVL3dPortDataRoutePoint(occurrence, i - 1, 0.0, KOVL3dPortTypeNode));
  const auto newRequest = KOVL3d::Adopt(new KOVL3dPartPositionData(newPoint));
  newRequest->AssignPartPort(ports.first, ports.second, 0);

  // What hangs on the node.
  const KOVIL3dInsulatedRoute_var insulated = Query<KOVIL3dInsulatedRoute>(occurrence);
  unsigned char insulations = 0;
  KOVListPtrKOVBaseUnknown insulationFirst, insulationSecond;
  KOVRawCollint insulationIndices;
  if (insulated != NULL_var)
    insulated->GetInsulationDataAtNode(i, occurrence, insulations, insulationFirst,
                                       insulationSecond, insulationIndices);
  KOVListPtrKOVBaseUnknown branches, referencingPoints;
  KOVRawCollint sides;
  IsBranchExtremityAtNode(route, i, branches, referencingPoints, sides);
  const bool hasBranches = branches.Size() > 0 && branches.Size() == referencingPoints.Size() &&
                           branches.Size() == sides.Size();
  struct Releaser {
    std::initializer_list<KOVListPtrKOVBaseUnknown*> lists;
    ~Releaser() { ReleaseAll(lists); }
  } releaser{{&insulationFirst, &insulationSecond, &branches, &referencingPoints}};

  // The node point gives way.
  const KOVISpecObject_var node = KOVL3d::PointAt(route, i);
  if (node != NULL_var && KOVIL3gGeomComputedPoint_var(node) != NULL_var)
    route->ReplaceComputedPtByRealPt(i);
  RemovedNode removed;
  removed.point = KOVL3d::PointAt(route, i);
  const KOVIL3gGeomRoute_var geometry = KOVL3d::GeometryOf(route);
  removed.hasRadius = geometry != NULL_var && SUCCEEDED(geometry->GetBendRadius(i, removed.radius));
  if (FAILED(route->RemovePoint(i, nullptr, 1, 0, nullptr, nullptr, 1)))
    return E_FAIL;

  const Lengths lengths = ReducedLengths(_SpaceData);
  KOVRawCollint newIndices;
  const int keepStraight = _MarkExtremities ? 2 : 0;
  rc = route->ImportPorts(newRequest, newIndices, lengths.side1, 0, 0, keepStraight, nullptr, 1, -1,
                          lengths.side2);
  if (FAILED(rc)) {
    // The node comes back where it was: a failed import leaves the route as it stood.
    PutBack(route, i, removed);
    return rc;
  }
  if (_MarkExtremities)
    return MarkNewPoints(route, newIndices);

  const double gap = newRequest->GetGapValue();
  int low = 0, high = 0;
  KOVL3dPortDataTevPort* first = AsTevPort(ports.first);
  KOVL3dPortDataTevPort* second = AsTevPort(ports.second);
  if ((insulations == 1 || hasBranches) &&
      FAILED(CalculateSplitIndices(first, second, newPoint, newIndices, low, high, gap)))
    low = high = 0;
  if (insulations == 1 && insulated != NULL_var)
    insulated->RestoreInsulationAtNode(low, high, insulationFirst, insulationSecond,
                                       insulationIndices);
  int count = 0;
  route->GetNumberOfPoints(count);
  if (hasBranches && low >= 1 && high >= 1 && low <= count && high <= count) {
    const KOVISpecObject_var lowPoint = KOVL3d::PointAt(route, low);
    const KOVISpecObject_var highPoint = KOVL3d::PointAt(route, high);
    const KOVBaseUnknown_var routeObject = KOVL3d::QueryBase(occurrence);
    for (int k = 1; k <= branches.Size(); ++k) {
      const KOVIL3dRoute_var branch = Query<KOVIL3dRoute>(branches[k]);
      KOVBaseUnknown* target = sides[k] == -1 ? lowPoint.get() : highPoint.get();
      if (branch == NULL_var || !referencingPoints[k] || !target ||
          (sides[k] != -1 && sides[k] != 1) ||
          FAILED(ReplaceBranchExtremity(branch, referencingPoints[k], target, routeObject)))
        break;
    }
  }
  const bool split = ports.second && IsPlainPartPort(ports.first) && IsPlainPartPort(ports.second);
  if (split)
    return SplitRoute(first, second, newPoint, newIndices, &low, &high, gap);
  return route->Update(nullptr);
}

long KOVL3dUpdateManager::CalculateSplitIndices(KOVL3dPortDataTevPort* firstPort,
                                                KOVL3dPortDataTevPort* secondPort,
                                                KOVL3dPortDataRoutePoint* routePoint,
                                                KOVRawCollint& newIndices, int& lowIndex,
                                                int& highIndex, double gap) {
  lowIndex = highIndex = 0;
  if (!firstPort || !secondPort || !routePoint || newIndices.Size() < 2)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = ContextOf(routePoint);
  KOVIPLMNavOccurrence_var frame;
  if (occurrence != NULL_var)
    occurrence->GetFather(Into(frame));
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(occurrence);
  if (occurrence == NULL_var || frame == NULL_var || route == NULL_var)
    return E_FAIL;
  KOVL3dContext context(occurrence);
  if (!IsPlainPartPort(firstPort) || !IsPlainPartPort(secondPort))
    return S_FALSE;
  int n = 0;
  route->GetNumberOfPoints(n);
  if (n <= 3)
    return E_INVALIDARG;
  KOVMathPoint a, b;
  if (FAILED(firstPort->GetPortPosition(a, frame, 1)) ||
      FAILED(secondPort->GetPortPosition(b, frame, 1)))
    return E_FAIL;
  const double gapMm = gap * 1000.0;
  int first = 0, second = 0;
  for (int k = 1; k <= newIndices.Size(); ++k) {
    const int index = newIndices[k];
    if (index < 1 || index > n)
      continue;
    KOVMathPoint local, position;
    const KOVISpecObject_var point = KOVL3d::PointAt(route, index);
    if (point == NULL_var || FAILED(KOVL3dGeometryServices::GetMathPoint(point, local)) ||
        FAILED(context.GetRelativePosition(local, position, frame)))
      return E_FAIL;
    // The point stands at the port when it lies the gap away from it, neither nearer nor
    // farther.
    if (std::fabs(position.DistanceTo(a) - gapMm) < KOVL3d::kSplitPointToleranceMm)
      first = index;
    if (std::fabs(position.DistanceTo(b) - gapMm) < KOVL3d::kSplitPointToleranceMm)
      second = index;
  }
  lowIndex = first < second ? first : second;
  highIndex = first < second ? second : first;
  return S_OK;
}
