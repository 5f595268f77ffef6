// Freeing what is joined to a part that is deleted. The first pass deletes the part's
// engineering connections and, where the part sat on a route's branch port, carries the branch
// route that started at the part on to that port (or removes the port when no branch route
// started there). The second pass frees the routes whose points still follow the part's ports,
// healing the line where the part sat in it: two routes are merged, a tee's run is merged and
// its branch freed, a cross goes to the cross case, and any other number of routes (or a
// support's, an equipment's) is freed route by route, a route end being carried on to the one
// other part joined to the deleted one.
#include <cmath>
#include <vector>

#include "DisconnectSteps.h"
#include "ImportSteps.h"
#include "KOVIFluRouteOcc.h"
#include "KOVIL3dPort.h"
#include "KOVIL3dRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPLMPort.h"
#include "KOVIPrdObject.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevBranchPortsMgr.h"
#include "KOVITevConnectable.h"
#include "KOVITevEquipment.h"
#include "KOVITevObject.h"
#include "KOVITevPort.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dUpdateManager.h"
#include "KOVMathConstants.h"
#include "KOVRawCollint.h"
#include "KOVTevPortServices.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;
using KOVL3dDisconnect::ConnectionLists;
using KOVL3dImport::ContextOf;

namespace {

using PartPort = KOVSmartPtr<KOVL3dPortDataTevPort>;

// Two part ports are in line when the angle between them lies strictly within this of pi or
// of 0 (radians).
constexpr double kInLineToleranceRad = 0.01;

bool InLine(double angle) {
  return std::fabs(angle - KOVPI) < kInLineToleranceRad || std::fabs(angle) < kInLineToleranceRad;
}

// The result of a step after others whose failures must not pass unseen: the first failure,
// else the step's own result.
long Then(long earlier, long step) {
  return FAILED(earlier) ? earlier : step;
}

PartPort PartPortOf(KOVIPLMNavOccurrence* occurrence, KOVBaseUnknown* port) {
  return Adopt(new KOVL3dPortDataTevPort(occurrence, port));
}

// A list's entries hold one reference each: released with the holder.
struct HeldList {
  KOVListPtrKOVBaseUnknown list;
  HeldList() = default;
  HeldList(const HeldList&) = delete;
  HeldList& operator=(const HeldList&) = delete;
  ~HeldList() {
    for (int i = 1; i <= list.Size(); ++i)
      if (list[i])
        list[i]->Release();
  }
  void Append(KOVBaseUnknown* object) {
    object->AddRef();
    list.Append(object);
  }
};

bool IsEquipment(KOVBaseUnknown* occurrence) {
  const KOVITevObject_var object = Query<KOVITevObject>(occurrence);
  int yes = 0;
  if (object == NULL_var || FAILED(object->IsApplicationObject(yes)) || !yes)
    return false;
  KOVUnicodeString application;
  if (FAILED(object->GetApplicationName(application)))
    return false;
  return KOVL3d::SubObject<KOVITevEquipment>(object, application) != NULL_var;
}

// The node data at the route's point, or null.
KOVSmartPtr<KOVL3dRouteNodeData> NodeAt(KOVIL3dRoute* route, int index,
                                        const KOVIPLMNavOccurrence_var& occurrence) {
  KOVL3dRouteNodeData* node = nullptr;
  if (route)
    route->ListAssociatedNodes(index, occurrence, node);
  return Adopt(node);
}

KOVBaseUnknown_var SourcePortOf(KOVL3dRouteNodeData* node) {
  KOVBaseUnknown_var port;
  if (node)
    node->GetRelatedSourcePort(port);
  return port;
}

}  // namespace

