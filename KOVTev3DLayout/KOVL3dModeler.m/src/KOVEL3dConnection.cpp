// The connection service component and its registration by class name.
#include "KOVEL3dConnection.h"

#include "KOVDictionary.h"
#include "KOVIL3dRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPLMPort.h"
#include "KOVITevConnectable.h"
#include "KOVITevInsulation.h"
#include "KOVITevObject.h"
#include "KOVITevPorts.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dPortKinds.h"
#include "KOVL3dRegistration.h"
#include "KOVL3dRouteServices.h"
#include "KOVL3dUpdateManager.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVTevServListTool.h"

using namespace KOVL3d;

namespace {

// The cast goes through KOVIL3dConnection, so the base pointer handed out is the one belonging to
// that interface.
KOVBaseUnknown* MakeKOVEL3dConnection() {
  return static_cast<KOVIL3dConnection*>(new KOVEL3dConnection);
}

// By class name, for KOVInstantiateComponent.
KOVOMModule* RegisterKOVEL3dConnection() {
  KOVFillDictionary("KOVEL3dConnection", MakeKOVEL3dConnection);
  return KOVL3dModelerModule();
}

// As the implementation of the interface for objects of the class.
KOVOMModule* RegisterKOVEL3dConnectionInterface() {
  // Uses the same factory as the entry by class name, but this entry is keyed by the interface
  // identifier as well.
  KOVFillDictionary("KOVEL3dConnection", IID_KOVIL3dConnection, MakeKOVEL3dConnection);
  return KOVL3dModelerModule();
}

// The connections of a connectable object as three parallel lists, each entry held here (the
// object's lists hold no references).
struct Connections {
  // Entry k of the three lists describes one connection: the object's own port, the object at the
  // other end and that object's port. Indices start at 1, so a position found in one list can be
  // used directly in the other two.
  KOVListValKOVBaseUnknown_var ownPorts, objects, ports;
};

// E_FAIL when the object is not connectable, cannot list its connections or gives lists of
// different sizes.
long ConnectionsOf(KOVBaseUnknown* object, Connections& connections) {
  const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(object);
  if (connectable == NULL_var)
    return E_FAIL;
  KOVListPtrKOVBaseUnknown ownPorts, objects, ports;
  const long rc = connectable->ListConnections(ownPorts, objects, ports, 1);
  const auto hold = [](KOVListPtrKOVBaseUnknown& from, KOVListValKOVBaseUnknown_var& into) {
    for (int k = 1; k <= from.Size(); ++k)
      into.Append(KOVBaseUnknown_var(from[k]));
  };
  hold(ownPorts, connections.ownPorts);
  hold(objects, connections.objects);
  hold(ports, connections.ports);
  // Callers use one index for the three lists. With 3 own ports but only 2 ports at the other end,
  // position 3 would read past the end, so unequal sizes fail here.
  if (FAILED(rc) || connections.ownPorts.Size() != connections.objects.Size() ||
      connections.ownPorts.Size() != connections.ports.Size())
    return E_FAIL;
  return S_OK;
}

bool IsInsulation(KOVBaseUnknown* object) {
  return Query<KOVITevInsulation>(object) != NULL_var;
}

// On a route, the search moves to the route point that carries the route's connection at the
// point searched; when nothing is recorded at its node, the point may be joined to another
// route, whose route and point are then the candidates (none for an insulation route, and the
// search stays on the point). A point that is none of the route's points keeps the search on
// it; nothing connected at the node gives nothing.
struct Mapping {
  bool nothing = false;
  KOVBaseUnknown_var otherRoute, otherPoint;
};

// Serves GetConnectedObject when the port on a route is not a PLM port. With S_OK it has either
// moved searched to another point of this route, filled otherRoute and otherPoint, set nothing, or
// left everything as it was so that the caller searches for the original point.
long MapRoutePoint(KOVIL3dRoute* route, KOVBaseUnknown* object, KOVBaseUnknown_var& searched,
                   Mapping& mapping) {
  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(object);
  if (occurrence == NULL_var)
    return E_FAIL;
  // Route indices start at 1, which lets 0 stand for a point that is not on the route.
  int index = 0;
  if (FAILED(IndexOnRoute(route, searched, index)))
    return E_FAIL;
  if (!index)
    return S_OK;

  KOVL3dRouteNodeData* node = nullptr;
  // Three lookups run in order and the first that yields node data wins. Whether it was the offset
  // lookup has to be remembered, because the related points are read differently for it further
  // down.
  const bool fromOffsetPoint =
      TookNodeData(route->ListAssociatedNodesFromOffestPoint(index, occurrence, node), node);
  unsigned char found = 0;
  if (!fromOffsetPoint &&
      !TookNodeData(route->ListAssociatedNodesForSupport(index, occurrence, node, found), node))
    TookNodeData(route->ListAssociatedNodes(index, occurrence, node), node);

  if (!node) {
    // No record at the node: the point may be joined to another route's point. The route's
    // occurrence is the context of the query (without one it answers nothing).
    KOVBaseUnknown_var other;
    // Starts at -1 so that a query that succeeds without filling in an index is read as no
    // connection.
    int otherIndex = -1;
    const long rc = route->IsConnected(index, other, otherIndex, 0, occurrence.get(), nullptr);
    if (FAILED(rc) || otherIndex == -1) {
      mapping.nothing = true;
      return S_OK;
    }
    const KOVIL3dRoute_var otherRoute = Query<KOVIL3dRoute>(other.get());
    if (otherRoute == NULL_var)
      return E_FAIL;
    const KOVISpecObject_var otherPoint = PointAt(otherRoute.get(), otherIndex);
    if (otherPoint == NULL_var)
      return E_FAIL;
    if (IsInsulation(other.get()))
      return S_OK;
    mapping.otherRoute = other;
    mapping.otherPoint = KOVBaseUnknown_var(otherPoint.get());
    return S_OK;
  }

  KOVRawCollint related;
  // The points are copied out and the node released at once, so the returns below need no release
  // of their own.
  node->GetRelatedPoints(related);
  node->Release();
  int chosen = 0;
  if (fromOffsetPoint) {
    // The offset point and its port point are a pair: the connection is on the other one.
    if (related.Size() < 2)
      return E_FAIL;
    // For index 4, the pairs (4, 7) and (7, 4) both give 7. A pair (4, 4) leaves chosen at 0 and
    // fails below.
    if (related[1] != index)
      chosen = related[1];
    else if (related[2] != index)
      chosen = related[2];
  } else {
    if (related.Size() < 1)
      return E_FAIL;
    // Here the point has to be one of the first two related points and is itself the choice: index
    // 4 with (4) or (9, 4) gives 4, while (9, 8) leaves 0 and fails below.
    if (related[1] == index || (related.Size() > 1 && related[2] == index))
      chosen = index;
  }
  if (chosen < 1)
    return E_FAIL;
  const KOVISpecObject_var carrying = PointAt(route, chosen);
  if (carrying == NULL_var)
    return E_FAIL;
  // The caller's search port is replaced only now, after the carrying point has been found, so a
  // failure leaves it unchanged.
  searched = KOVBaseUnknown_var(carrying.get());
  return S_OK;
}

// The descriptor of one side of a connection, and whether it stands for a rigid route.
struct Side {
  KOVSmartPtr<KOVL3dPortData> descriptor;
  KOVIPLMNavOccurrence_var occurrence;
  KOVBaseUnknown_var port;
  bool rigidRoute = false;
  int geometryType = -1;  // of a part port descriptor; -1 for the others
};

// Picks one of three descriptors. A route with a plain point gets a route point, a route with a
// PLM port at one of its extremities gets a route point that also carries that port, and the rest
// gets a part port with its geometry type. ConnectProcess chooses its path from rigidRoute and
// geometryType.
long MakeSide(KOVBaseUnknown* object, KOVBaseUnknown* port, Side& side) {
  side.occurrence = Query<KOVIPLMNavOccurrence>(object);
  side.port = KOVBaseUnknown_var(port);
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(object);
  const bool plmPort = Query<KOVIPLMPort>(port) != NULL_var;
  if (route != NULL_var) {
    KOVISpecObject_var flexibleCurve;
    // Set before the descriptor is chosen, so a rigid route that ends up with a part port
    // descriptor still counts as a rigid route.
    side.rigidRoute = !route->IsFlexibleRoute(flexibleCurve);
  }
  if (route != NULL_var && !plmPort) {
    KOVListValKOVISpecObject_var points;
    if (FAILED(route->GetAllPoints(points)) || points.Size() < 1)
      return E_FAIL;
    int index = 0;
    // The loop ends at the first match because index is then no longer 0. A point that is not on
    // the route keeps 0 and is refused as a bad argument.
    for (int k = 1; k <= points.Size() && !index; ++k)
      if (KOVComCmp(points[k], port))
        index = k;
    if (index < 1 || index > points.Size())
      return E_INVALIDARG;
    side.descriptor =
        Adopt<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(side.occurrence.get(), index, 0.0));
    return S_OK;
  }
  if (route != NULL_var) {
    int nodeIndex = 0;
    KOVISpecObject_var point;
    KOVILinkableObject_var link;
    const long rc = KOVL3dRouteServices::GetExtremityNodeFromRouteExtremityPort(
        KOVBaseUnknown_var(object), side.port, nodeIndex, Into(point), Into(link), nullptr);
    // A lookup that fails or is incomplete is not an error. The side then falls through to the
    // part port descriptor below.
    if (SUCCEEDED(rc) && nodeIndex >= 1 && point != NULL_var && link != NULL_var) {
      auto* routePoint = new KOVL3dPortDataRoutePoint(side.occurrence.get(), nodeIndex, 0.0);
      side.descriptor = Adopt<KOVL3dPortData>(routePoint);
      return FAILED(routePoint->SetPLMPort(port)) ? E_FAIL : S_OK;
    }
  }
  // Adopted on the next line, before the geometry type is read, so the early return on failure
  // does not leak it.
  auto* partPort = new KOVL3dPortDataTevPort(side.occurrence.get(), port);
  side.descriptor = Adopt<KOVL3dPortData>(partPort);
  KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortNone;
  if (FAILED(partPort->GetGeometryPortType(type)))
    return E_FAIL;
  side.geometryType = static_cast<int>(type);
  return S_OK;
}

