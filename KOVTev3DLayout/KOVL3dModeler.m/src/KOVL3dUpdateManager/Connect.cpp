// Connecting a part port to a route's free end and a route's end to another route's end. A
// two-point part port first clears the route point that stands at its offset point, so that
// the import does not leave two points there.
#include "DisconnectSteps.h"
#include "ImportSteps.h"
#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteOccHelper.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIFluRouteOcc.h"
#include "KOVIL3dPort.h"
#include "KOVIPLMProducts.h"
#include "KOVIPrtContainer.h"
#include "KOVIRPFPointCoord.h"
#include "KOVIYokCPPassingPoint.h"
#include "KOVIYokControlPoint.h"
#include "KOVIYokRoutingElement.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dTolerances.h"
#include "KOVL3dUpdateManager.h"
#include "KOVTevProdServices.h"

using KOVL3d::Into;
using KOVL3d::Query;
using KOVL3d::QueryBase;
using namespace KOVL3dImport;

namespace {

// A route point closer than this to a two-point port's offset point stands at it.
constexpr double kOffsetPointToleranceMm = KOVL3d::kPointDeltaMm;

// The positions of the route's points, global; E_FAIL when a point cannot be read.
long RoutePointPositions(KOVIL3dRoute* route, KOVBaseUnknown* context,
                         std::vector<KOVMathPoint>& positions) {
  if (!route)
    return E_FAIL;
  KOVListValKOVISpecObject_var points;
  if (FAILED(route->GetAllPoints(points)))
    return E_FAIL;
  // Positions are stored in route order, so positions[i - 1] belongs to route point i. On failure
  // the vector may already hold some entries; the caller drops it then.
  for (const KOVISpecObject_var& point : points) {
    KOVMathPoint position;
    if (FAILED(KOVL3dGeometryServices::GetMathPoint(point, position, context)))
      return E_FAIL;
    positions.push_back(position);
  }
  return S_OK;
}

}  // namespace

