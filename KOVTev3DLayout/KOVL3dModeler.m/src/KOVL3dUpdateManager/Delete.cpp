// The delete update of the update manager: the routes and parts around one object, or around a
// selection, are brought up to date before the host deletes it. Routes are disconnected, a
// weld-case part has its connections remade, other parts are disconnected for deletion and the
// routes they had split merged again when asked; for a selection the two routes at the ends
// of a deleted run are merged first.
#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIFluRouteOcc.h"
#include "KOVIL3dInsulated.h"
#include "KOVIL3dPart.h"
#include "KOVITevConnectable.h"
#include "KOVITevPhysical.h"
#include "KOVITevWeldAlgo.h"
#include "KOVIYokControlPoint.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPortDataPart.h"
#include "KOVL3dUpdateManager.h"
#include "KOVTevFluidicAlgoFactory.h"
#include "KOVTevNewFlexMigration.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

// The weld request's connection list, each entry holding one reference, released with it.
struct OwnedConnections {
  KOVListPtrKOVBaseUnknown* list = nullptr;
  OwnedConnections() = default;
  OwnedConnections(const OwnedConnections&) = delete;
  OwnedConnections& operator=(const OwnedConnections&) = delete;
  ~OwnedConnections() {
    if (!list)
      return;
    for (KOVBaseUnknown* entry : *list)
      if (entry)
        entry->Release();
    list->RemoveAll();
    delete list;
  }
};

// The connections the re-creation makes, one reference each for this caller.
struct NewConnections {
  KOVListPtrKOVBaseUnknown list;
  NewConnections() = default;
  NewConnections(const NewConnections&) = delete;
  NewConnections& operator=(const NewConnections&) = delete;
  ~NewConnections() {
    for (KOVBaseUnknown* entry : list)
      if (entry)
        entry->Release();
  }
};

// One connection of a selected object to a route.
struct RouteConnection {
  KOVBaseUnknown_var route;
  KOVBaseUnknown_var routePort;
  KOVBaseUnknown_var object;
  KOVBaseUnknown_var ownPort;
};

// The alignment of the record's own port, in global coordinates: the run's ends are compared
// where they stand. It stays the X axis when the descriptor cannot give one.
KOVMathDirection EndAlignment(KOVL3dPortDataTevPort& end) {
  KOVMathDirection alignment(1, 0, 0);
  KOVMathDirection read;
  if (SUCCEEDED(end.GetPortAlignment(read)))
    alignment = read;
  return alignment;
}

}  // namespace

long KOVL3dUpdateManager::UpdateForDelete(KOVL3dPortData* object, KOVIL3dRoute* route1,
                                          KOVIL3dRoute* route2, unsigned char mergeRoutes) {
  if (!object || object->PortType() != KOVL3dPortTypeWholeObject)
    return E_INVALIDARG;
  KOVIPLMNavOccurrence_var occurrence;
  object->GetPortContext(Into(occurrence));
  if (occurrence == NULL_var)
    return E_FAIL;
  // A platform error raised by a step ends the update here, with what it changed left.
  return KOVL3d::Guarded(
      [&]() -> long { return DeleteUpdate(object, occurrence, route1, route2, mergeRoutes); });
}

long KOVL3dUpdateManager::DeleteUpdate(KOVL3dPortData* object, KOVIPLMNavOccurrence* occurrence,
                                       KOVIL3dRoute* route1, KOVIL3dRoute* route2,
                                       unsigned char mergeRoutes) {
  // The insulated object is told it keeps no insulation.
  const KOVIL3dInsulated_var insulated = Query<KOVIL3dInsulated>(occurrence);
  if (insulated != NULL_var) {
    KOVListPtrKOVBaseUnknown none;
    insulated->UpdateInsulations(none);
  }

  // A master route's slave routes keep their geometry without it.
  KOVListValKOVBaseUnknown_var slaves;
  long rc = CheckIfObjBeingDeletedIsMaterRouteForParallelRouting(occurrence, slaves);
  if (SUCCEEDED(rc) && slaves.Size() > 0)
    rc = IsolateSlaveRouteLinks(occurrence, slaves);

  if (Query<KOVIL3dRoute>(occurrence) != NULL_var)
    return DisconnectRoute(object);

  const KOVIL3dPart_var part = Query<KOVIL3dPart>(occurrence);
  unsigned char weldCase = 0;
  if (part != NULL_var)
    rc = part->GetWeldCase(weldCase);
  if (part == NULL_var || weldCase != 1)
    return DisconnectPartForDelete(object, route1, route2, mergeRoutes);

  // A weld-case part stays on its routes: its connections are remade between its neighbours.
  const KOVBaseUnknown_var base = KOVL3d::QueryBase(occurrence);
  KOVITevWeldAlgo_var algorithm;
  KOVTevFluidicAlgoFactory::GetWeldAlgorithm(Into(algorithm));
  if (base == NULL_var || algorithm == NULL_var)
    return rc;
  OwnedConnections connections;
  KOVBaseUnknown_var weldObject;
  unsigned char deleteOnly = 0;
  algorithm->GetWeldRequest(base, connections.list, weldObject, deleteOnly);
  if (connections.list && connections.list->Size() > 0) {
    NewConnections made;
    rc = DeleteAndCreateConnection(*connections.list, weldObject, deleteOnly, made.list);
  }
  return rc;
}