// Sides described by a route point keep -1 and so never count as holes.
bool IsHoleType(int geometryType) {
  return geometryType == 2 || geometryType == 3;
}

// A part with hole ports placed on a rigid route: with exactly two hole ports on one axis,
// both go to the connection services, else the given one alone.
long ConnectHolePort(Side& route, Side& part) {
  const KOVITevObject_var tev = Query<KOVITevObject>(part.occurrence.get());
  const KOVITevPorts_var portsView = Query<KOVITevPorts>(part.occurrence.get());
  if (part.occurrence == NULL_var || tev == NULL_var || portsView == NULL_var)
    return E_FAIL;
  KOVUnicodeString application;
  if (FAILED(tev->GetApplicationName(application)) || application.IsNull())
    return E_FAIL;
  KOVListValKOVBaseUnknown_var holePorts;
  if (FAILED(portsView->ListPorts(application, holePorts, 4)) || holePorts.Size() == 0)
    return E_FAIL;
  // With 1 hole port, or with 3 or more, there is no single partner to test, so only the given
  // port is passed on.
  if (holePorts.Size() != 2)
    return KOVL3dConnectionServices::ConnectHolePortPartToRouteSegment(route.descriptor.get(),
                                                                       part.descriptor.get());
  // Two entries for the same port leave no second hole to compare with.
  if (KOVComCmp(holePorts[1], holePorts[2]))
    return E_FAIL;
  // Takes the entry that is not the given port. If the given port is neither of the two, this is
  // the first entry.
  const KOVBaseUnknown_var other = KOVComCmp(holePorts[1], part.port) ? holePorts[2] : holePorts[1];
  const auto otherPort =
      Adopt<KOVL3dPortData>(new KOVL3dPortDataTevPort(part.occurrence.get(), other.get()));
  KOVMathDirection givenAlignment, otherAlignment;
  if (FAILED(part.descriptor->GetPortAlignment(givenAlignment, part.occurrence.get())) ||
      FAILED(otherPort->GetPortAlignment(otherAlignment, part.occurrence.get())))
    return E_FAIL;
  // Being on one axis takes two tests: the directions must be parallel, and the line between the
  // two positions must be parallel to them too. Given port at (0, 0, 100), other at (0, 0, 0),
  // both along (0, 0, 1): the difference (0, 0, 100) is parallel, so both ports are used. With the
  // other at (50, 0, 0) the difference is (-50, 0, 100), and only the given port is used.
  unsigned char parallel = 0;
  if (FAILED(KOVL3dMathServices::CheckIfVectorsAreParallel(givenAlignment, otherAlignment, parallel,
                                                           0.001)))
    return E_FAIL;
  unsigned char onOneAxis = 0;
  // Positions are read only for parallel directions; otherwise onOneAxis stays 0 and the other
  // port is left out.
  if (parallel) {
    KOVMathPoint given, at;
    if (FAILED(part.descriptor->GetPortPosition(given, part.occurrence.get())) ||
        FAILED(otherPort->GetPortPosition(at, part.occurrence.get())))
      return E_FAIL;
    if (FAILED(KOVL3dMathServices::CheckIfVectorsAreParallel(given - at, otherAlignment, onOneAxis,
                                                             0.001)))
      return E_FAIL;
  }
  return KOVL3dConnectionServices::ConnectHolePortPartToRouteSegment(
      route.descriptor.get(), part.descriptor.get(), onOneAxis ? otherPort.get() : nullptr);
}

}  // namespace