// The caller reads the return code together with the two flags. Success with both flags 0 means
// carry on with the import, either because nothing stood at the offset point or because a control
// point there was handed back to the route. Success with stop set means end the connect without
// importing. Success with removed set means the route has lost a point, so node indices taken
// earlier may be out of date.
long KOVL3dUpdateManager::PreProcessRouteFor2PtPort(KOVIFluRouteOcc* routeOccurrence,
                                                    KOVL3dPortData* partPort,
                                                    unsigned char& removed, unsigned char& stop) {
  // Both flags are cleared ahead of the argument checks, so they hold defined values on the error
  // returns too.
  removed = 0;
  stop = 0;
  if (!routeOccurrence || !partPort)
    return E_INVALIDARG;
  if (partPort->PortType() != KOVL3dPortTypePartPort)
    return E_FAIL;
  KOVL3dPortDataTevPort* port = AsTevPort(partPort);
  KOVIL3dPort_var geometry;
  const long geometryRead = port ? port->GetGeometryPort(Into(geometry)) : E_FAIL;
  if (FAILED(geometryRead) || geometry == NULL_var)
    return E_FAIL;
  KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortNone;
  if (FAILED(geometry->GetGeometryPortType(type)))
    return E_FAIL;
  // Other port types need no preparation and count as success, so the connect goes on with the
  // route untouched.
  if (type != KOVL3gGeomPortTwoPointOffset && type != KOVL3gGeomPortPlainOffset)
    return S_OK;
  // Only a port whose offset point lies ahead of its origin is prepared.
  if (SUCCEEDED(geometry->TestOffsetPoint()))
    return S_OK;

  const KOVBaseUnknown_var routeObject = QueryBase(routeOccurrence);
  if (routeObject == NULL_var)
    return E_FAIL;
  // The route's model decides twice below: where the positions are read from, and how the point
  // that is found gets cleared.
  const bool controlPoints = KOVL3dDisconnect::UnderControlPointModel(routeOccurrence);
  std::vector<KOVMathPoint> positions;
  KOVListValKOVIYokControlPoint_var listed;
  if (controlPoints) {
    const KOVIFluFlexibleRouteOccHelper_var helper =
        Query<KOVIFluFlexibleRouteOccHelper>(routeOccurrence);
    // An empty control point list is a failure here, whereas a plain route that lists no points
    // simply yields no match further down.
    if (helper == NULL_var || FAILED(helper->GetControlPoints(listed)) || listed.Size() == 0)
      return E_FAIL;
    // A control point stands in its route's frame; the offset point is read globally.
    for (const KOVIYokControlPoint_var& controlPoint : listed) {
      KOVMathPoint local, global;
      if (controlPoint == NULL_var || FAILED(controlPoint->GetPosition(local)) ||
          FAILED(KOVL3dGeometryServices::ConvertLocalToGlobal(local, routeObject, global)))
        return E_FAIL;
      // One entry is pushed for each control point or the method fails, so an index found in
      // positions also fits listed, which counts from 1.
      positions.push_back(global);
    }
  } else {
    const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(routeOccurrence);
    if (route == NULL_var || FAILED(RoutePointPositions(route, routeObject, positions)))
      return E_FAIL;
  }

  KOVISpecObject_var offsetPoint;
  const long offsetRead = geometry->GetOffsetPoint(Into(offsetPoint));
  if (FAILED(offsetRead) || offsetPoint == NULL_var)
    return E_FAIL;
  // The offset point belongs to the part, so it is converted through the part port's occurrence
  // and not through the route's. Both sides of the distance test are then global.
  const KOVBaseUnknown_var portObject = QueryBase(ContextOf(partPort));
  if (portObject == NULL_var)
    return E_FAIL;
  KOVMathPoint offset;
  if (FAILED(KOVL3dGeometryServices::GetMathPoint(offsetPoint, offset, portObject)))
    return E_FAIL;

  // Counts from 1, with 0 meaning no match; the first point within the tolerance wins. With points
  // at 0, 250 and 500 mm along a line and the offset point at 250, i = 2 tests positions[1], the
  // distance is 0 and found becomes 2.
  int found = 0;
  for (int i = 1; i <= static_cast<int>(positions.size()) && found == 0; ++i)
    if (positions[i - 1].DistanceTo(offset) < kOffsetPointToleranceMm)
      found = i;
  if (found == 0)
    return S_OK;

  if (controlPoints) {
    // A passing point's routing element is handed back to the route; any other control point
    // already holds something there.
    const KOVIYokControlPoint_var& controlPoint = listed[found];
    // Stopping is not an error: ConnectPortRoute returns this S_OK without importing the port.
    if (Query<KOVIYokCPPassingPoint>(controlPoint) == NULL_var) {
      stop = 1;
      return S_OK;
    }
    KOVIYokRoutingElement_var element;
    const long read = controlPoint->GetRoutingElement(Into(element));
    if (FAILED(read) || element == NULL_var)
      return E_FAIL;
    const KOVIFluFlexibleRouteReference_var reference =
        KOVL3dDisconnect::ReferenceOf(routeOccurrence);
    if (reference == NULL_var)
      return E_FAIL;
    // The removed flag stays 0 on this path, so ConnectPortRoute goes on to its control point
    // import and does not renumber the end.
    const long replaced = reference->ReplaceRoutingElementByPassingPoint(element);
    return FAILED(replaced) ? E_FAIL : replaced;
  }
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(routeOccurrence);
  if (route == NULL_var)
    return E_FAIL;
  // Only a point that offers KOVIRPFPointCoord may be removed. Another kind is kept, and the
  // connect ends with S_OK and no import.
  if (Query<KOVIRPFPointCoord>(KOVL3d::PointAt(route, found)) == NULL_var) {
    stop = 1;
    return S_OK;
  }
  // Points behind the removed one move down by one index. The route is not updated here;
  // ConnectPortRoute does that before it builds a port on the new index.
  const long rc = route->RemovePoint(found, nullptr, 1, 0, nullptr, nullptr, 1);
  if (FAILED(rc))
    return E_FAIL;
  removed = 1;
  return rc;
}

