// The route services, their core: a rigid route's extremity nodes and the ports there, each
// found from the other by position.
#include "KOVL3dRouteServices.h"

#include "KOVIL3dRoute.h"
#include "KOVIMf3DAxisSystem.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVITevAppObject.h"
#include "KOVITevObject.h"
#include "KOVITevPorts.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dTolerances.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVMathAxis.h"
#include "KOVMathPoint.h"
#include "KOVTevPLMObjServices.h"

using KOVL3d::HandOut;
using KOVL3d::Into;
using KOVL3d::QueryBase;

namespace {

// The kind of port lists that selects a route's extremity ports.
constexpr int kExtremityPortKind = 2;

// The route's extremity ports in its application. The name and the port list come from the
// technological object when the route is one, else from its application object.
long ExtremityPorts(const KOVBaseUnknown_var& route, KOVListValKOVBaseUnknown_var& ports) {
  // Answers S_OK only for exactly two ports. An empty list gives S_FALSE, any other count
  // E_INVALIDARG, and a failed lookup E_FAIL.
  KOVUnicodeString application;
  KOVITevPorts_var list;
  KOVITevObject_var tev = route;
  if (tev != NULL_var) {
    if (FAILED(tev->GetApplicationName(application)))
      return E_FAIL;
    list = route;
  } else {
    KOVITevAppObject_var appObject = route;
    if (appObject == NULL_var || FAILED(appObject->GetApplicationName(application)))
      return E_FAIL;
    // A failed typed query is not reported here; it leaves the list null, which the check below
    // turns into E_FAIL.
    KOVITevPorts_var typed;
    if (SUCCEEDED(appObject->QueryTypedInterface(IID_KOVITevPorts, Into(typed))))
      list = typed;
  }
  if (application.IsNull() || list == NULL_var)
    return E_FAIL;
  if (FAILED(list->ListPorts(application, ports, kExtremityPortKind)))
    return E_FAIL;
  // S_FALSE passes a SUCCEEDED test, so callers compare with S_OK before they index the two ports.
  if (ports.Size() == 0)
    return S_FALSE;
  return ports.Size() == 2 ? S_OK : E_INVALIDARG;
}

// The caller's context, else the route's own occurrence.
KOVBaseUnknown_var ContextOf(const KOVBaseUnknown_var& route, KOVBaseUnknown* context) {
  if (context)
    return KOVBaseUnknown_var(context);
  // The result is null when the route is no occurrence either, and both callers then stop with
  // E_FAIL.
  KOVIPLMNavOccurrence_var occurrence = route;
  return occurrence != NULL_var ? QueryBase(occurrence) : KOVBaseUnknown_var();
}

// The port's geometry and the global position of its axis system's origin.
long PortPosition(KOVBaseUnknown* route, KOVBaseUnknown* port, KOVBaseUnknown* context,
                  KOVBaseUnknown_var& geometry, KOVMathPoint& position) {
  KOVILinkableObject_var linkable;
  const long rc =
      KOVTevPLMObjServices::GetPortGeometry(route, port, Into(geometry), Into(linkable));
  // The geometry is handed back as well as the position, because the callers take the linkable
  // object from it once the port matches.
  if (FAILED(rc) || geometry == NULL_var)
    return E_FAIL;
  KOVIMf3DAxisSystem_var axisSystem = geometry;
  KOVMathAxis axis;
  if (axisSystem == NULL_var || FAILED(axisSystem->GetAxis(axis)))
    return E_FAIL;
  // The origin is converted with the same context the callers use for the node's position; points
  // taken in different frames could not be compared.
  return FAILED(KOVL3dGeometryServices::ConvertLocalToGlobal(axis.GetOrigin(), context, position))
             ? E_FAIL
             : S_OK;
}

// Failure of the test is kept apart from its answer: the result code tells whether the comparison
// ran, and same is written only when it did.
long Coincide(const KOVMathPoint& first, const KOVMathPoint& second, bool& same) {
  unsigned char flag = 0;
  // Positions are compared within a tolerance, since the node and the port reach the global frame
  // by separate computations and need not agree to the last digit.
  if (FAILED(
          KOVL3dMathServices::CheckIfPointsAreSame(first, second, flag, KOVL3d::kPointToleranceMm)))
    return E_FAIL;
  same = flag == 1;
  return S_OK;
}

// The geometry's linkable object with one reference, or E_FAIL.
long HandOutLinkable(const KOVBaseUnknown_var& geometry, KOVILinkableObject*& linkable) {
  return HandOut(KOVL3d::Query<KOVILinkableObject>(geometry), linkable);
}

}  // namespace