KOV_L3D_REGISTRATION(RegisterKOVEL3dConnection);
KOV_L3D_REGISTRATION(RegisterKOVEL3dConnectionInterface);

// Creates nothing; the factory registered with the dictionary makes the component.
KOVEL3dConnection* KOVEL3dConnection::CreateItself() {
  return nullptr;
}

// A refused pair comes back as E_INVALIDARG with ok at 0, not as S_OK. Equipment on either side
// passes whatever the application of the other side is.
long KOVEL3dConnection::IsOKToConnectValidationForApplication(KOVBaseUnknown* object1,
                                                              KOVBaseUnknown* object2,
                                                              unsigned char& ok) {
  ok = 0;
  if (!object1 || !object2)
    return E_INVALIDARG;
  const KOVITevObject_var first = Query<KOVITevObject>(object1);
  const KOVITevObject_var second = Query<KOVITevObject>(object2);
  KOVUnicodeString firstName, secondName;
  if (first == NULL_var || second == NULL_var || FAILED(first->GetApplicationName(firstName)) ||
      FAILED(second->GetApplicationName(secondName)))
    return E_FAIL;
  if (firstName.Compare(secondName) == 2 || Identical(firstName, "KOVEquipment") ||
      Identical(secondName, "KOVEquipment")) {
    ok = 1;
    return S_OK;
  }
  return E_INVALIDARG;
}