void KOVL3dUpdateManager::DetachRunEnd(KOVBaseUnknown* route, KOVL3dPortDataTevPort& end) {
  if (Query<KOVIFluRouteOcc>(route) == NULL_var || end.PortType() != KOVL3dPortTypePartPort)
    return;
  const KOVIPLMNavOccurrence_var routeOccurrence = Query<KOVIPLMNavOccurrence>(route);
  KOVIPLMNavOccurrence_var context;
  end.GetPortContext(Into(context));
  if (routeOccurrence == NULL_var || context == NULL_var)
    return;
  // The position where the port stands, in global coordinates.
  KOVMathPoint position;
  if (FAILED(end.GetPortPosition(position, nullptr, 0)))
    return;
  const KOVIFluRouteOcc_var kind = Query<KOVIFluRouteOcc>(route);
  if (kind->IsFlexibleRoute() == 1 && KOVTevNewFlexMigration::GetVariableStatus()) {
    const KOVIFluFlexibleRouteOcc_var flexible = Query<KOVIFluFlexibleRouteOcc>(route);
    KOVIFluFlexibleRouteReference_var reference;
    if (flexible != NULL_var)
      flexible->GetFlexibleRouteReference(Into(reference));
    KOVMathPoint local;
    if (reference == NULL_var ||
        FAILED(KOVL3dGeometryServices::ConvertGlobalToLocal(position, routeOccurrence, local)))
      return;
    KOVIYokControlPoint_var controlPoint;
    reference->GetControlPointAt(local, Into(controlPoint));
    if (controlPoint == NULL_var)
      return;
    if (SUCCEEDED(m_ReplaceREIfPartPortType(controlPoint, reference)))
      reference->Rebuild();
    return;
  }
  const KOVIL3dRoute_var rigid = Query<KOVIL3dRoute>(route);
  if (rigid == NULL_var)
    return;
  void* raw = nullptr;
  rigid->GetClosestNode(routeOccurrence, position, raw);
  const KOVSmartPtr<KOVL3dPortData> node = Adopt(static_cast<KOVL3dPortData*>(raw));
  const KOVSmartPtr<KOVL3dPortDataRoutePoint> routePoint(node);
  const int index = routePoint != NULL_var ? routePoint->NodeIndex() : 0;
  // The route's occurrence is the context of the removal, so that the connection at the node
  // is found where the route stands.
  if (index > 0 && SUCCEEDED(rigid->RemoveConnection(index, routeOccurrence)))
    rigid->Update(nullptr);
}

long KOVL3dUpdateManager::UpdateMultiplePartsForDelete(KOVListValKOVBaseUnknown_var& selection,
                                                       unsigned char mergeRoutes,
                                                       unsigned char physicalOption) {
  if (selection.Size() < 2)
    return E_INVALIDARG;
  // A platform error raised by a step ends the update here, with what it changed left.
  return KOVL3d::Guarded(
      [&]() -> long { return SelectionDeleteUpdate(selection, mergeRoutes, physicalOption); });
}