// Finds the end node at the port's position by comparing the port with the first and last route
// points. The caller owns the references handed out in point and portGeometry.
long KOVL3dRouteServices::GetExtremityNodeFromRouteExtremityPort(
    const KOVBaseUnknown_var& route, const KOVBaseUnknown_var& port, int& nodeIndex,
    KOVISpecObject*& point, KOVILinkableObject*& portGeometry, KOVBaseUnknown* context) {
  // The index is cleared before any check, so 0 means no node was found. The two pointers are
  // written only on a match, and the caller should set them to null beforehand.
  nodeIndex = 0;
  if (route == NULL_var || port == NULL_var)
    return E_INVALIDARG;
  KOVIL3dRoute_var asRoute = route;
  if (asRoute == NULL_var)
    return E_INVALIDARG;
  int count = 0;
  // A count of at least 1 keeps both node numbers tried below valid.
  if (FAILED(asRoute->GetNumberOfPoints(count)) || count < 1)
    return E_INVALIDARG;

  KOVListValKOVBaseUnknown_var ports;
  const long listed = ExtremityPorts(route, ports);
  // S_FALSE for a route without extremity ports goes back to the caller unchanged.
  if (listed != S_OK)
    return listed;
  // The port is matched by identity against the route's own two ends, so a port of another route
  // is refused even if it lies at the same place.
  if (!KOVComCmp(ports[1], port) && !KOVComCmp(ports[2], port))
    return E_INVALIDARG;

  const KOVBaseUnknown_var routeBase = QueryBase(route);
  const KOVBaseUnknown_var portBase = QueryBase(port);
  // One frame serves both the port position here and the node positions in the loop.
  const KOVBaseUnknown_var frame = ContextOf(route, context);
  if (routeBase == NULL_var || portBase == NULL_var || frame == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var geometry;
  KOVMathPoint portAt;
  if (FAILED(PortPosition(routeBase, portBase, frame, geometry, portAt)))
    return E_FAIL;

  // Node 1 first: on a closed route the port matches both ends and node 1 is the answer.
  for (const int node : {1, count}) {
    KOVISpecObject_var nodePoint;
    const long read = asRoute->GetPoint(node, Into(nodePoint));
    if (FAILED(read) || nodePoint == NULL_var)
      return E_INVALIDARG;
    KOVMathPoint nodeAt;
    if (FAILED(KOVL3dGeometryServices::GetMathPoint(nodePoint, nodeAt, frame)))
      return E_FAIL;
    bool same = false;
    if (FAILED(Coincide(nodeAt, portAt, same)))
      return E_FAIL;
    if (!same)
      continue;
    // Whatever can still fail is fetched before an output is written, so an error here leaves no
    // reference with the caller and nodeIndex at 0.
    const KOVISpecObject_var handed = KOVL3d::Query<KOVISpecObject>(nodePoint);
    if (handed == NULL_var)
      return E_FAIL;
    KOVILinkableObject* linkable = nullptr;
    if (FAILED(HandOutLinkable(geometry, linkable)))
      return E_FAIL;
    HandOut(handed, point);
    portGeometry = linkable;
    nodeIndex = node;
    return S_OK;
  }
  // The port lies on neither end: the call succeeds with nodeIndex still 0, so callers have to
  // test the index as well as the result code.
  return S_OK;
}

// The reverse search: the point's position is compared with both extremity ports. The point itself
// is not checked to belong to the route; its position alone decides.
long KOVL3dRouteServices::GetExtremityPortFromRouteExtremityNode(const KOVBaseUnknown_var& route,
                                                                 const KOVISpecObject_var& point,
                                                                 KOVBaseUnknown*& port,
                                                                 KOVILinkableObject*& portGeometry,
                                                                 KOVBaseUnknown* context) {
  if (route == NULL_var || point == NULL_var)
    return E_INVALIDARG;
  KOVIL3dRoute_var asRoute = route;
  if (asRoute == NULL_var)
    return E_INVALIDARG;

  KOVListValKOVBaseUnknown_var ports;
  const long listed = ExtremityPorts(route, ports);
  if (listed != S_OK)
    return listed;

  const KOVBaseUnknown_var routeBase = QueryBase(route);
  const KOVBaseUnknown_var frame = ContextOf(route, context);
  if (routeBase == NULL_var || frame == NULL_var)
    return E_FAIL;
  KOVMathPoint pointAt;
  if (FAILED(KOVL3dGeometryServices::GetMathPoint(point, pointAt, frame)))
    return E_FAIL;

  // The list counts from 1, and ExtremityPorts has already made sure it holds exactly two ports.
  // When both lie at the point, as on a closed route, the first listed is the answer.
  for (int k = 1; k <= 2; ++k) {
    const KOVBaseUnknown_var portBase = QueryBase(ports[k]);
    if (portBase == NULL_var)
      return E_FAIL;
    KOVBaseUnknown_var geometry;
    KOVMathPoint portAt;
    if (FAILED(PortPosition(routeBase, portBase, frame, geometry, portAt)))
      return E_FAIL;
    bool same = false;
    if (FAILED(Coincide(pointAt, portAt, same)))
      return E_FAIL;
    if (!same)
      continue;
    // The linkable object is obtained first, so its failure leaves port and portGeometry
    // untouched.
    KOVILinkableObject* linkable = nullptr;
    if (FAILED(HandOutLinkable(geometry, linkable)))
      return E_FAIL;
    HandOut(portBase, port);
    portGeometry = linkable;
    return S_OK;
  }
  // A point away from both ports is an invalid argument here, unlike the search from port to node,
  // which answers S_OK with index 0.
  return E_INVALIDARG;
}