// Two objects may be connected when their applications match up and neither port has a connection
// yet. A port already in use is a normal answer, S_OK with ok at 0, whereas a refused application
// pair is E_INVALIDARG.
long KOVEL3dConnection::IsOKToConnect(KOVBaseUnknown* object1, KOVBaseUnknown* port1,
                                      KOVBaseUnknown* object2, KOVBaseUnknown* port2,
                                      unsigned char& ok) {
  ok = 0;
  if (!object1 || !port1 || !object2 || !port2)
    return E_INVALIDARG;
  if (FAILED(IsOKToConnectValidationForApplication(object1, object2, ok)) || !ok)
    return E_INVALIDARG;
  for (auto [object, port] : {std::pair(object1, port1), std::pair(object2, port2)}) {
    // Declared inside the loop so that they are null for each side: GetConnectedObject refuses
    // outputs that already hold something.
    KOVBaseUnknown_var connectedObject, connectedPort;
    const long rc = GetConnectedObject(object, port, Into(connectedObject), Into(connectedPort),
                                       nullptr, nullptr);
    if (FAILED(rc))
      return rc;
    if (connectedObject != NULL_var && connectedPort != NULL_var) {
      ok = 0;
      return S_OK;
    }
    if (connectedObject != NULL_var || connectedPort != NULL_var)
      return E_FAIL;
  }
  ok = 1;
  return S_OK;
}