// The route end comes first and the part port second; UpdateForConnect swaps them when its request
// has them the other way round. The route is prepared first, then the part port is imported at the
// end in one of three ways: at a renumbered end after a removal, through the control point import,
// or directly at the given end.
long KOVL3dUpdateManager::ConnectPortRoute(KOVL3dPortData* routeEnd, KOVL3dPortData* partPort) {
  KOVRawCollint newIndices;
  if (!routeEnd || !partPort || routeEnd->PortType() != KOVL3dPortTypeExtremityNode)
    return E_INVALIDARG;
  KOVL3dPortDataRoutePoint* end = AsRoutePoint(routeEnd);
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(ContextOf(routeEnd));
  if (!end || route == NULL_var)
    return E_FAIL;

  // The request lives on the stack: it goes with the call and is never released.
  KOVL3dPartPositionData request(routeEnd);
  const KOVIFluRouteOcc_var routeOccurrence = Query<KOVIFluRouteOcc>(route);
  const KOVIPLMNavOccurrence_var context = ContextOf(routeEnd);
  if (routeOccurrence == NULL_var || context == NULL_var)
    return E_FAIL;
  request.AssignPartPort(partPort, nullptr, 0);

  const bool controlPoints = KOVL3dDisconnect::UnderControlPointModel(routeOccurrence);
  // Node indices matter only for a plain route, where they count from 1. Under the control point
  // model 0 is a placeholder and is not used later.
  const int node = controlPoints ? 0 : end->NodeIndex();
  if (!controlPoints && node < 1)
    return E_FAIL;

  unsigned char removed = 0, stop = 0;
  const long prepared = PreProcessRouteFor2PtPort(routeOccurrence, partPort, removed, stop);
  // A stop leaves with the success code from the preparation, so the caller cannot tell it from a
  // finished connect by the result alone.
  if (FAILED(prepared) || stop)
    return prepared;

  // Only the plain route branch of the preparation sets this flag, so node is at least 1 here.
  if (removed) {
    route->Update(nullptr);
    // The end is one point nearer the start once a point before it went.
    const Port renewed = KOVL3d::Adopt(
        node == 1 ? routeEnd->Clone() : new KOVL3dPortDataRoutePoint(context, node - 1, 0.0));
    // The first request still names the end by its old index, so a second one is built on the
    // renewed port. On a route of 5 points with the end at node 5, removing point 4 leaves the end
    // at node 4. An end at node 1 keeps its number, as the first point of the route is still 1.
    KOVL3dPartPositionData again(renewed);
    again.AssignPartPort(partPort, nullptr, 0);
    // An import that failed leaves the port unconnected: the connect fails with it.
    const long imported =
        route->ImportPorts(&again, newIndices, nullptr, 1, 0, 0, nullptr, 1, -1, nullptr);
    // The route is updated even after a failed import, but the import's failure decides the
    // result.
    const long updated = route->Update(nullptr);
    return FAILED(imported) ? E_FAIL : updated;
  }
  if (controlPoints) {
    KOVL3dPartPositionData fresh(routeEnd);
    fresh.AssignPartPort(partPort, nullptr, 0);
    return ImportIntoFlexRoute(&fresh, end, nullptr, nullptr);
  }
  const long imported =
      route->ImportPorts(&request, newIndices, nullptr, 1, 0, 0, nullptr, 1, -1, nullptr);
  const long updated = route->Update(nullptr);
  return FAILED(imported) ? E_FAIL : updated;
}

// Joins the ends by giving route B an imported copy of route A's end point in place of its own.
// Route A is only read; route B is the one that changes, so the order of the arguments matters.
long KOVL3dUpdateManager::ConnectRouteExtremities(KOVL3dPortData* fixedEnd,
                                                  KOVL3dPortData* movedEnd) {
  if (!fixedEnd || !movedEnd)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrenceA = ContextOf(fixedEnd);
  const KOVIPLMNavOccurrence_var occurrenceB = ContextOf(movedEnd);
  const KOVIL3dRoute_var routeA = Query<KOVIL3dRoute>(occurrenceA);
  const KOVIL3dRoute_var routeB = Query<KOVIL3dRoute>(occurrenceB);
  if (routeA == NULL_var || routeB == NULL_var)
    return E_INVALIDARG;

  KOVL3dPortDataRoutePoint* endA = AsRoutePoint(fixedEnd);
  KOVL3dPortDataRoutePoint* endB = AsRoutePoint(movedEnd);
  // Route B's end is freed first; whether anything held it does not matter.
  DisconnectRouteExtremity(endB);

  // Both indices are read after the disconnect, and the points are then looked up with them.
  const int nodeA = endA ? endA->NodeIndex() : 0;
  const int nodeB = endB ? endB->NodeIndex() : 0;
  const KOVISpecObject_var pointB = KOVL3d::PointAt(routeB, nodeB);
  if (pointB == NULL_var)
    return E_FAIL;
  const KOVISpecObject_var pointA = KOVL3d::PointAt(routeA, nodeA);
  if (pointA == NULL_var)
    return E_FAIL;

  // The part that holds route B's geometry receives the imported point. The target stays null when
  // the geometric route, its container or the part cannot be reached, and the import is still
  // tried.
  KOVISpecObject_var target;
  KOVISpecObject_var geometricRoute;
  routeB->GetGeomRoute(geometricRoute);
  if (geometricRoute != NULL_var) {
    KOVBaseUnknown_var container;
    geometricRoute->GetFeatContainer(Into(container));
    const KOVIPrtContainer_var partContainer = container;
    if (partContainer != NULL_var)
      partContainer->GetPart(Into(target));
  }
  KOVBaseUnknown_var imported;
  // The point goes from the context of occurrence A to that of occurrence B, hence the order of
  // the two product arguments.
  const long importRead = KOVTevProdServices::Import(
      pointA, target, 0, Into(imported), Query<KOVIPLMProducts>(occurrenceA),
      Query<KOVIPLMProducts>(occurrenceB), 1, 1, 0, 1);
  const KOVISpecObject_var importedPoint = Query<KOVISpecObject>(imported);
  if (FAILED(importRead) || importedPoint == NULL_var)
    return E_FAIL;
  // A failure here or earlier does not undo the disconnect, so route B's end stays freed.
  if (FAILED(routeB->ReplacePoint(importedPoint, nodeB, nullptr, 1, 0)))
    return E_FAIL;
  return routeB->Update(nullptr);
}
