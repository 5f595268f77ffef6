// Disconnection: a part, a part port, a support port, a route extremity or a whole route is
// set free of what placement and connection joined to it. A route handled through its points
// has its connection at the node removed and is updated; a flexible route of the control-point
// model has the routing element of its control point replaced and is rebuilt; every other
// link is an engineering connection, which is deleted.
#include "DisconnectSteps.h"
#include "ImportSteps.h"
#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteOccHelper.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIFluRouteOcc.h"
#include "KOVIL3dRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevConnectable.h"
#include "KOVITevInsulation.h"
#include "KOVIYokControlPoint.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dPortDataSupportPort.h"
#include "KOVL3dUpdateManager.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVTevNewFlexMigration.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;
using KOVL3dImport::ContextOf;

namespace KOVL3dDisconnect {

// The answer picks the branch in the route workers below: true means control points and a routing
// element replacement, false means numbered points and RemoveConnection. An object that is no
// route occurrence gives false, as does a flexible route while the migration variable is 0.
bool UnderControlPointModel(KOVBaseUnknown* routeOccurrence) {
  const KOVIFluRouteOcc_var route = Query<KOVIFluRouteOcc>(routeOccurrence);
  return route != NULL_var && route->IsFlexibleRoute() &&
         KOVTevNewFlexMigration::GetVariableStatus() != 0;
}

// Fills the three members in place, so entry i of each list describes the same connection. Entries
// are counted from 1.
long ConnectionLists::Read(KOVBaseUnknown* object) {
  const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(object);
  if (connectable == NULL_var)
    return E_FAIL;
  return connectable->ListConnections(ownPorts, connectedObjects, connectedPorts, 1);
}

// Callers use one index for all three lists, so lists of unequal length must not be walked. With 3
// own ports, 3 objects and 2 connected ports the result is 0, not 2 or 3.
int ConnectionLists::Count() const {
  const int n = ownPorts.Size();
  return n > 0 && connectedObjects.Size() == n && connectedPorts.Size() == n ? n : 0;
}

// The code of the reference query is dropped here; callers have to test the returned pointer for
// null.
KOVIFluFlexibleRouteReference_var ReferenceOf(KOVBaseUnknown* routeOccurrence) {
  KOVIFluFlexibleRouteReference_var reference;
  if (const KOVIFluFlexibleRouteOcc_var flexible = Query<KOVIFluFlexibleRouteOcc>(routeOccurrence);
      flexible != NULL_var)
    flexible->GetFlexibleRouteReference(Into(reference));
  return reference;
}

}  // namespace KOVL3dDisconnect

using namespace KOVL3dDisconnect;

namespace {

using PartPort = KOVSmartPtr<KOVL3dPortDataTevPort>;

// The returned smart pointer owns the new descriptor, so a caller has nothing to release.
PartPort PartPortOf(KOVIPLMNavOccurrence* occurrence, KOVBaseUnknown* port) {
  return Adopt(new KOVL3dPortDataTevPort(occurrence, port));
}

// Gives the enumeration value as a plain int for the callers' comparisons, with -1 for a null port
// or a failed read.
int GeometryPortType(KOVL3dPortDataTevPort* port) {
  KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortNone;
  if (!port || FAILED(port->GetGeometryPortType(type)))
    return -1;
  return static_cast<int>(type);
}

bool IsSupport(KOVBaseUnknown* occurrence) {
  return Query<KOVISptSupportDefinitionOcc>(occurrence) != NULL_var;
}

}  // namespace