// An occupied port, refused applications and a failed check all end as E_INVALIDARG here; call
// IsOKToConnect to tell them apart.
long KOVEL3dConnection::Connect(KOVBaseUnknown* object1, KOVBaseUnknown* port1,
                                KOVBaseUnknown* object2, KOVBaseUnknown* port2) {
  if (!object1 || !port1 || !object2 || !port2)
    return E_INVALIDARG;
  unsigned char ok = 0;
  if (FAILED(IsOKToConnect(object1, port1, object2, port2, ok)) || !ok)
    return E_INVALIDARG;
  return ConnectProcess(object1, port1, object2, port2);
}

// Checks the applications but, unlike Connect, not whether the ports are free, so a point that
// already has a connection can be used again. Both methods then share ConnectProcess.
long KOVEL3dConnection::ConnectHolePortPartToRouteSegment(KOVBaseUnknown* object1,
                                                          KOVBaseUnknown* port1,
                                                          KOVBaseUnknown* object2,
                                                          KOVBaseUnknown* port2) {
  if (!object1 || !port1 || !object2 || !port2)
    return E_INVALIDARG;
  unsigned char ok = 0;
  if (FAILED(IsOKToConnectValidationForApplication(object1, object2, ok)) || !ok)
    return E_INVALIDARG;
  return ConnectProcess(object1, port1, object2, port2);
}

// Describes both sides with MakeSide and then takes one of two paths: a hole port on a rigid route
// goes to ConnectHolePort, and other pairs become a position request run by the update manager.
// The order of the arguments matters on the second path.
long KOVEL3dConnection::ConnectProcess(KOVBaseUnknown* object1, KOVBaseUnknown* port1,
                                       KOVBaseUnknown* object2, KOVBaseUnknown* port2) {
  if (!object1 || !port1 || !object2 || !port2)
    return E_INVALIDARG;
  if (Query<KOVIPLMNavOccurrence>(object1) == NULL_var ||
      Query<KOVIPLMNavOccurrence>(object2) == NULL_var)
    return E_FAIL;
  Side first, second;
  if (const long rc = MakeSide(object1, port1, first); FAILED(rc))
    return rc;
  if (const long rc = MakeSide(object2, port2, second); FAILED(rc))
    return rc;

  // The first side acts as the route if it is rigid and the second has a hole port, or if both are
  // rigid and the first has the hole type. The next test therefore only sees a first side that is
  // not a rigid route, and swaps the two.
  if (first.rigidRoute &&
      (IsHoleType(second.geometryType) || (second.rigidRoute && IsHoleType(first.geometryType))))
    return ConnectHolePort(first, second);
  if (second.rigidRoute && IsHoleType(first.geometryType))
    return ConnectHolePort(second, first);

  // The second side is the one the request is built on, and the first is assigned to it as the
  // part port.
  const auto request = Adopt(new KOVL3dPartPositionData(second.descriptor.get()));
  if (FAILED(request->AssignPartPort(first.descriptor.get(), nullptr, 0)))
    return E_FAIL;
  KOVL3dUpdateManager manager;
  return FAILED(manager.UpdateForConnect(request.get(), 0, 0)) ? E_FAIL : S_OK;
}