long KOVL3dUpdateManager::DisconnectPartForDelete(KOVL3dPortData* part, KOVIL3dRoute* firstRoute,
                                                  KOVIL3dRoute* secondRoute, unsigned char merge) {
  if (!part || (firstRoute && secondRoute && merge == 0))
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = ContextOf(part);
  if (occurrence == NULL_var || Query<KOVITevConnectable>(occurrence) == NULL_var)
    return S_OK;
  long rc = S_OK;

  // The first pass: the connections.
  HeldList neighbours, neighbourPorts;
  {
    ConnectionLists lists;
    lists.Read(occurrence);
    const int n = lists.Count();
    KOVIL3dRoute_var linkedRoute;
    KOVIPLMPort_var ownPLMPort;
    KOVBaseUnknown_var portGeometry;
    KOVIL3dRoute_var portRoute;
    KOVBaseUnknown_var portRoutePort;
    KOVIPrdObject_var product;
    bool productAsked = false;
    for (int i = 1; i <= n; ++i) {
      KOVBaseUnknown* const own = lists.ownPorts[i];
      KOVBaseUnknown* const connected = lists.connectedObjects[i];
      KOVBaseUnknown* const connectedPort = lists.connectedPorts[i];
      const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(connected);
      if (route != NULL_var && !connectedPort) {
        // A route point follows the own port: this route starts at the part.
        if (linkedRoute != NULL_var && ownPLMPort != NULL_var && portGeometry != NULL_var)
          continue;
        linkedRoute = route;
        const KOVIPLMPort_var plmPort = Query<KOVIPLMPort>(own);
        if (plmPort == NULL_var)
          continue;
        ownPLMPort = plmPort;
        if (!productAsked) {
          product = Query<KOVIPrdObject>(occurrence);
          productAsked = true;
        }
        if (product == NULL_var)
          continue;
        KOVBaseUnknown_var geometry;
        const long read = KOVTevPortServices::GetPortGeometry(product, ownPLMPort, Into(geometry));
        if (SUCCEEDED(read) && geometry != NULL_var)
          portGeometry = geometry;
        continue;
      }
      if (route != NULL_var && connectedPort) {
        portRoute = route;
        portRoutePort = connectedPort;
      }
      if (merge == 1 && route == NULL_var && connected && connectedPort) {
        neighbours.Append(connected);
        neighbourPorts.Append(connectedPort);
      }
      rc = KOVL3dConnectionServices::DeleteConnection(
          KOVBaseUnknown_var(occurrence.get()), KOVBaseUnknown_var(own),
          KOVBaseUnknown_var(connected), KOVBaseUnknown_var(connectedPort));
      if (FAILED(rc))
        break;
    }

    if (portRoute != NULL_var && portRoutePort != NULL_var) {
      if (linkedRoute != NULL_var) {
        // The branch route that started at the part is carried on to the route's port.
        int count = 0;
        rc = linkedRoute->GetNumberOfPoints(count);
        const KOVIPLMNavOccurrence_var linked = Query<KOVIPLMNavOccurrence>(linkedRoute);
        const KOVIPLMNavOccurrence_var portRouteOccurrence = Query<KOVIPLMNavOccurrence>(portRoute);
        if (count > 1 && linked != NULL_var && portRouteOccurrence != NULL_var) {
          const KOVSmartPtr<KOVL3dRouteNodeData> atFirst = NodeAt(linkedRoute, 1, linked);
          const KOVSmartPtr<KOVL3dRouteNodeData> atLast = NodeAt(linkedRoute, count, linked);
          const KOVBaseUnknown_var firstSource = SourcePortOf(atFirst);
          const KOVBaseUnknown_var lastSource = SourcePortOf(atLast);
          int end = 0;
          if (atLast && !atFirst)
            end = lastSource != NULL_var ? count : 0;
          else if (atFirst && !atLast)
            end = firstSource != NULL_var ? 1 : 0;
          else if (atFirst && atLast)
            end = KOVComCmp(firstSource, portGeometry)  ? 1
                  : KOVComCmp(lastSource, portGeometry) ? count
                                                        : 0;
          if (end > 0) {
            const KOVSmartPtr<KOVL3dPortData> routeEnd = Adopt<KOVL3dPortData>(
                new KOVL3dPortDataRoutePoint(linked, end, 0.0, KOVL3dPortTypeExtremityNode));
            const KOVSmartPtr<KOVL3dPartPositionData> request =
                Adopt(new KOVL3dPartPositionData(routeEnd));
            const PartPort onPort = PartPortOf(portRouteOccurrence, portRoutePort);
            request->AssignPartPort(onPort, nullptr, 0);
            KOVRawCollint indices;
            if (SUCCEEDED(linkedRoute->ImportPorts(request, indices, nullptr, 1, 0, 2, nullptr, 1,
                                                   -1, nullptr)))
              linkedRoute->Update(nullptr);
          }
        }
      } else if (const KOVIPrdObject_var routeProduct = Query<KOVIPrdObject>(portRoute);
                 routeProduct != NULL_var && !routeProduct->IsReference()) {
        // No branch route started there: the branch port leaves the route.
        KOVBaseUnknown_var reference;
        routeProduct->GetReferenceProduct(Into(reference));
        const KOVITevBranchPortsMgr_var manager = Query<KOVITevBranchPortsMgr>(reference);
        const KOVITevPort_var branchPort = Query<KOVITevPort>(portRoutePort);
        if (manager != NULL_var && branchPort != NULL_var)
          manager->RemoveBranchPort(branchPort);
      }
    }
    if (FAILED(rc))
      return rc;
  }

  // The second pass: the routes attached to the part's ports.
  KOVListPtrKOVBaseUnknown ownPorts, attached;
  const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(occurrence);
  if (FAILED(connectable->ListAttachments(ownPorts, attached, 2)) ||
      ownPorts.Size() != attached.Size())
    return E_FAIL;
  const bool support = Query<KOVISptSupportDefinitionOcc>(occurrence) != NULL_var;
  const bool equipment = !support && IsEquipment(occurrence);
  if (!support && !equipment) {
    for (int i = ownPorts.Size(); i >= 1; --i) {
      KOVIL3dPort_var geometry;
      const long read = PartPortOf(occurrence, ownPorts[i])->GetGeometryPort(Into(geometry));
      if (FAILED(read) || geometry == NULL_var) {
        ownPorts.RemovePosition(i);
        attached.RemovePosition(i);
      }
    }
    if (ownPorts.Size() != attached.Size())
      return E_FAIL;
  }
  const int n = attached.Size();
  const bool inLine = !support && !equipment;

  if (inLine && n == 3) {
    KOVIL3dRoute_var routes[3];
    for (int k = 0; k < 3; ++k) {
      routes[k] = Query<KOVIL3dRoute>(attached[k + 1]);
      if (routes[k] == NULL_var)
        return rc;
    }
    const PartPort ports[3] = {PartPortOf(occurrence, ownPorts[1]),
                               PartPortOf(occurrence, ownPorts[2]),
                               PartPortOf(occurrence, ownPorts[3])};
    int a = -1, b = -1, c = -1;
    if (firstRoute && secondRoute) {
      // The given routes are the run, found by identity.
      for (int k = 0; k < 3; ++k) {
        if (a < 0 && KOVComCmp(routes[k], firstRoute))
          a = k;
        else if (b < 0 && KOVComCmp(routes[k], secondRoute))
          b = k;
      }
    }
    if (a < 0 || b < 0) {
      // The run is the first pair of ports in line.
      const double a12 = ports[0]->GetAngle(ports[1], nullptr, 0);
      const double a13 = ports[0]->GetAngle(ports[2], nullptr, 0);
      const double a23 = ports[1]->GetAngle(ports[2], nullptr, 0);
      if (InLine(a12)) {
        a = 0;
        b = 1;
      } else if (InLine(a13)) {
        a = 0;
        b = 2;
      } else if (InLine(a23)) {
        a = 1;
        b = 2;
      } else {
        a = b = -1;
      }
    }
    if (a < 0 || b < 0) {
      // No run: every route is freed at the extremity that follows its port.
      long freed = S_OK;
      for (int k = 0; k < 3; ++k) {
        int removed = 0;
        freed = Then(freed,
                     DisconnectRouteNode(Query<KOVIFluRouteOcc>(routes[k]), ports[k], 1, removed));
      }
      return freed;
    }
    c = 3 - a - b;
    int removed = 0;
    // A route left on the part is reported, whatever the merge gives.
    const long branch =
        DisconnectRouteNode(Query<KOVIFluRouteOcc>(routes[c]), ports[c], 1, removed);
    if (merge == 1) {
      const long merged = MergeRoutes(routes[a], routes[b], ports[a], ports[b]);
      return FAILED(merged) ? merged : Then(branch, merged);
    }
    const long first = DisconnectRouteNode(Query<KOVIFluRouteOcc>(routes[a]), ports[a], 1, removed);
    return Then(Then(branch, first),
                DisconnectRouteNode(Query<KOVIFluRouteOcc>(routes[b]), ports[b], 1, removed));
  }

  if (inLine && n == 4)
    return ManageCrossDeleteCase(ownPorts, attached, occurrence, merge);

  if (inLine && n == 2) {
    KOVIL3dRoute_var a = Query<KOVIL3dRoute>(attached[1]);
    KOVIL3dRoute_var b = Query<KOVIL3dRoute>(attached[2]);
    const PartPort portA = PartPortOf(occurrence, ownPorts[1]);
    const PartPort portB = PartPortOf(occurrence, ownPorts[2]);
    if (a != NULL_var && b != NULL_var && !KOVComCmp(a, b) && merge == 1)
      return MergeRoutes(a, b, portA, portB);
    int removed = 0;
    const long first = DisconnectRouteNode(Query<KOVIFluRouteOcc>(attached[1]), portA, 0, removed);
    return Then(first, DisconnectRouteNode(Query<KOVIFluRouteOcc>(attached[2]), portB, 0, removed));
  }

  // Any other number of routes, a support or an equipment: route by route. A route that could
  // not be freed is reported even when a later one goes well.
  long unfreed = S_OK;
  for (int i = 1; i <= n; ++i) {
    const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(attached[i]);
    if (route == NULL_var)
      continue;
    const PartPort own = PartPortOf(occurrence, ownPorts[i]);
    const KOVIPLMNavOccurrence_var routeOccurrence = Query<KOVIPLMNavOccurrence>(route);
    int count = 0;
    route->GetNumberOfPoints(count);
    KOVSmartPtr<KOVL3dRouteNodeData> lastNode;
    if (count > 1)
      lastNode = NodeAt(route, count, routeOccurrence);
    int removed = 0;
    rc = DisconnectRouteNode(Query<KOVIFluRouteOcc>(route), own, 0, removed);
    if (FAILED(rc) && SUCCEEDED(unfreed))
      unfreed = rc;
    if (FAILED(rc) || merge != 1 || neighbours.list.Size() != 1)
      continue;
    rc = route->GetNumberOfPoints(count);
    if (FAILED(rc) || count <= 0)
      continue;
    int endIndex = removed;
    if (count < removed && lastNode) {
      KOVRawCollint related;
      lastNode->GetRelatedPoints(related);
      endIndex -= related.Size();
    }
    if (neighbourPorts.list.Size() != 1)
      continue;
    KOVBaseUnknown* const neighbour = neighbours.list[1];
    KOVBaseUnknown* const neighbourPort = neighbourPorts.list[1];
    if (!neighbour || !neighbourPort) {
      rc = E_FAIL;
      continue;
    }
    const KOVIPLMNavOccurrence_var neighbourOccurrence =
        Query<KOVIPLMNavOccurrence>(neighbour, &rc);
    if (FAILED(rc) || routeOccurrence == NULL_var)
      continue;
    // An end of the route is described as an extremity; any other point as a node, which the
    // carrying on refuses.
    const int kind =
        endIndex == 1 || endIndex == count ? KOVL3dPortTypeExtremityNode : KOVL3dPortTypeNode;
    const KOVSmartPtr<KOVL3dPortData> routeEnd =
        Adopt<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(routeOccurrence, endIndex, 0.0, kind));
    const KOVSmartPtr<KOVL3dPortData> other =
        Adopt<KOVL3dPortData>(new KOVL3dPortDataTevPort(neighbourOccurrence, neighbourPort));
    rc = ManageDeleteNMergePortRoute(routeEnd, other);
  }
  return Then(unfreed, rc);
}