// Frees a route at the place where the given port stands. The port's global position is the only
// link between the two: it is used to find the control point, or the numbered node, that gives up
// its connection. The route is then rebuilt or updated here, so callers need no step of their own
// afterwards.
long KOVL3dUpdateManager::DisconnectRouteNode(const KOVIFluRouteOcc_var& routeOccurrence,
                                              KOVL3dPortDataTevPort* port,
                                              unsigned char atExtremity, int& removedIndex) {
  // Stays 0 on failure before the removal, and also after a successful run on a control-point
  // route, which has no node number to report.
  removedIndex = 0;
  if (routeOccurrence == NULL_var || !port || port->PortType() != KOVL3dPortTypePartPort)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var navigation = Query<KOVIPLMNavOccurrence>(routeOccurrence);
  const KOVIPLMNavOccurrence_var portContext = ContextOf(port);
  if (navigation == NULL_var || portContext == NULL_var)
    return E_FAIL;
  // Global coordinates: the descriptor gives them when asked without an occurrence.
  KOVMathPoint position;
  port->GetPortPosition(position, nullptr, 0);

  if (UnderControlPointModel(routeOccurrence)) {
    const KOVIFluFlexibleRouteReference_var reference = ReferenceOf(routeOccurrence);
    // The reference looks its control points up in the route's own coordinates, so the global
    // position is converted through the route's occurrence first.
    KOVMathPoint local;
    if (reference == NULL_var ||
        FAILED(KOVL3dGeometryServices::ConvertGlobalToLocal(position, navigation, local)))
      return E_FAIL;
    KOVIYokControlPoint_var controlPoint;
    const long found = reference->GetControlPointAt(local, Into(controlPoint));
    if (FAILED(found) || controlPoint == NULL_var)
      return E_FAIL;
    // The rebuild comes only after a successful replacement; otherwise the reference is left
    // without one.
    if (FAILED(m_ReplaceREIfPartPortType(controlPoint, reference)))
      return E_FAIL;
    return reference->Rebuild();
  }

  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(routeOccurrence);
  if (route == NULL_var)
    return E_INVALIDARG;
  int index = 0;
  // The flag decides which nodes may be chosen. For a port beside node 3 of a 5-point route, the
  // closest-node search gives 3, while the extremity search gives an end of the route.
  if (atExtremity == 1) {
    KOVBaseUnknown_var extremity;
    route->GetClosestExtremity(navigation, position, Into(extremity), index);
  } else {
    void* raw = nullptr;
    const long found = route->GetClosestNode(navigation, position, raw);
    // The raw pointer is adopted before the result code is looked at, so a descriptor handed out
    // is released on both outcomes.
    const KOVSmartPtr<KOVL3dPortData> node = Adopt(static_cast<KOVL3dPortData*>(raw));
    // A failed search, or a node that is no route point, leaves the index at 0, which the check
    // below turns into E_FAIL.
    if (SUCCEEDED(found))
      if (auto* routePoint = KOVL3dImport::AsRoutePoint(node.get()))
        index = routePoint->NodeIndex();
  }
  // The route's occurrence is the context of the removal: without it the route would refuse.
  if (index <= 0 || FAILED(route->RemoveConnection(index, navigation)))
    return E_FAIL;
  // Reported before the update, so the caller learns which node was freed even when the update
  // then returns an error.
  removedIndex = index;
  return route->Update(nullptr);
}

// Goes through every connection of the part, routes and others alike, and does not stop at a
// failure. The code returned is that of the last connection: if the second of three fails and the
// third succeeds, the result is S_OK. A part without connections gives E_FAIL.
long KOVL3dUpdateManager::DisconnectPart(KOVL3dPortData* part) {
  if (!part)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = ContextOf(part);
  if (occurrence == NULL_var)
    return E_FAIL;
  ConnectionLists lists;
  if (Query<KOVITevConnectable>(occurrence) == NULL_var)
    return E_FAIL;
  // The lists are read once, before anything is removed, so the indices do not shift while the
  // loop takes connections away.
  lists.Read(occurrence);
  const int n = lists.Count();
  if (n == 0)
    return E_FAIL;
  const bool support = IsSupport(occurrence);
  long rc = E_FAIL;
  for (int i = 1; i <= n; ++i) {
    const KOVIFluRouteOcc_var route = Query<KOVIFluRouteOcc>(lists.connectedObjects[i]);
    if (route != NULL_var) {
      // The descriptor ties the port to this part's occurrence, which gives DisconnectRouteNode
      // the position to search from.
      const PartPort own = PartPortOf(occurrence, lists.ownPorts[i]);
      const int type = GeometryPortType(own);
      // Only a support with port type 0 or 4 is matched to a route end. Other types, the -1 of an
      // unreadable type and parts that are no support use the closest node.
      const unsigned char atExtremity = support && (type == 0 || type == 4) ? 1 : 0;
      int removed = 0;
      rc = DisconnectRouteNode(route, own, atExtremity, removed);
    } else {
      rc = KOVL3dConnectionServices::DeleteConnection(KOVBaseUnknown_var(occurrence.get()),
                                                      KOVBaseUnknown_var(lists.ownPorts[i]),
                                                      KOVBaseUnknown_var(lists.connectedObjects[i]),
                                                      KOVBaseUnknown_var(lists.connectedPorts[i]));
    }
  }
  return rc;
}