long KOVL3dUpdateManager::SelectionDeleteUpdate(KOVListValKOVBaseUnknown_var& selection,
                                                unsigned char mergeRoutes,
                                                unsigned char physicalOption) {
  // The selection's connections to routes, and the chain that hangs from the first of them.
  std::vector<RouteConnection> records;
  KOVListValKOVBaseUnknown_var chain;
  unsigned char firstCall = 1;
  for (const KOVBaseUnknown_var& entry : selection) {
    const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(entry);
    if (connectable == NULL_var)
      return E_FAIL;
    KOVListPtrKOVBaseUnknown ownPorts, connected, connectedPorts;
    if (FAILED(connectable->ListConnections(ownPorts, connected, connectedPorts, 1)) ||
        ownPorts.Size() != connected.Size() || connected.Size() != connectedPorts.Size())
      return E_FAIL;
    for (int k = 1; k <= connected.Size(); ++k) {
      if (!ownPorts[k] || !connected[k])
        return E_FAIL;
      const bool route = Query<KOVIL3dRoute>(connected[k]) != NULL_var;
      // A route whose point follows the port is listed without a port of its own.
      if (!connectedPorts[k] && !route)
        return E_FAIL;
      if (!route)
        continue;
      chain.RemoveAll();
      KOVBaseUnknown_var start = entry;
      KOVListValKOVBaseUnknown_var copy = selection;
      ManageMultipleSelection(start, connected, copy, chain, firstCall);
      firstCall = 0;
      records.push_back({KOVBaseUnknown_var(connected[k]), KOVBaseUnknown_var(connectedPorts[k]),
                         entry, KOVBaseUnknown_var(ownPorts[k])});
    }
  }

  if (mergeRoutes == 1 && records.size() == 1 && chain.Size() > 0) {
    // The chain first, in chain order; the selected objects outside it follow, so that none
    // is left without its update.
    KOVListValKOVBaseUnknown_var ordered = chain;
    for (const KOVBaseUnknown_var& entry : selection) {
      bool inChain = false;
      for (const KOVBaseUnknown_var& linked : ordered)
        inChain = inChain || KOVComCmp(linked, entry) == 1;
      if (!inChain)
        ordered.Append(entry);
    }
    selection = ordered;
  } else if (mergeRoutes == 1 && records.size() >= 2) {
    // The run's two end ports that face away from each other along one line.
    const int n = static_cast<int>(records.size());
    auto endOf = [&](int k, KOVSmartPtr<KOVL3dPortDataTevPort>& end) {
      const RouteConnection& record = records[static_cast<std::size_t>(k - 1)];
      const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(record.object);
      if (record.route == NULL_var || record.ownPort == NULL_var || occurrence == NULL_var ||
          KOVL3d::QueryBase(occurrence) == NULL_var)
        return false;
      end = Adopt(new KOVL3dPortDataTevPort(occurrence, record.ownPort));
      return true;
    };
    int first = 0, second = 0;
    KOVSmartPtr<KOVL3dPortDataTevPort> firstEnd, secondEnd;
    for (int i = 1; i < n && first == 0; ++i)
      for (int j = 1; j <= n && first == 0; ++j) {
        if (j == i)
          continue;
        KOVSmartPtr<KOVL3dPortDataTevPort> pi, pj;
        if (!endOf(i, pi) || !endOf(j, pj))
          return E_FAIL;
        unsigned char parallel = 0, opposite = 0;
        KOVL3dMathServices::CheckIfVectorsAreParallel(EndAlignment(*pi), EndAlignment(*pj),
                                                      parallel, KOVL3d::kParallelToleranceRad,
                                                      nullptr, &opposite);
        if (opposite == 1) {
          first = i;
          second = j;
          firstEnd = pi;
          secondEnd = pj;
        }
      }
    if (first == 0) {
      // No two ends face away from each other (a turn in the run): nothing is merged, and the
      // routes are detached at the first two ends.
      if (!endOf(1, firstEnd) || !endOf(2, secondEnd))
        return E_FAIL;
      DetachRunEnd(records[0].route, *firstEnd);
      DetachRunEnd(records[1].route, *secondEnd);
    } else {
      KOVIL3dRoute_var firstRoute = Query<KOVIL3dRoute>(records[first - 1].route);
      KOVIL3dRoute_var secondRoute = Query<KOVIL3dRoute>(records[second - 1].route);
      if (firstRoute != NULL_var && secondRoute != NULL_var &&
          KOVComCmp(firstRoute, secondRoute) != 1) {
        MergeRoutes(firstRoute, secondRoute, firstEnd, secondEnd);
      } else {
        DetachRunEnd(records[first - 1].route, *firstEnd);
        DetachRunEnd(records[second - 1].route, *secondEnd);
      }
    }
  }

  for (const KOVBaseUnknown_var& entry : selection) {
    const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(entry);
    if (occurrence == NULL_var)
      return E_FAIL;
    const KOVSmartPtr<KOVL3dPortDataPart> descriptor = Adopt(new KOVL3dPortDataPart(occurrence));
    if (UpdateForDelete(descriptor, nullptr, nullptr, mergeRoutes) < 0)
      return E_FAIL;
    if (physicalOption == 1) {
      const KOVITevPhysical_var physical = Query<KOVITevPhysical>(occurrence);
      if (physical != NULL_var)
        physical->PrepareForDelete();
    }
  }
  return S_OK;
}