// S_OK with both outputs still null means that nothing is connected, so callers must test the
// outputs as well as the result. The outputs must be null on entry, and the two kinds are asked
// for together or not at all.
long KOVEL3dConnection::GetConnectedObject(KOVBaseUnknown* object, KOVBaseUnknown* port,
                                           KOVBaseUnknown*& connectedObject,
                                           KOVBaseUnknown*& connectedPort, int* objectKind,
                                           int* connectedKind) {
  if (!object || !port || connectedObject || connectedPort || (!objectKind != !connectedKind))
    return E_INVALIDARG;
  Connections connections;
  if (FAILED(ConnectionsOf(object, connections)))
    return E_FAIL;
  if (connections.ownPorts.Size() == 0)
    return S_OK;
  KOVBaseUnknown_var searched = QueryBase(port);
  if (searched == NULL_var)
    return E_FAIL;

  KOVBaseUnknown_var foundObject, foundPort;
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(object);
  // Only a route point needs mapping. A PLM port, even on a route, is looked up directly among the
  // object's own ports.
  if (route != NULL_var && Query<KOVIPLMPort>(port) == NULL_var) {
    Mapping mapping;
    if (FAILED(MapRoutePoint(route.get(), object, searched, mapping)))
      return E_FAIL;
    if (mapping.nothing)
      return S_OK;
    foundObject = mapping.otherRoute;
    foundPort = mapping.otherPoint;
  }

  // Skipped when the mapping has already found a point on another route.
  if (foundObject == NULL_var) {
    KOVRawCollint positions;
    if (FAILED(KOVTevServListTool::LocateInList(connections.ownPorts, searched, positions)))
      return E_FAIL;
    if (positions.Size() == 0)
      return S_OK;
    // Insulation is passed over and the first other object wins: with positions 2 and 5 and
    // insulation at 2, entry 5 is taken. If there is only insulation, the port counts as not
    // connected.
    for (int k = 1; k <= positions.Size() && foundObject == NULL_var; ++k) {
      const int at = positions[k];
      if (at < 1 || at > connections.objects.Size() || connections.objects[at] == NULL_var ||
          connections.ports[at] == NULL_var)
        return E_FAIL;
      if (!IsInsulation(connections.objects[at].get())) {
        foundObject = connections.objects[at];
        foundPort = connections.ports[at];
      }
    }
    if (foundObject == NULL_var)
      return S_OK;
  }

  const KOVBaseUnknown_var givenObject = QueryBase(foundObject.get());
  const KOVBaseUnknown_var givenPort = QueryBase(foundPort.get());
  if (givenObject == NULL_var || givenPort == NULL_var)
    return E_FAIL;
  if (objectKind) {
    *objectKind = 0;
    *connectedKind = 0;
    // The kind on this side is that of searched, which may be the point the mapping moved to and
    // not the port passed in.
    if (FAILED(PortKind(object, searched.get(), *objectKind)) ||
        FAILED(PortKind(givenObject.get(), givenPort.get(), *connectedKind)))
      return E_FAIL;
  }
  // Handed out last, so a failure above leaves both outputs null.
  HandOut(givenObject, connectedObject);
  HandOut(givenPort, connectedPort);
  return S_OK;
}

// Finds the connection by the object at its other end and passes the matching own port to the
// update manager. An object with no connections, or none to connectedObject, gives E_INVALIDARG.
long KOVEL3dConnection::Disconnect(KOVBaseUnknown* object, KOVBaseUnknown* connectedObject) {
  if (!object || !connectedObject)
    return E_INVALIDARG;
  Connections connections;
  if (FAILED(ConnectionsOf(object, connections)))
    return E_FAIL;
  if (connections.objects.Size() == 0)
    return E_INVALIDARG;
  // One position is taken, so a single call handles one port even if the two objects are joined at
  // several.
  const int at = KOVTevServListTool::LocateInList(connections.objects, connectedObject);
  if (at < 1)
    return E_INVALIDARG;
  if (at > connections.ownPorts.Size())
    return E_FAIL;
  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(object);
  if (connections.ownPorts[at] == NULL_var || occurrence == NULL_var)
    return E_FAIL;
  // The own port is described as a part port here even if the object is a route, unlike in
  // MakeSide.
  const auto descriptor = Adopt<KOVL3dPortData>(
      new KOVL3dPortDataTevPort(occurrence.get(), connections.ownPorts[at].get()));
  KOVL3dUpdateManager manager;
  const long rc = manager.UpdateForDisconnect(
      descriptor.get(), static_cast<KOVL3dUpdateManager::KOVL3dPortDisconnectTypeEnum>(0));
  return FAILED(rc) ? E_FAIL : S_OK;
}