// Works on the connections of one port, filtered by the request type. The two engineering types
// leave routes alone; the other types disconnect them. The result is that of the last connection
// acted on, and stays E_FAIL when no entry matched or each match was skipped.
long KOVL3dUpdateManager::DisconnectPort(KOVL3dPortDataTevPort* port,
                                         const KOVL3dPortDisconnectTypeEnum& type) {
  if (!port || port->PortType() != KOVL3dPortTypePartPort)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = ContextOf(port);
  if (occurrence == NULL_var || Query<KOVITevConnectable>(occurrence) == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var portObject;
  port->GetPort(Into(portObject));
  if (portObject == NULL_var)
    return E_FAIL;
  ConnectionLists lists;
  lists.Read(occurrence);
  const int n = lists.Count();
  if (n == 0)
    return E_FAIL;
  const bool support = IsSupport(occurrence);
  long rc = E_FAIL;
  for (int i = 1; i <= n; ++i) {
    KOVBaseUnknown* const own = lists.ownPorts[i];
    // The lists cover the whole object, so entries of its other ports are passed over. The
    // comparison is by object identity, not by the interface pointer at hand.
    if (!own || !KOVComCmp(KOVL3d::QueryBase(own), portObject))
      continue;
    KOVBaseUnknown* const connected = lists.connectedObjects[i];
    const KOVIFluRouteOcc_var route = Query<KOVIFluRouteOcc>(connected);
    if (route != NULL_var) {
      if (type == KOVL3dPortDisconnectEngConnections ||
          type == KOVL3dPortDisconnectEngConnectionsKeepInsulation)
        continue;
      const int geometryType = GeometryPortType(port);
      // On a support, each type except 2 and 3 searches the route's ends, and that includes -1. An
      // object that is no support uses the closest node.
      const unsigned char atExtremity = support && geometryType != 2 && geometryType != 3 ? 1 : 0;
      int removed = 0;
      rc = DisconnectRouteNode(route, port, atExtremity, removed);
      continue;
    }
    // Links to anything but a route go under the "all" and the plain engineering type. The
    // keep-insulation type spares a partner that is an insulation: a port joined to a part and an
    // insulation loses only the part. Under other types these links stay.
    const bool deletes = type == KOVL3dPortDisconnectAll ||
                         type == KOVL3dPortDisconnectEngConnections ||
                         (type == KOVL3dPortDisconnectEngConnectionsKeepInsulation &&
                          Query<KOVITevInsulation>(connected) == NULL_var);
    if (!deletes)
      continue;
    rc = KOVL3dConnectionServices::DeleteConnection(
        KOVBaseUnknown_var(occurrence.get()), KOVBaseUnknown_var(own),
        KOVBaseUnknown_var(connected), KOVBaseUnknown_var(lists.connectedPorts[i]));
  }
  return rc;
}

// Frees only the routes held at the support's input-point port. Connections at other ports, and
// those to anything but a route, are left as they are; if no route is found there the result is
// E_FAIL.
long KOVL3dUpdateManager::DisconnectSupportPort(KOVL3dPortDataSupportPort* support) {
  if (!support || support->PortType() != KOVL3dPortTypeSupportPort)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = ContextOf(support);
  if (occurrence == NULL_var || Query<KOVITevConnectable>(occurrence) == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var inputPort;
  support->GetInputPointPLMPort(Into(inputPort));
  if (inputPort == NULL_var)
    return E_FAIL;
  ConnectionLists lists;
  if (FAILED(lists.Read(occurrence)))
    return E_FAIL;
  const int n = lists.Count();
  if (n == 0)
    return E_FAIL;
  long rc = E_FAIL;
  for (int i = 1; i <= n; ++i) {
    if (!lists.ownPorts[i] || !KOVComCmp(KOVL3d::QueryBase(lists.ownPorts[i]), inputPort))
      continue;
    const KOVIFluRouteOcc_var route = Query<KOVIFluRouteOcc>(lists.connectedObjects[i]);
    if (route == NULL_var)
      continue;
    int removed = 0;
    // The temporary descriptor lives until the call has returned, so passing it directly is
    // enough. The 0 asks for the closest node, since a support may hold a route anywhere along its
    // length.
    rc = DisconnectRouteNode(route, PartPortOf(occurrence, lists.ownPorts[i]), 0, removed);
  }
  return rc;
}

// Here the descriptor itself names the place, by its control point or its node number, so no
// search by position is needed as in DisconnectRouteNode.
long KOVL3dUpdateManager::DisconnectRouteExtremity(KOVL3dPortDataRoutePoint* routeEnd) {
  if (!routeEnd || !routeEnd->IsExtremityPoint())
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = ContextOf(routeEnd);
  if (Query<KOVIFluRouteOcc>(occurrence) == NULL_var)
    return E_INVALIDARG;

  if (UnderControlPointModel(occurrence)) {
    KOVIFluFlexibleRouteReference_var reference;
    const KOVIFluFlexibleRouteOcc_var flexible = Query<KOVIFluFlexibleRouteOcc>(occurrence);
    long rc = flexible != NULL_var ? flexible->GetFlexibleRouteReference(Into(reference)) : E_FAIL;
    // A query that reports success but hands out no reference still counts as a failure.
    if (reference == NULL_var)
      return FAILED(rc) ? rc : E_FAIL;
    const KOVIFluFlexibleRouteOccHelper_var helper =
        Query<KOVIFluFlexibleRouteOccHelper>(occurrence);
    KOVIYokControlPoint_var controlPoint;
    routeEnd->GetControlPoint(Into(controlPoint));
    if (helper == NULL_var || controlPoint == NULL_var)
      return rc;
    unsigned char isStart = 0, isEnd = 0;
    rc = helper->IsExtremityCP(controlPoint, isStart, isEnd);
    // A control point that is neither start nor end is left untouched, and the code of the
    // extremity test is returned.
    if (SUCCEEDED(rc) && (isStart || isEnd)) {
      rc = m_ReplaceREIfPartPortType(controlPoint, reference);
      if (SUCCEEDED(rc))
        reference->Rebuild();
    }
    return rc;
  }

  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(occurrence);
  if (route == NULL_var)
    return E_FAIL;
  const int node = routeEnd->NodeIndex();
  // The two outputs are only there for the call; its return code alone decides whether the removal
  // is tried.
  KOVBaseUnknown_var connected;
  int connectedIndex = 0;
  // The route's occurrence is the context of both calls: without it the route would refuse.
  if (FAILED(route->IsConnected(node, connected, connectedIndex, 0, occurrence, nullptr)))
    return E_FAIL;
  if (FAILED(route->RemoveConnection(node, occurrence)))
    return E_FAIL;
  return route->Update(nullptr);
}

// Frees both ends of the route first, then the partner routes of the control-point model, and
// deletes the engineering connections with those partners. The route's own rebuild is held back to
// the end, so that it runs once for both ends.
long KOVL3dUpdateManager::DisconnectRoute(KOVL3dPortData* routeDescriptor) {
  if (!routeDescriptor)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = ContextOf(routeDescriptor);
  if (occurrence == NULL_var)
    return E_FAIL;
  // Each starts as success, so a step that was not tried does not count as failed. Only three real
  // failures skip the final rebuild; with no partner to rebuild, it is always reached.
  long startResult = S_OK, endResult = S_OK, partnerResult = S_OK;
  long rc = E_FAIL;

  // The route's own extremities.
  KOVIFluFlexibleRouteReference_var keptReference;
  // At most one of the two is set, according to the model, and the one that is set selects the
  // final rebuild.
  KOVIL3dRoute_var keptRoute;
  if (Query<KOVIFluRouteOcc>(occurrence) != NULL_var) {
    if (UnderControlPointModel(occurrence)) {
      keptReference = ReferenceOf(occurrence);
      KOVIYokControlPoint_var first, last;
      if (keptReference != NULL_var) {
        keptReference->GetStartControlPoint(Into(first));
        keptReference->GetEndControlPoint(Into(last));
      }
      // Both end control points must be found before either is replaced.
      if (keptReference != NULL_var && first != NULL_var && last != NULL_var) {
        startResult = m_ReplaceREIfPartPortType(first, keptReference);
        endResult = m_ReplaceREIfPartPortType(last, keptReference);
      }
    } else {
      keptRoute = Query<KOVIL3dRoute>(occurrence);
      int count = 0;
      // At least two points are needed for node 1 and the last node to be different ends.
      if (keptRoute != NULL_var && SUCCEEDED(keptRoute->GetNumberOfPoints(count)) && count >= 2) {
        KOVBaseUnknown_var connected;
        int connectedIndex = 0;
        // The route's occurrence is the context of these calls: without it the route would
        // refuse them.
        if (SUCCEEDED(keptRoute->IsConnected(1, connected, connectedIndex, 0, occurrence, nullptr)))
          startResult = keptRoute->RemoveConnection(1, occurrence);
        // The count is read again because the last node is addressed by number: should the first
        // removal turn 5 points into 4, the end is node 4.
        keptRoute->GetNumberOfPoints(count);
        connected = NULL_var;
        if (SUCCEEDED(
                keptRoute->IsConnected(count, connected, connectedIndex, 0, occurrence, nullptr)))
          endResult = keptRoute->RemoveConnection(count, occurrence);
      }
    }
  }

  // Partner routes of the control-point model and the engineering connections with them.
  if (Query<KOVITevConnectable>(occurrence) == NULL_var)
    return E_FAIL;
  ConnectionLists lists;
  rc = lists.Read(occurrence);
  // A failed read skips the partners but not the final rebuild of the route's own ends.
  const int n = SUCCEEDED(rc) ? lists.Count() : 0;
  for (int i = 1; i <= n; ++i) {
    KOVBaseUnknown* const partner = lists.connectedObjects[i];
    KOVBaseUnknown* const partnerPort = lists.connectedPorts[i];
    // Skipped partners keep their connection here: those without a port of their own, those that
    // are no route and those handled through numbered points.
    if (!partnerPort || Query<KOVIFluRouteOcc>(partner) == NULL_var ||
        !UnderControlPointModel(partner))
      continue;
    if (const KOVIYokControlPoint_var controlPoint = Query<KOVIYokControlPoint>(partnerPort);
        controlPoint != NULL_var) {
      const KOVIFluFlexibleRouteReference_var partnerReference = ReferenceOf(partner);
      if (partnerReference != NULL_var) {
        const KOVIFluFlexibleRouteOccHelper_var helper =
            Query<KOVIFluFlexibleRouteOccHelper>(partner);
        unsigned char isStart = 0, isEnd = 0;
        if (helper != NULL_var) {
          helper->IsExtremityCP(controlPoint, isStart, isEnd);
          // The partner is rebuilt at once, as the final step covers only the route being
          // disconnected. An inner control point of the partner changes nothing.
          if ((isStart || isEnd) &&
              SUCCEEDED(m_ReplaceREIfPartPortType(controlPoint, partnerReference)))
            partnerResult = partnerReference->Rebuild();
        }
      } else if (const KOVIL3dRoute_var partnerRoute = Query<KOVIL3dRoute>(partner);
                 partnerRoute != NULL_var) {
        int count = 0;
        partnerRoute->GetNumberOfPoints(count);
        int index = 0;
        // Only the two ends are compared with the partner's port. With 4 points, a match at the
        // last gives index 4, and a match at an inner point leaves 0, so nothing is removed. The
        // count test avoids comparing a single point twice.
        if (KOVComCmp(KOVL3d::QueryBase(KOVL3d::PointAt(partnerRoute, 1)),
                      KOVL3d::QueryBase(partnerPort)))
          index = 1;
        else if (count > 1 && KOVComCmp(KOVL3d::QueryBase(KOVL3d::PointAt(partnerRoute, count)),
                                        KOVL3d::QueryBase(partnerPort)))
          index = count;
        if (index > 0) {
          // The partner's own occurrence is the context of its removal.
          partnerRoute->RemoveConnection(index, partner);
          partnerResult = S_OK;
        }
      }
    }
    // Runs for each partner that passed the filter, whether or not its geometry was changed above,
    // and comes after that change.
    rc = KOVL3dConnectionServices::DeleteConnection(
        KOVBaseUnknown_var(occurrence.get()), KOVBaseUnknown_var(lists.ownPorts[i]),
        KOVBaseUnknown_var(partner), KOVBaseUnknown_var(partnerPort));
  }

  // The final rebuild.
  if (FAILED(startResult) && FAILED(endResult) && FAILED(partnerResult))
    return rc;
  // From here the code of the rebuild replaces that of the connection deletions, which is returned
  // only when neither pointer was kept.
  if (keptRoute != NULL_var)
    return keptRoute->Update(nullptr);
  if (keptReference != NULL_var)
    return keptReference->Rebuild();
  return rc;
}
